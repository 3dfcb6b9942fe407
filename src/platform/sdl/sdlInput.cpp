/*
 * Turns SDL events into InputEvents on a queue. translate picks a handler by event type, and the
 * handlers remember the held mouse button and the touches, so a pointer's moves and release are
 * passed on only after its press. Positions are scaled to drawable pixels and flipped to a
 * bottom-left origin, which needs setSizes called whenever the window changes. Losing focus
 * cancels the held pointers and forgets them.
 */
#include "platform/sdl/sdlInput.h"

#include <algorithm>

namespace engine::sdl {

namespace {

InputEvent bare(InputEvent::Type type) {
  InputEvent e;
  e.type = type;
  return e;
}

InputEvent text(std::string typed) {
  InputEvent e = bare(InputEvent::Type::Text);
  e.text = std::move(typed);
  return e;
}

bool isBackKey(SDL_Scancode code) {
  return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK;
}

}  // namespace

void SdlInputTranslator::setSizes(Vec2 windowSize, Vec2 drawableSize) {
  // Kept at 1 or more because fromWindow divides by it.
  window_ = glm::max(windowSize, Vec2(1.0f));
  drawable_ = drawableSize;
}

// Window coordinates are points on a high-DPI screen; the game works in drawable pixels.
Vec2 SdlInputTranslator::fromWindow(int x, int y) const {
  // With an 800x600 window and a 1600x1200 drawable the scale is 2, so (100, 50) becomes (200,
  // 1200 - 100) = (200, 1100).
  const Vec2 scale = drawable_ / window_;
  return Vec2(float(x) * scale.x, drawable_.y - float(y) * scale.y);
}

Vec2 SdlInputTranslator::fromNormalized(float x, float y) const {
  return Vec2(x * drawable_.x, drawable_.y - y * drawable_.y);
}

void SdlInputTranslator::translate(const SDL_Event& e, InputQueue& queue) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(e.button, queue);
      break;
    case SDL_MOUSEMOTION:
      mouseMotion(e.motion, queue);
      break;
    case SDL_MOUSEWHEEL:
      wheel(e.wheel, queue);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      touch(e.tfinger, queue);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, queue);
      break;
    case SDL_TEXTINPUT:
      queue.push(text(e.text.text));
      break;
    case SDL_WINDOWEVENT:
      window(e.window, queue);
      break;
    case SDL_QUIT:
      queue.push(bare(InputEvent::Type::Quit));
      break;
    default:
      break;
  }
}

// Mouse events SDL makes up from touches are dropped: the touches themselves arrive too.
void SdlInputTranslator::mouseButton(const SDL_MouseButtonEvent& e, InputQueue& queue) {
  if (e.which == SDL_TOUCH_MOUSEID || e.button != SDL_BUTTON_LEFT) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  // Only changes pass: a second press is dropped, and so is a release whose press was already
  // cancelled by a loss of focus.
  if (down == mouseHeld_) return;
  mouseHeld_ = down;
  mousePosition_ = fromWindow(e.x, e.y);
  using T = InputEvent::Type;
  queue.push(InputEvent::pointer(down ? T::PointerDown : T::PointerUp, 0, mousePosition_));
}

void SdlInputTranslator::mouseMotion(const SDL_MouseMotionEvent& e, InputQueue& queue) {
  // Movement without the button held produces no event, so the game sees drags but no hovering.
  if (e.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return;
  mousePosition_ = fromWindow(e.x, e.y);
  queue.push(InputEvent::pointer(InputEvent::Type::PointerMove, 0, mousePosition_));
}

void SdlInputTranslator::wheel(const SDL_MouseWheelEvent& e, InputQueue& queue) {
  // SDL reports flipped scrolling with opposite signs; negating it gives one meaning for both
  // settings.
  const float notches = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.preciseY : e.preciseY;
  if (e.which == SDL_TOUCH_MOUSEID || notches == 0.0f) return;
  // Uses the event's own position, since mousePosition_ is only kept up while the button is held.
  InputEvent out = InputEvent::pointer(InputEvent::Type::Wheel, 0, fromWindow(e.mouseX, e.mouseY));
  out.amount = notches;
  queue.push(out);
}

SdlInputTranslator::HeldTouch* SdlInputTranslator::held(const SDL_TouchFingerEvent& e) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const HeldTouch& t) {
    return t.device == e.touchId && t.finger == e.fingerId;
  });
  return it == touches_.end() ? nullptr : &*it;
}

