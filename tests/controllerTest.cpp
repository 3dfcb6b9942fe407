/*
 * Checks the main controller through its public state in a headless game world: what scene start
 * sets up, how the screen shape scales the power meter, when the board counts as at rest, and how
 * the time trial clock runs. Scene start happens in a world's first frame, so a seed or screen
 * size has to be set before that frame and match state after it. The clock tests share a helper
 * that puts a trial under way at a chosen game time and steps the world forward.
 */
#include <gtest/gtest.h>

#include "support/gameWorld.h"
#include "support/vectors.h"

using testing_support::GameWorld;

using testing_support::expectVec;

namespace {}  // namespace

TEST(Controller, SceneStartPreparesTheMenus) {
  GameWorld w;
  w.frame();
  mainScript& g = *w.game;
  EXPECT_EQ(gameState(w.scene).curScreen, Screen::MainMenu);
  EXPECT_NE(gameState(w.scene).chosenAvatar[0], gameState(w.scene).chosenAvatar[1]);
  for (int p = 0; p < 2; ++p)
    EXPECT_EQ(g.playerNames[size_t(p)],
              mainScript::avatarNames[size_t(gameState(w.scene).chosenAvatar[size_t(p)])]);
  EXPECT_FLOAT_EQ(g.screenMul, 1280.0f / 480.0f);
  for (auto* piece : g.ballsArray) EXPECT_FALSE(piece->activeSelf());
  expectVec(g.ballPositions[18], {0.0f, 3.6f, 0.0f});
  expectVec(g.cameraMainMenuParent->transform().position(), {35.0f, 26.0f, -23.0f});
  expectVec(g.cameraMainMenuParent->transform().eulerAngles(), {32.0f, 317.0f, 0.0f});
  EXPECT_FALSE(g.cueBallMeshObj->activeSelf());
  EXPECT_FALSE(g.golaErrorObj->activeSelf());
  // Exactly one of the ten designs in the first set may show, the selected one.
  for (int d = 0; d < 10; ++d)
    EXPECT_EQ(g.strikerDesignSets[0][size_t(d)]->activeSelf(), d == g.selectedStriker) << d;
  ASSERT_NE(gameState(w.scene).ballsHitSound[0], nullptr);
  ASSERT_NE(gameState(w.scene).railHitSound, nullptr);
}

// The default avatars are drawn at random; equal draws give player 2 the next one, wrapping.
TEST(Controller, DefaultAvatarsDifferForEverySeed) {
  // Each seed needs a new world, seeded before its first frame, because that frame makes the
  // draws.
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    GameWorld w;
    w.app.random().setSeed(seed);
    w.frame();
    const auto& a = gameState(w.scene).chosenAvatar;
    EXPECT_NE(a[0], a[1]) << seed;
    // Holds the second avatar within the three, one or two places after the first: with a[0] = 2
    // it may be 0 or 1.
    EXPECT_TRUE(a[1] == (a[0] + 1) % 3 || a[1] == (a[0] + 2) % 3);
    for (int cue : w.game->selectedCue) EXPECT_TRUE(cue >= 0 && cue <= 4);
  }
}

// 1024x768 and 2048x1536 both have a ratio of 1.33 and are halved; 1920x1080 and 1280x720 have
// 1.78 and keep full scale. The shape decides, not the number of pixels.
TEST(Controller, PowerMeterIsHalvedOnFourByThreeScreens) {
  struct Case {
    float w, h;
    bool halved;
  } cases[] = {{1024, 768, true}, {2048, 1536, true}, {1920, 1080, false}, {1280, 720, false}};
  for (const auto& c : cases) {
    GameWorld w;
    w.app.setScreenSize({c.w, c.h});
    w.frame();
    EXPECT_EQ(w.game->iPadDevice, c.halved) << c.w << "x" << c.h;
    const float sx = w.game->powerMetersParentRectTrans->transform().localScale().x;
    EXPECT_FLOAT_EQ(sx, c.halved ? 0.5f : 1.0f);
  }
}

