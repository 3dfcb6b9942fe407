#include "scene/canvas/canvasComponents.h"

#include "scene/canvas/widgets.h"

namespace scene::canvas {

namespace ui = engine::ui;

void liveText::update() {
  auto* text = gameObject().getComponent<ui::Text>();
  if (text && source) text->text = source(controller(scene()));
}

void fitLayoutHeight::update() {
  const engine::GameObject* child = gameObject().find(childPath);
  const auto* wanted = child ? child->getComponent<ui::LayoutElement>() : nullptr;
  auto* rect = ui::RectTransform::of(gameObject());
  if (wanted && rect && wanted->preferredHeight > 0.0f) rect->setHeight(wanted->preferredHeight);
}

void cellGrid::update() {
  int index = 0;
  for (engine::GameObject* child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    auto* rect = ui::RectTransform::of(*child);
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = Vec2(0.5f);
    rect->anchoredPosition =
        origin + Vec2(float(index % columns) * cell.x, -float(index / columns) * cell.y);
    ++index;
  }
}

}  // namespace scene::canvas
