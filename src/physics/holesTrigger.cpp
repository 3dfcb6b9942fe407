#include "physics/holesTrigger.h"

#include <charconv>
#include <string>

#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/sceneNames.h"

namespace {

// A piece's object is named by its number; 0 for any other name.
int pieceNumberOf(const std::string& name) {
  int number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  return error == std::errc() && end == name.data() + name.size() ? number : 0;
}

}  // namespace

void holesTrigger::start() { mainScriptScript = boardRules::findController(scene()); }

void holesTrigger::onTriggerEnter(engine::Collider& other) {
  const engine::GameObject& entering = other.gameObject();
  if (!mainScriptScript || !entering.compareTag(scene::tags::kBall)) return;
  if (onlyForSound) {
    mainScriptScript->holesSoundTriggerOnEnter();
    return;
  }
  const int number = pieceNumberOf(entering.name());
  if (number == 0) return;
  ++reportsMade;
  lastReportedPiece = number;
  mainScriptScript->holesTriggerOnEnter(number);
}
