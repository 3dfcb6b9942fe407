#include "platform/ui/scrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/gameObject.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"

namespace engine::ui {

namespace {

// The moves along one axis that keep the content covering the viewport, widened to 0 so content
// that a caller placed outside its ends may come back in but never goes further out.
std::pair<float, float> allowedMove(float viewMin, float viewMax, float contentMin,
                                    float contentMax) {
  const float towardsEnd = viewMax - contentMax, towardsStart = viewMin - contentMin;
  if (towardsEnd > towardsStart) return {0.0f, 0.0f};  // the content fits: nothing to scroll
  return {std::min(towardsEnd, 0.0f), std::max(towardsStart, 0.0f)};
}

}  // namespace

RectTransform* ScrollRect::content() const {
  const GameObject* object = contentPath.empty() ? nullptr : gameObject().find(contentPath);
  return object ? RectTransform::of(*object) : nullptr;
}

Vec2 ScrollRect::scrollBy(Vec2 units) {
  RectTransform* moved = content();
  const RectTransform* view = rectTransform();
  if (!moved || !view) return Vec2(0.0f);
  const Rect v = view->canvasRect(), c = moved->canvasRect();
  units *= axes();
  const auto [loX, hiX] = allowedMove(v.min.x, v.max().x, c.min.x, c.max().x);
  const auto [loY, hiY] = allowedMove(v.min.y, v.max().y, c.min.y, c.max().y);
  const Vec2 move(std::clamp(units.x, loX, hiX), std::clamp(units.y, loY, hiY));
  moved->anchoredPosition += move;
  return move;
}

void ScrollRect::wheel(float notches) {
  velocity_ = Vec2(0.0f);
  const Vec2 step = horizontal ? Vec2(1.0f, 0.0f) : Vec2(0.0f, -1.0f);
  scrollBy(step * (notches * wheelStep));
}

void ScrollRect::pointerDown(const PointerEvent&) {
  dragging_ = isInteractable();
  velocity_ = draggedThisFrame_ = Vec2(0.0f);
}

void ScrollRect::drag(const PointerEvent& e) {
  const Canvas* canvas = Canvas::of(gameObject());
  if (!dragging_ || !canvas || !isInteractable()) return;
  draggedThisFrame_ += scrollBy(e.delta / canvas->scaleFactor());
}

void ScrollRect::pointerUp(const PointerEvent&) { dragging_ = false; }

void ScrollRect::update() {
  const float dt = scene().time().unscaledDeltaTime();
  if (dt <= 0.0f) return;
  if (dragging_ || draggedThisFrame_ != Vec2(0.0f)) {
    // The release keeps the speed of the last frames: a finger held still lets go at rest.
    velocity_ = glm::mix(velocity_, draggedThisFrame_ / dt, 0.5f);
    draggedThisFrame_ = Vec2(0.0f);
    if (dragging_) return;
  }
  if (velocity_ == Vec2(0.0f)) return;
  const Vec2 wanted = velocity_ * dt, moved = scrollBy(wanted);
  for (int axis = 0; axis < 2; ++axis)
    if (std::abs(moved[axis] - wanted[axis]) > 1e-4f) velocity_[axis] = 0.0f;  // an end
  velocity_ *= std::pow(decelerationRate, dt);
  constexpr float kAtRest = 5.0f;
  if (glm::length(velocity_) < kAtRest) velocity_ = Vec2(0.0f);
}

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity_ = Vec2(0.0f);
  Selectable::onDisable();
}

}  // namespace engine::ui
