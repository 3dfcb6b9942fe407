#pragma once
// Answers the page hosting the game (a browser test) with script lines, as JSON: "state" gives
// the state line, "expect CONDITION" whether it holds now, and a touch command (tap, drag,
// pinch, striker, aim, shoot) the gestures it would play, for the page to play as real touches.
#include <string>

namespace engine {
class Scene;
}

namespace automation {

std::string answerQuery(engine::Scene& scene, const std::string& query);

// Makes `scene` the one the page's queries are answered from.
void answerPageQueriesFrom(engine::Scene& scene);

}  // namespace automation
