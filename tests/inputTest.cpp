/*
 * Drives engine::Input with hand-made events, one frame at a time, and checks what the game reads
 * back: touches with their phases, the primary pointer, a pinch made from the wheel, and typed
 * text, the back key and resizing. Feed owns both the Input and its clock, so each test decides
 * which events share a frame and how much time passes. Expectations read the state left by the
 * latest frame, so their order between frame calls matters.
 */
#include <gtest/gtest.h>

#include "platform/input.h"

using namespace engine;
using T = InputEvent::Type;

namespace {

InputEvent pointer(T type, float x, float y, int id = 0) {
  return InputEvent::pointer(type, id, {x, y});
}

struct Feed {
  Input input;
  double now = 0.0;
  // The clock moves on before the events are handed over, so a press in the first default frame is
  // stamped 0.02, not 0. Calling it with no events is a quiet frame, which lets phases move on.
  void frame(std::vector<InputEvent> events = {}, double dt = 0.02) {
    now += dt;
    input.beginFrame(InputFrame{dt, std::move(events)}, now);
  }
};

}  // namespace

TEST(Input, TouchPhasesAcrossADrag) {
  Feed f;
  f.frame({pointer(T::PointerDown, 100, 200)});
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(f.input.pointerPressed());
  EXPECT_TRUE(f.input.pointerHeld());

  f.frame();
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Stationary);
  EXPECT_FALSE(f.input.pointerPressed());
  EXPECT_NEAR(f.input.touch(0).deltaTime, 0.02f, 1e-6f) << "time since the last change";

  // Two moves in one frame must add up: from (100, 200) to (110, 190) is (10, -10), where the last
  // move alone would give (5, -10). The press was at 0.02 and this frame is at 0.06, hence 0.04.
  f.frame({pointer(T::PointerMove, 105, 200), pointer(T::PointerMove, 110, 190)});
  const Touch& t = f.input.touch(0);
  EXPECT_EQ(t.phase, TouchPhase::Moved);
  EXPECT_EQ(t.deltaPosition, Vec2(10, -10)) << "movement over the whole frame";
  EXPECT_NEAR(t.deltaTime, 0.04f, 1e-6f) << "since the previous change, the press";
  EXPECT_EQ(f.input.pointerPosition(), Vec2(110, 190));

  f.frame({pointer(T::PointerUp, 110, 190)});
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(f.input.pointerReleased());
  f.frame();
  EXPECT_EQ(f.input.touchCount(), 0);
  EXPECT_FALSE(f.input.pointerHeld());
  EXPECT_FALSE(f.input.pointerReleased());
}

TEST(Input, ATapWithinOneFrameIsSeenDownThenUp) {
  Feed f;
  f.frame({pointer(T::PointerDown, 5, 5), pointer(T::PointerUp, 5, 5),
           pointer(T::PointerDown, 5, 5), pointer(T::PointerUp, 5, 5)});
  EXPECT_TRUE(f.input.pointerPressed());
  f.frame();
  EXPECT_TRUE(f.input.pointerReleased());
  f.frame();
  EXPECT_TRUE(f.input.pointerPressed()) << "the second tap follows, not lost";
  f.frame();
  EXPECT_TRUE(f.input.pointerReleased());
  f.frame();
  EXPECT_EQ(f.input.touchCount(), 0);
}

TEST(Input, TwoFingersAndTheFirstIsPrimary) {
  Feed f;
  // Finger ids are arbitrary numbers, while touch() takes a position in the list; once finger 3 is
  // gone, finger 7 moves to index 0.
  f.frame({pointer(T::PointerDown, 10, 10, 3)});
  f.frame({pointer(T::PointerDown, 50, 50, 7)});
  ASSERT_EQ(f.input.touchCount(), 2);
  EXPECT_EQ(f.input.touch(0).fingerId, 3);
  EXPECT_EQ(f.input.touch(1).phase, TouchPhase::Began);
  EXPECT_FALSE(f.input.pointerPressed()) << "the second finger is not the primary pointer";
  f.frame({pointer(T::PointerCancel, 0, 0, 3)});
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(f.input.touch(0).position, Vec2(10, 10)) << "a cancel keeps the last position";
  f.frame();
  ASSERT_EQ(f.input.touchCount(), 1);
  EXPECT_EQ(f.input.touch(0).fingerId, 7);
}

TEST(Input, WheelBecomesAPinchOverThreeFrames) {
  Feed f;
  InputEvent wheel = pointer(T::Wheel, 400, 300);
  wheel.amount = 2;
  f.frame({wheel});
  ASSERT_EQ(f.input.touchCount(), 2);
  EXPECT_FALSE(f.input.backReleased()) << "a wheel notch is not the back key";
  const float before = glm::distance(f.input.touch(0).position, f.input.touch(1).position);
  f.frame();
  ASSERT_EQ(f.input.touchCount(), 2);
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Moved);
  const float after = glm::distance(f.input.touch(0).position, f.input.touch(1).position);
  EXPECT_GT(after, before) << "wheel away from the user spreads the fingers";
  f.frame();
  EXPECT_EQ(f.input.touch(0).phase, TouchPhase::Ended);
  f.frame();
  EXPECT_EQ(f.input.touchCount(), 0);
}

TEST(Input, BackKeyTextQuitAndResizeLastOneFrame) {
  Feed f;
  InputEvent text;
  text.type = T::Text;
  text.text = "Kal";
  InputEvent more = text;
  more.text = "i";
  InputEvent back;
  back.type = T::BackUp;
  // Two text events in one frame are joined in order. The pointer helper serves for Resize because
  // the new size travels in the event's coordinate pair.
  f.frame({text, more, back, pointer(T::Resize, 1024, 768)});
  EXPECT_EQ(f.input.typedText(), "Kali");
  EXPECT_TRUE(f.input.backReleased());
  EXPECT_TRUE(f.input.resized());
  EXPECT_EQ(f.input.resizedTo(), Vec2(1024, 768));
  f.frame();
  EXPECT_EQ(f.input.typedText(), "");
  EXPECT_FALSE(f.input.backReleased());
  EXPECT_FALSE(f.input.resized());
}