// The lowest id not in use, so ids stay small and a lifted finger's id comes back.
int SdlInputTranslator::freeTouchId() const {
  // Starts at 1 because 0 is the mouse. With 1 and 2 down, lifting 1 makes the next finger 1
  // again.
  for (int id = 1;; ++id)
    if (std::none_of(touches_.begin(), touches_.end(),
                     [id](const HeldTouch& t) { return t.id == id; }))
      return id;
}

void SdlInputTranslator::touch(const SDL_TouchFingerEvent& e, InputQueue& queue) {
  if (e.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse, which is finger 0
  using T = InputEvent::Type;
  const Vec2 at = fromNormalized(e.x, e.y);
  HeldTouch* t = held(e);
  if (e.type == SDL_FINGERDOWN) {
    if (t) return;
    touches_.push_back({e.touchId, e.fingerId, freeTouchId(), at});
    queue.push(InputEvent::pointer(T::PointerDown, touches_.back().id, at));
    return;
  }
  // A finger cancelled by a loss of focus is unknown here, so it stays ignored until it comes down
  // anew.
  if (!t) return;
  t->position = at;
  queue.push(
      InputEvent::pointer(e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove, t->id, at));
  // Erased after the event is pushed, because erasing invalidates t.
  if (e.type == SDL_FINGERUP) touches_.erase(touches_.begin() + (t - touches_.data()));
}

void SdlInputTranslator::key(const SDL_KeyboardEvent& e, InputQueue& queue) {
  const bool down = e.type == SDL_KEYDOWN;
  if (isBackKey(e.keysym.scancode)) {
    // Auto-repeat is dropped, so holding the key gives a single BackDown.
    if (!e.repeat) queue.push(bare(down ? InputEvent::Type::BackDown : InputEvent::Type::BackUp));
    return;
  }
  // Releases of other keys mean nothing, and typed characters arrive separately as SDL_TEXTINPUT.
  if (!down) return;
  // Text fields read editing keys as text; they repeat like typed characters.
  switch (e.keysym.scancode) {
    case SDL_SCANCODE_BACKSPACE:
      queue.push(text("\b"));
      break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      queue.push(text("\n"));
      break;
    default:
      break;
  }
}

void SdlInputTranslator::window(const SDL_WindowEvent& e, InputQueue& queue) {
  switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
      queue.push(bare(InputEvent::Type::Quit));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      InputEvent out = bare(InputEvent::Type::Resize);
      // The size comes from the last setSizes, not from the event, whose numbers are window
      // coordinates; setSizes therefore has to run first.
      out.position = drawable_;
      queue.push(out);
      break;
    }
    // A button or finger held while the window loses focus may never report its release.
    case SDL_WINDOWEVENT_FOCUS_LOST:
      cancelAll(queue);
      break;
    default:
      break;
  }
}

void SdlInputTranslator::cancelAll(InputQueue& queue) {
  using T = InputEvent::Type;
  // Cancels at the last known positions. Clearing the state afterwards makes late moves and
  // releases of these pointers drop out in their handlers.
  if (mouseHeld_) queue.push(InputEvent::pointer(T::PointerCancel, 0, mousePosition_));
  for (const HeldTouch& t : touches_)
    queue.push(InputEvent::pointer(T::PointerCancel, t.id, t.position));
  mouseHeld_ = false;
  touches_.clear();
}

}  // namespace engine::sdl
