#include "platform/ui/eventSystem.h"

#include "platform/gameObject.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"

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

void EventSystem::process(const Input& input) {
  const bool touching = input.touchCount() > 0;
  const Vec2 at = input.pointerPosition();
  const Graphic* hit = touching ? raycast(at) : nullptr;
  overUi_ = hit != nullptr;
  if (pressed_ && (!touching || input.touch(0).fingerId != pressFinger_))
    lift(lastPosition_, false);
  if (input.pointerPressed()) {
    press(at, handlerOf(hit), input.touch(0).fingerId);
  } else if (pressed_ && input.pointerReleased()) {
    const bool ended = input.touch(0).phase == TouchPhase::Ended;
    lift(at, ended && handlerOf(hit) == pressed_);
  } else if (pressed_ && at != lastPosition_) {
    pressed_->drag({at, pressPosition_, at - lastPosition_});
  }
  lastPosition_ = at;
  if (focused_ && !input.typedText().empty()) focused_->textTyped(input.typedText());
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
