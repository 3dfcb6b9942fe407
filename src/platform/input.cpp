/*
 * Turns a frame's raw events into touches with phases, a primary pointer and one-frame flags.
 * beginFrame() drops the fingers that ended, applies events held over from the last frame ahead of
 * the new ones, adds one step of a wheel pinch and rebuilds the touch list. An event that would
 * hide a phase from the game is carried to the next frame, so a quick tap spans two. Finger
 * records persist between frames, while the touches are made anew from them.
 */
#include "platform/input.h"

#include <algorithm>

namespace engine {

InputFrame InputQueue::takeFrame(double realDelta) {
  InputFrame frame{realDelta, std::move(pending_)};
  pending_.clear();
  return frame;
}

Input::Finger* Input::finger(int id) {
  auto it =
      std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  return it == fingers_.end() ? nullptr : &*it;
}

// A wheel notch becomes a short two-finger pinch around the pointer: down, spread, up.
void Input::applyWheel(const InputEvent& e) {
  // With one notch forward each finger goes from 60 to 72 pixels from the pointer, so the gap
  // grows from 120 to 144; one notch back shrinks it to 96.
  constexpr float kHalfGap = 60.0f, kSpreadPerNotch = 12.0f;
  const float spread = kHalfGap + e.amount * kSpreadPerNotch;
  auto at = [&](int id, float dx, InputEvent::Type t) {
    return InputEvent::pointer(t, id, e.position + Vec2(dx, 0.0f));
  };
  using T = InputEvent::Type;
  wheelFrames_.push_back(
      {at(kWheelFingerA, -kHalfGap, T::PointerDown), at(kWheelFingerB, kHalfGap, T::PointerDown)});
  wheelFrames_.push_back(
      {at(kWheelFingerA, -spread, T::PointerMove), at(kWheelFingerB, spread, T::PointerMove)});
  wheelFrames_.push_back(
      {at(kWheelFingerA, -spread, T::PointerUp), at(kWheelFingerB, spread, T::PointerUp)});
}

void Input::touchChanged(Finger& f, double now) {
  f.changeDelta = float(now - f.lastChange);
  f.lastChange = now;
}

void Input::apply(const InputEvent& e, double now, std::vector<InputEvent>& deferred) {
  using T = InputEvent::Type;
  const bool pointerEvent = e.type == T::PointerDown || e.type == T::PointerMove ||
                            e.type == T::PointerUp || e.type == T::PointerCancel;
  if (pointerEvent && std::any_of(deferred.begin(), deferred.end(),
                                  [&](const InputEvent& d) { return d.id == e.id; })) {
    deferred.push_back(e);  // keep a finger's events in order behind a deferred lift
    return;
  }
  Finger* f = finger(e.id);
  switch (e.type) {
    case T::PointerDown:
      if (f && (f->ended || f->canceled)) {
        deferred.push_back(e);  // the same finger again: a new touch from the next frame
        break;
      }
      if (f) break;  // a second down for a held finger means nothing new
      fingers_.push_back({e.id, e.position, e.position, now, 0.0f, true, false, false, false});
      break;
    case T::PointerMove:
      if (!f || f->position == e.position) break;
      f->position = e.position;
      // Several moves in one frame count as one change: a second would find no time passed and set
      // the delta to 0.
      if (!f->moved) touchChanged(*f, now);
      f->moved = true;
      break;
    case T::PointerUp:
    case T::PointerCancel:
      if (!f) break;
      // A finger must be seen down for one frame before it lifts, or taps would vanish.
      if (f->began) {
        deferred.push_back(e);
        break;
      }
      if (e.type == T::PointerUp) f->position = e.position;
      if (!f->moved) touchChanged(*f, now);
      (e.type == T::PointerUp ? f->ended : f->canceled) = true;
      break;
    case T::Wheel:  // expanded before the frame's events are applied
      break;
    case T::BackUp:
      backReleased_ = true;
      break;
    case T::BackDown:
      break;
    case T::Text:
      typed_ += e.text;
      break;
    case T::Quit:
      quit_ = true;
      break;
    case T::Resize:
      resized_ = true;
      resizedTo_ = e.position;
      break;
  }
}

void Input::beginFrame(const InputFrame& frame, double now) {
  std::erase_if(fingers_, [](const Finger& f) { return f.ended || f.canceled; });
  for (auto& f : fingers_) {
    f.began = f.moved = false;
    f.framePosition = f.position;
  }
  pressed_ = released_ = backReleased_ = quit_ = resized_ = false;
  typed_.clear();

  // apply() fills carried_ again during this frame, so the old events have to leave it first.
  std::vector<InputEvent> events = std::move(carried_);
  carried_.clear();
  events.insert(events.end(), frame.events.begin(), frame.events.end());
  wheel_ = 0.0f;
  for (const auto& e : events)
    if (e.type == InputEvent::Type::Wheel) {
      applyWheel(e);
      wheel_ += e.amount;
      wheelAt_ = e.position;
    }
  // One step a frame, so a wheel event takes three frames and later ones queue behind it.
  if (!wheelFrames_.empty()) {
    events.insert(events.end(), wheelFrames_.front().begin(), wheelFrames_.front().end());
    wheelFrames_.pop_front();
  }
  for (const auto& e : events) apply(e, now, carried_);

  touches_.clear();
  for (const auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.position - f.framePosition;
    // A touch that changed reports the time between its last two changes, an idle one the time
    // since its last.
    t.deltaTime = f.moved || f.ended || f.canceled ? f.changeDelta : float(now - f.lastChange);
    // The order decides when several flags are set: a finger that slid and lifted in one frame
    // reports Ended, with its movement still in deltaPosition.
    t.phase = f.began      ? TouchPhase::Began
              : f.ended    ? TouchPhase::Ended
              : f.canceled ? TouchPhase::Canceled
              : f.moved    ? TouchPhase::Moved
                           : TouchPhase::Stationary;
    touches_.push_back(t);
  }
  held_ = !touches_.empty();
  if (held_) {
    // fingers_ keeps the order of arrival, so when the first finger is gone the next oldest
    // becomes the pointer. With no touch left, pointer_ keeps its last position.
    const Touch& primary = touches_.front();
    pointer_ = primary.position;
    pressed_ = primary.phase == TouchPhase::Began;
    released_ = primary.phase == TouchPhase::Ended || primary.phase == TouchPhase::Canceled;
  }
}

}  // namespace engine
