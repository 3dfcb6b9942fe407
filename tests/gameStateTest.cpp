/*
 * Steps two game worlds in alternation, changes settings, turn, notification and message box in
 * one, then checks that the other still holds its starting values. The state references are taken
 * once after the warm-up and read again after the later frames.
 */
#include <gtest/gtest.h>

#include "support/gameWorld.h"

using testing_support::GameWorld;

// Two games in one process, run frame by frame side by side: what one does shows nowhere in the
// other, and each one's objects and clips are its own.
TEST(GameState, TwoWorldsSideBySideShareNothing) {
  GameWorld a, b;
  const auto bothFrames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      a.frame();
      b.frame();
    }
  };
  bothFrames(60);
  GameState& inA = gameState(a.scene);
  const GameState& inB = gameState(b.scene);
  // Fatal on purpose: with one shared state, every later comparison between A and B would be
  // meaningless.
  ASSERT_NE(&inA, &inB);
  EXPECT_EQ(inA.railHitSound, a.scene.clips().find("Sounds/rail-hit"));
  EXPECT_EQ(inB.railHitSound, b.scene.clips().find("Sounds/rail-hit"));
  // The two lookups above would also pass if both worlds held the same clip, so the difference is
  // checked separately.
  EXPECT_NE(inA.railHitSound, inB.railHitSound);
  EXPECT_NE(inA.railHitAudioComponent, inB.railHitAudioComponent);

  // From here only A is changed, to values that differ from those expected of B below, so a leak
  // shows up.
  a.game->onSoundEnabledToggle(false);
  a.game->onPowderAmountSliderValueChange(0.01f);
  inA.currentTurn = PLAYER_2;
  a.game->showNotification("Only in A", 2.0f);
  a.game->messageBoxCancelYes("A asks", "callbackQuit", "callbackRestart", {"NO", "YES"});
  bothFrames(120);

  EXPECT_EQ(inA.curScreen, Screen::MessageBox);
  EXPECT_EQ(inA.messageBox.msgText, "A asks");
  EXPECT_FALSE(inA.soundEnabled);
  EXPECT_FLOAT_EQ(inA.powderAmountVal, 0.01f);

  EXPECT_EQ(inB.curScreen, Screen::MainMenu);
  EXPECT_EQ(inB.btnAnimValue, b.game->btnAnimTarget) << "B's interface at rest";
  EXPECT_EQ(inB.currentTurn, PLAYER_1);
  EXPECT_TRUE(inB.soundEnabled);
  EXPECT_FLOAT_EQ(inB.powderAmountVal, 0.0f);
  EXPECT_EQ(inB.messageBox.msgText, "");
  EXPECT_EQ(inB.messageBox.messageType, OK);
  EXPECT_EQ(inB.notification.notifText, "");
  EXPECT_FALSE(b.scene.find("Canvas/MessageBox")->activeSelf());
}
