/*
 * Passes pieces entering a pocket volume on to the controller, which start looks up once; without
 * a controller, entries are ignored.
 */
#include "physics/holesTrigger.h"

#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/sceneNames.h"

void holesTrigger::start() { mainScriptScript = boardRules::findController(scene()); }

void holesTrigger::onTriggerEnter(engine::Collider& other) {
  const engine::GameObject& entering = other.gameObject();
  if (!mainScriptScript || !entering.compareTag(scene::tags::kBall)) return;
  if (onlyForSound) {
    mainScriptScript->holesSoundTriggerOnEnter();
    return;
  }
  const int number = boardRules::pieceNumberOf(entering.name());
  if (number == 0) return;
  // Both records are updated before the call, so they already include this piece while the
  // controller handles it.
  ++reportsMade;
  lastReportedPiece = number;
  mainScriptScript->holesTriggerOnEnter(number);
}
