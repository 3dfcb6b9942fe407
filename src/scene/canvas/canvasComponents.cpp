#include "scene/canvas/canvasComponents.h"

namespace scene::canvas {

namespace ui = engine::ui;

namespace {

// An interface shown without the game (a test, a preview) keeps what it was authored with.
const mainScript* gameOf(const engine::Scene& scene) {
  const engine::GameObject* striker = scene.find("gola");
  return striker ? striker->getComponent<mainScript>() : nullptr;
}

}  // namespace

void liveText::update() {
  const mainScript* game = gameOf(scene());
  auto* text = gameObject().getComponent<ui::Text>();
  if (text && source && game) text->text = source(*game);
}

void liveSprite::update() {
  const mainScript* game = gameOf(scene());
  auto* image = gameObject().getComponent<ui::Image>();
  if (image && source && game) image->sprite = source(*game);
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
    rect->pivot = engine::Vec2(0.5f);
    rect->anchoredPosition =
        origin + engine::Vec2(float(index % columns) * cell.x, -float(index / columns) * cell.y);
    ++index;
  }
}

}  // namespace scene::canvas