// The two limits differ at the edge: the striker must be below 0.1, while a piece may be at
// exactly 0.1.
TEST(Controller, RestDetectionThresholds) {
  GameWorld w;
  w.frame();
  mainScript& g = *w.game;
  // Pieces 0 to 2 are active, so piece 1 below stands for one on the board and piece 10 for a
  // pocketed one.
  for (int i = 0; i < 19; ++i) g.ballsArray[size_t(i)]->setActive(i < 3);  // three on the board
  struct Case {
    const char* what;
    float striker, piece, pocketed;
    bool atRest;
  } cases[] = {
      {"all still", 0, 0, 0, true},
      {"striker at exactly 0.1 still moves", 0.1f, 0, 0, false},
      {"a piece at exactly 0.1 is at rest", 0, 0.1f, 0, true},
      {"a piece just above", 0, 0.1001f, 0, false},
      {"pocketed pieces never hold it up", 0, 0, 50.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared for each case, so a true result has to come from this call and not from the case
    // before.
    gameState(w.scene).ballIsStanding = false;
    g.thisRigidbody->setVelocity({c.striker, 0, 0});
    g.ballsRigidbodyArray[1]->setVelocity({0, 0, c.piece});
    g.ballsRigidbodyArray[10]->setVelocity({c.pocketed, 0, 0});
    // Called directly with no frame in between, so physics cannot alter the speeds just set.
    g.updateRestDetection();
    EXPECT_EQ(gameState(w.scene).ballIsStanding, c.atRest);
  }
}

namespace {

// A time trial under way on the in-game screen, its clock started at game time 100 + offset.
struct TimeTrial {
  GameWorld w;
  mainScript& g = *w.game;
  // The first frame runs scene start, so the match state is written only after it. The start time
  // is cut to whole seconds: an offset of 0.7 gives a start of 100.
  explicit TimeTrial(double startOffset = 0.0) {
    w.frame();
    advanceTo(100.0 + startOffset);
    gameState(w.scene).curScreen = Screen::InGame;
    g.gameMode = mainScript::TIME_TRIAL;
    g.tossDone = true;
    g.ttCurrentTime = 240;
    g.ttGameStartTime = int(w.scene.time().time());
    gameState(w.scene).ballIsStanding = true;
  }
  // Steps of at most 0.25 s, the last one shortened to land on t. The small tolerance keeps
  // rounding from adding one more tiny frame, and a time already reached runs none.
  void advanceTo(double t) {
    while (w.scene.time().time() + 1e-9 < t) w.frame(std::min(0.25, t - w.scene.time().time()));
  }
  std::string shown() const { return g.guiRightSideText->text; }
};

}  // namespace

// The time left is cut to whole seconds, not rounded: at 100.5 it is 240 - 0.5 = 239.5, shown as
// 3:59, and at 339.0 it is exactly 1.
TEST(Controller, TimeTrialClockCountsWholeSecondsFromTheStart) {
  TimeTrial tt;
  struct Step {
    double at;
    const char* shows;
  } steps[] = {{100.0, "4:00"}, {100.5, "3:59"}, {101.0, "3:59"}, {101.5, "3:58"}, {339.0, "0:01"}};
  for (const auto& s : steps) {
    tt.advanceTo(s.at);
    tt.w.frame(0.0);  // a tick at exactly this game time
    EXPECT_EQ(tt.shown(), s.shows) << s.at;
    EXPECT_FALSE(tt.g.bGameOver) << s.at;
  }
  // Game time 339.25 leaves 0.75 s, which is cut to 0 and ends the trial.
  tt.w.frame(0.25);
  EXPECT_TRUE(tt.g.bGameOver) << "the first frame after 339.0 s truncates to 0";
  EXPECT_TRUE(tt.g.scheduleGameCompleteAfterNotif);
}

TEST(Controller, TimeTrialPausesWithTheGameAndTruncatesItsStart) {
  TimeTrial tt;
  tt.w.scene.time().setTimeScale(0.0f);
  // 50 s of frames pass with the time scale at zero, so game time stands still.
  for (int i = 0; i < 200; ++i) tt.w.frame(0.25);
  tt.w.scene.time().setTimeScale(1.0f);
  tt.w.frame(0.0);
  EXPECT_EQ(tt.shown(), "4:00") << "a pause adds nothing";

  // At 100.7, 0.7 s already count as played, so 239.3 is left and shows as 3:59.
  TimeTrial late(0.7);
  late.w.frame(0.0);
  EXPECT_EQ(late.shown(), "3:59") << "a start at 100.7 counts from 100";
}
