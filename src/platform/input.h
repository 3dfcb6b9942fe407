#pragma once
// Input of one frame: touches with phases, the primary pointer, the back key and typed text.
// Positions are pixels with the origin at the bottom-left of the screen, y up.
#include <deque>
#include <string>
#include <vector>

#include "platform/maths.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.0f};
  Vec2 deltaPosition{0.0f};  // movement since the previous frame
  float deltaTime = 0.0f;    // seconds since this touch last changed
};

// Raw events as a backend delivers them; a frame's events are applied in order.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerMove,
    PointerUp,
    PointerCancel,
    Wheel,
    BackDown,
    BackUp,
    Text,
    Quit,
    Resize
  };
  Type type = Type::PointerMove;
  int id = 0;           // finger; the mouse is finger 0
  Vec2 position{0.0f};  // pixels; Wheel: the pointer; Resize: the new size
  float amount = 0.0f;  // Wheel: notches, positive away from the user (zoom in)
  std::string text;     // Text: UTF-8

  static InputEvent pointer(Type type, int id, Vec2 position) {
    InputEvent e;
    e.type = type;
    e.id = id;
    e.position = position;
    return e;
  }
};

struct InputFrame {
  double realDelta = 0.0;  // real seconds since the previous frame
  std::vector<InputEvent> events;
};

// The one queue every frame's input comes from: a backend, a script or a replay fills it.
class InputQueue {
 public:
  void push(InputEvent event) { pending_.push_back(std::move(event)); }
  // Everything pushed since the last call, as one frame.
  InputFrame takeFrame(double realDelta);
  bool empty() const { return pending_.empty(); }

 private:
  std::vector<InputEvent> pending_;
};

class Input {
 public:
  static constexpr int kWheelFingerA = 1000, kWheelFingerB = 1001;

  void beginFrame(const InputFrame& frame, double realTime);

  int touchCount() const { return int(touches_.size()); }
  const Touch& touch(int index) const { return touches_[size_t(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }

  // The primary pointer is the first touch (the mouse is a finger).
  bool pointerPressed() const { return pressed_; }
  bool pointerReleased() const { return released_; }
  bool pointerHeld() const { return held_; }
  Vec2 pointerPosition() const { return pointer_; }

  // The wheel's notches this frame (positive away from the user) and where the pointer was.
  // They also arrive as a pinch of kWheelFingerA and B over the next frames.
  float wheelNotches() const { return wheel_; }
  Vec2 wheelPosition() const { return wheelAt_; }
  static bool isWheelFinger(int id) { return id == kWheelFingerA || id == kWheelFingerB; }

  bool backReleased() const { return backReleased_; }
  const std::string& typedText() const { return typed_; }
  bool quitRequested() const { return quit_; }
  bool resized() const { return resized_; }
  Vec2 resizedTo() const { return resizedTo_; }

 private:
  struct Finger {
    int id;
    Vec2 position, framePosition;  // framePosition: where it was at the start of the frame
    double lastChange;
    float changeDelta;  // time between the previous change and the latest one
    bool began, ended, canceled, moved;
  };
  void apply(const InputEvent& e, double now, std::vector<InputEvent>& deferred);
  void applyWheel(const InputEvent& e);
  Finger* finger(int id);
  static void touchChanged(Finger& f, double now);

  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<InputEvent> carried_;  // an up that followed its down in the same frame
  std::deque<std::vector<InputEvent>> wheelFrames_;
  Vec2 pointer_{0.0f};
  float wheel_ = 0.0f;
  Vec2 wheelAt_{0.0f};
  bool pressed_ = false, released_ = false, held_ = false;
  bool backReleased_ = false, quit_ = false, resized_ = false;
  Vec2 resizedTo_{0.0f};
  std::string typed_;
};

}  // namespace engine
