#include "scene/canvas/canvasBuilder.h"

#include "scene/canvas/screens.h"

namespace scene {

void buildCanvas(engine::Scene& scene) {
  engine::GameObject& canvas = scene.createObject(engine::ui::Canvas::kObjectName);
  canvas.addComponent<engine::ui::Canvas>();
  // One screen panel is active at a time, so their order does not matter.
  canvas::buildMainMenus(canvas);
  canvas::buildNameEntry(canvas);
  canvas::buildChoices(canvas);
  canvas::buildSettings(canvas);
  canvas::buildMatch(canvas);
  canvas::buildResults(canvas);
  canvas::buildMessageBox(canvas);
  canvas::buildRules(canvas);
}

}  // namespace scene
