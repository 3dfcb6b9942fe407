// The decorations that keep turning, on a plain headless scene.
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "support/headlessWorld.h"
#include "support/vectors.h"
#include "ui/decorations.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(Decorations, ARotatingObjectTurnsOnGameTimeAndPulsesOnRealTime) {
  testing_support::HeadlessWorld w;
  engine::GameObject& star = w.scene.createObject("Star");
  star.addComponent<rotateObject>().rotationDir = {0.0f, 0.0f, 10.0f};
  w.frames(36);  // 0.6 s: a third of the way up, at 1.0
  EXPECT_NEAR(star.transform().localEulerAngles().z, 70.0f * 0.6f, 0.5f);
  EXPECT_NEAR(star.transform().localScale().x, 1.0f, 0.02f);
  w.frames(36);  // 1.2 s: the top of the pulse
  EXPECT_NEAR(star.transform().localScale().y, 1.2f, 0.02f);
  EXPECT_EQ(star.transform().localScale().z, 1.0f);

  // Paused, it stops turning but keeps pulsing.
  w.scene.time().setTimeScale(0.0f);
  const float turned = star.transform().localEulerAngles().z;
  w.frames(36);  // 1.8 s: back down to 1.0
  EXPECT_NEAR(star.transform().localEulerAngles().z, turned, 0.01f);
  EXPECT_NEAR(star.transform().localScale().x, 1.0f, 0.02f);
}

TEST(Decorations, RotateSpinsAboutTheVerticalFromWhereItStarted) {
  testing_support::HeadlessWorld w;
  engine::GameObject& medal = w.scene.createObject("Medal");
  medal.transform().setEulerAngles({0.0f, 20.0f, 0.0f});
  medal.addComponent<Rotate>();
  w.frames(30);
  EXPECT_NEAR(medal.transform().eulerAngles().y, 20.0f + 100.0f * 0.5f, 2.0f);
  EXPECT_NEAR(medal.transform().eulerAngles().x, 0.0f, 0.01f);
}

}  // namespace
