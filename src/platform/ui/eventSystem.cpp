#include "platform/ui/eventSystem.h"

#include "platform/gameObject.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/scrollRect.h"

namespace engine::ui {

EventSystem::~EventSystem() {
  if (pressed_) pressed_->tracker_ = nullptr;
  if (focused_) focused_->tracker_ = nullptr;
}

Graphic* EventSystem::raycast(const Vec2& pixel) const {
  const std::vector<Graphic*> drawn = canvas_.graphics();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    Graphic& g = **it;
    if (!g.raycastTarget || !groupStateOf(g.gameObject()).blocksRaycasts) continue;
    const RectTransform* rt = g.rectTransform();
    if (rt && rt->containsScreenPoint(pixel)) return &g;
  }
  return nullptr;
}

Selectable* EventSystem::handlerAt(const Vec2& pixel) const { return handlerOf(raycast(pixel)); }

Selectable* EventSystem::handlerOf(const Graphic* hit) const {
  for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent()) {
    for (auto& c : o->components())
      if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled()) return s;
    if (o == &canvas_.gameObject()) break;
  }
  return nullptr;
}

namespace {

// Canvas units a press may move before it becomes a drag of the ScrollRect above it.
constexpr float kDragThreshold = 10.0f;

ScrollRect* scrollerAbove(GameObject* o) {
  for (; o; o = o->parent())
    if (auto* s = o->getComponent<ScrollRect>(); s && s->isInteractable()) return s;
  return nullptr;
}

}  // namespace

void EventSystem::process(const Input& input) {
  // The pinch a wheel notch becomes is for the camera; the interface takes the notch itself.
  const bool touching = input.touchCount() > 0 && !Input::isWheelFinger(input.touch(0).fingerId);
  const Vec2 at = input.pointerPosition();
  const Graphic* hit = touching ? raycast(at) : nullptr;
  overUi_ = hit != nullptr;
  if (pressed_ && (!touching || input.touch(0).fingerId != pressFinger_))
    lift(lastPosition_, false);
  if (input.pointerPressed()) {
    press(at, handlerOf(hit), input.touch(0).fingerId);
  } else if (pressed_ && input.pointerReleased()) {
    const bool ended = input.touch(0).phase == TouchPhase::Ended;
    moveTo(at);
    if (pressed_) lift(at, ended && handlerOf(hit) == pressed_);
  } else if (pressed_) {
    moveTo(at);
  }
  lastPosition_ = at;
  if (input.wheelNotches() != 0.0f)
    if (Graphic* under = raycast(input.wheelPosition()))
      if (ScrollRect* scroller = scrollerAbove(&under->gameObject()))
        scroller->wheel(input.wheelNotches());
  if (focused_ && !input.typedText().empty()) focused_->textTyped(input.typedText());
}

void EventSystem::moveTo(const Vec2& at) {
  if (at == lastPosition_) return;
  handOverDrag(at);
  if (pressed_) pressed_->drag({at, pressPosition_, at - lastPosition_});
  lastPosition_ = at;
}

// The pressed control lets go without a click and the ScrollRect above it takes the press,
// moving as far as the pointer has moved since it went down.
void EventSystem::handOverDrag(const Vec2& at) {
  if (pressed_->usesDrag() ||
      glm::length(at - pressPosition_) < kDragThreshold * canvas_.scaleFactor())
    return;
  ScrollRect* scroller = scrollerAbove(pressed_->gameObject().parent());
  if (!scroller) return;
  Selectable* control = pressed_;
  pressed_ = scroller;
  track(control);
  track(scroller);
  control->pointerUp({at, pressPosition_, at - lastPosition_});
  if (pressed_ != scroller) return;  // the control's release switched the scroller off
  scroller->pointerDown({pressPosition_, pressPosition_, Vec2(0.0f)});
  lastPosition_ = pressPosition_;
}

void EventSystem::press(const Vec2& at, Selectable* target, int finger) {
  if (focused_ && focused_ != target) setFocus(nullptr);
  if (!target || !target->isInteractable()) return;
  pressed_ = target;
  pressFinger_ = finger;
  pressPosition_ = at;
  track(target);
  target->pointerDown({at, at, Vec2(0.0f)});
  // The handler may have switched itself off, which releases it.
  if (pressed_ == target && target->takesFocus()) setFocus(target);
}

void EventSystem::lift(const Vec2& at, bool click) {
  Selectable* target = pressed_;
  pressed_ = nullptr;
  track(target);
  const PointerEvent event{at, pressPosition_, at - lastPosition_};
  target->pointerUp(event);
  if (click) target->pointerClick(event);
}

void EventSystem::setFocus(Selectable* selectable) {
  if (selectable == focused_) return;
  Selectable* old = focused_;
  focused_ = selectable;
  track(old);
  track(selectable);
  if (old) old->focusLost();
  if (selectable && focused_ == selectable) selectable->focusGained();
}

void EventSystem::release(Selectable& selectable, bool notify) {
  const bool hadFocus = focused_ == &selectable;
  if (pressed_ == &selectable) pressed_ = nullptr;
  if (hadFocus) focused_ = nullptr;
  selectable.tracker_ = nullptr;
  if (hadFocus && notify) selectable.focusLost();
}

// A Selectable knows the system while it is pressed or focused, so it can let go when it dies.
void EventSystem::track(Selectable* selectable) {
  if (!selectable) return;
  const bool held = selectable == pressed_ || selectable == focused_;
  selectable->tracker_ = held ? this : nullptr;
}

}  // namespace engine::ui
