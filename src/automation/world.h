#pragma once
// What a script looks at: the running scene, its controller, and the last screenshot taken.
#include <string>
#include <vector>

#include "automation/script.h"
#include "platform/graphics.h"
#include "platform/maths.h"

class mainScript;
namespace engine {
class Scene;
}

namespace automation {

struct World {
  engine::Scene& scene;
  const engine::Texture* lastShot = nullptr;  // null until a screenshot was taken
};

struct Check {
  bool holds = false;
  std::string current;  // what was seen, for the failure message
};

// The game scene's controller; null while the loading screen shows.
mainScript* findController(const engine::Scene& scene);
mainScript& controller(const engine::Scene& scene);
engine::Vec2 toPixels(const Point& p, engine::Vec2 screen);
engine::Vec2 screenSize(const engine::Scene& scene);

Check check(const Condition& condition, const World& world);
std::string describe(const Condition& condition);

// Texts of the Canvas Text elements on screen, in draw order; empty ones left out.
std::vector<std::string> visibleTexts(const engine::Scene& scene);
// The state as one JSON line.
std::string stateJson(const engine::Scene& scene);
// The pieces still on the board among these numbers are reported to the rules as pocketed;
// false before the game scene is there.
bool pocketPieces(engine::Scene& scene, const std::vector<double>& numbers);

}  // namespace automation
