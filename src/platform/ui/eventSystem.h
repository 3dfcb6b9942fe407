#pragma once
// Pointer dispatch for one canvas, Unity style. The topmost raycast target under the primary
// pointer is hit; the event goes to the nearest Selectable at or above the hit graphic.
//   press:   pointerDown to that Selectable; a focusable one gains focus, and focus elsewhere
//            is lost (a tap anywhere else, even off the UI, ends an edit)
//   moving:  drag to the pressed Selectable; past a threshold, a press on a Selectable that
//            does not use drags goes over to the nearest ScrollRect above it (no click then)
//   wheel:   to the nearest ScrollRect above the graphic under the pointer
//   release: pointerUp to it, then pointerClick if the pointer is still over it
// A cancelled touch, or the primary pointer changing finger, lets go without a click.
#include <string_view>

#include "platform/input.h"
#include "platform/maths.h"

namespace engine::ui {

class Canvas;
class Graphic;
class Selectable;

class EventSystem {
 public:
  explicit EventSystem(Canvas& canvas) : canvas_(canvas) {}
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // Once a frame, from Canvas::update().
  void process(const Input& input);

  // Topmost raycast target at a pixel: active, enabled, under no FadeGroup that blocks
  // raycasts. Transparency does not matter.
  Graphic* raycast(const Vec2& pixel) const;
  // The Selectable a press at this pixel would reach, if any.
  Selectable* handlerAt(const Vec2& pixel) const;
  // A touch is down over a raycast target this frame (game code skips board input then).
  bool pointerOverUi() const { return overUi_; }

  Selectable* pressed() const { return pressed_; }
  Selectable* focused() const { return focused_; }
  void setFocus(Selectable* selectable);
  // Something wants typed text: the platform shows the on-screen keyboard.
  bool wantsTextInput() const { return focused_ != nullptr; }
  // Forgets a Selectable going away; `notify` tells it that it lost focus.
  void release(Selectable& selectable, bool notify);

 private:
  Selectable* handlerOf(const Graphic* hit) const;
  void moveTo(const Vec2& at);
  void handOverDrag(const Vec2& at);
  void press(const Vec2& at, Selectable* target, int finger);
  void lift(const Vec2& at, bool click);
  void track(Selectable* selectable);

  Canvas& canvas_;
  Selectable* pressed_ = nullptr;
  Selectable* focused_ = nullptr;
  int pressFinger_ = 0;
  Vec2 pressPosition_{0.0f}, lastPosition_{0.0f};
  bool overUi_ = false;
};

}  // namespace engine::ui
