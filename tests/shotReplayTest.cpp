// The instant replay: a real pocketing shot shown again from its recorded poses at normal and
// quarter speed, with no rule, count or sound run twice; a tap ends it where the shot ended.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/framePace.h"
#include "platform/ui/ui.h"
#include "support/gameWorld.h"
#include "ui/notificationScript.h"

namespace {

using engine::Vec3;
using G = mainScript;

// Plays one real shot to rest in the fixture's constructor, keeps the board it left in `after`,
// and holds each finished replay against that pose. The recorded frames in `lastShotFrames` give
// the expected length and the half-way position. `watch` follows a replay to its own end, while
// the other tests cut one short by touch or start it from the pause screen. Frames advance by a
// fixed kDt, so a frame count times kDt is a duration to compare with the recorded time.
constexpr double kDt = 0.02;

// A two-player match with white coin 1 alone, 2.5 short of a pocket, struck in by player 1.
struct ShotReplay : ::testing::Test {
  testing_support::GameWorld world;
  // Refers into `world`, so it must be declared after it: members are initialised in order of
  // declaration.
  G& game = *world.game;
  const Vec3 pocket{13.06f, 3.6f, 13.06f};
  const Vec3 strikerAt{-6.0f, 3.6f, -9.5f};
  BoardPose after;

  ShotReplay() {
    world.frame(kDt);
    EXPECT_TRUE(world.startMatch(G::CLASSIC, G::TWO_PLAYER, kDt, 10.0));
    for (int i = 1; i < G::TOTAL_BALLS_COUNT; ++i) game.ballsArray[size_t(i)]->setActive(false);
    // Striker, coin and pocket lie on one line, so the cut is zero. The aim runs along (19.06, 0,
    // 22.56), and atan2(x, z) turns that into a yaw of about 40.2 degrees, zero being +z.
    const Vec3 aim = glm::normalize(pocket - strikerAt);
    game.placePiece(0, pocket - 2.5f * aim);
    game.thisTransform->setPosition(strikerAt);
    game.cueParentObj->transform().setPosition(strikerAt);
    game.cueParentObj->transform().setEulerAngles(
        {0.0f, glm::degrees(std::atan2(aim.x, aim.z)), 0.0f});
    game.predictContact();
    EXPECT_FALSE(game.replayAvailable()) << "no shot yet";
    game.hitTheBall(0.4f);
    EXPECT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 40.0, kDt));
    // Another 0.2 s passes after the rest, so that what follows a finished shot has run before the
    // pose is kept.
    world.frames(10, kDt);
    EXPECT_FALSE(game.ballsArray[0]->activeSelf()) << "the coin dropped";
    after = game.boardPose();
  }

  void expectWhereTheShotLeftIt() const {
    const BoardPose now = game.boardPose();
    for (size_t i = 0; i < now.pieces.size(); ++i) {
      EXPECT_EQ(now.pieces[i].active, after.pieces[i].active) << i;
      EXPECT_LT(glm::distance(now.pieces[i].position, after.pieces[i].position), 1e-5f) << i;
    }
    EXPECT_LT(glm::distance(now.striker.position, after.striker.position), 1e-5f);
  }
  // Frames until the replay ends by itself, checking that nothing of the match runs meanwhile.
  int watch(float speed) {
    const size_t sounds = world.audio.plays().size();
    const std::string banner = gameState(world.scene).notification.notifText;
    // The middle entry of the record. It is copied before the replay starts and serves as proof
    // that the recorded path is really shown, not just its end.
    const BoardPose middle = game.lastShotFrames[game.lastShotFrames.size() / 2].pose;
    float closest = 1e9f;
    game.startReplay(speed);
    EXPECT_TRUE(game.replayingShot);
    EXPECT_TRUE(game.ballsArray[0]->activeSelf()) << "the coin is back for the replay";
    int frames = 0;
    // The cap of 10000 frames, 200 s, turns a replay that never ends into a failed check below
    // instead of a hang.
    for (; game.replayingShot && frames < 10000; ++frames) {
      world.frame(kDt);
      closest = std::min(closest,
                         glm::distance(game.boardPose().striker.position, middle.striker.position));
      // The frame that ends the replay has already set the time scale back to 1, so the checks for
      // a running replay must skip it.
      if (!game.replayingShot) continue;
      EXPECT_EQ(world.scene.time().timeScale(), 0.0f);
      EXPECT_EQ(engine::paceOf(world.scene, {}), engine::FramePace::Display)
          << "drawn at the display's rate, though nothing moves in the physics";
    }
    EXPECT_FALSE(game.replayingShot);
    EXPECT_LT(closest, 0.1f) << "the striker passes where it was half-way through the shot";
    EXPECT_EQ(world.audio.plays().size(), sounds) << "no sound plays again";
    EXPECT_EQ(gameState(world.scene).notification.notifText, banner);
    expectWhereTheShotLeftIt();
    // The real shot counted this coin once; a 2 here would mean the replay ran the pocketing
    // again.
    EXPECT_EQ(game.ballsPottedArray[0], 1);
    EXPECT_EQ(game.ballsPottedCount, 1);
    EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
    EXPECT_EQ(world.scene.time().timeScale(), 1.0f);
    EXPECT_FALSE(game.bGamePaused);
    return frames;
  }
};

TEST_F(ShotReplay, PlaysTheRecordedShotAtNormalAndQuarterSpeedAndTouchesNoRule) {
  const double shotSeconds = game.lastShotFrames.back().time;
  // More than 0.5 s means more than 25 frames at normal speed, enough for the ratio below to bear
  // rounding to whole frames.
  ASSERT_GT(shotSeconds, 0.5);
  const int normal = watch(1.0f);
  EXPECT_NEAR(normal * kDt, shotSeconds, 2 * kDt);
  const int quarter = watch(0.25f);
  EXPECT_NEAR(double(quarter) / double(normal), 4.0, 0.1);
  EXPECT_TRUE(game.guideFullLine->activeSelf()) << "aiming goes on";
}

TEST_F(ShotReplay, ATapHalfWayEndsItWhereTheShotEndedAndPlayGoesOn) {
  game.startReplay(0.25f);
  // Twice the shot's length at quarter speed shows half of it: a 3 s shot gives 300 frames, 6 s of
  // watching and 1.5 s of the shot.
  world.frames(int(game.lastShotFrames.back().time * 2 / kDt), kDt);
  ASSERT_TRUE(game.replayingShot);
  const BoardPose shown = game.boardPose();
  // The striker must still be well away from its resting place, or the check after the tap would
  // pass without the tap doing anything.
  EXPECT_GT(glm::distance(shown.striker.position, after.striker.position), 1.0f);
  const Vec3 anywhere{400.0f, 300.0f, 0.0f};
  using T = engine::InputEvent::Type;
  // The press alone ends the replay; the release comes a frame later and must leave the match
  // running.
  world.frame(kDt, {engine::InputEvent::pointer(T::PointerDown, 0, {anywhere.x, anywhere.y})});
  EXPECT_FALSE(game.replayingShot);
  expectWhereTheShotLeftIt();
  world.frame(kDt, {engine::InputEvent::pointer(T::PointerUp, 0, {anywhere.x, anywhere.y})});
  EXPECT_EQ(world.scene.time().timeScale(), 1.0f);
  EXPECT_EQ(game.ballsPottedArray[0], 1);
  // The next shot is recorded afresh.
  game.hitTheBall(0.2f);
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 40.0, kDt));
  // The new record has to begin where the first shot's striker came to rest, not at the first
  // shot's start.
  EXPECT_LT(
      glm::distance(game.lastShotFrames.front().pose.striker.position, after.striker.position),
      1e-4f);
}

TEST_F(ShotReplay, FromThePauseScreenItPlaysAtEitherSpeedAndResumesAfter) {
  const double shotSeconds = game.lastShotFrames.back().time;
  const GameState& state = gameState(world.scene);
  for (const auto& [button, speed] :
       {std::pair{"ReplayBtn", 1.0f}, std::pair{"SlowReplayBtn", 0.25f}}) {
    SCOPED_TRACE(button);
    game.pauseGameFunction();
    // The button's centre is read from the screen, so the pause screen's animation has to reach
    // its target first.
    ASSERT_TRUE(world.runUntil(
        [&] {
          return state.curScreen == Screen::Pause && state.btnAnimValue == game.btnAnimTarget;
        },
        3.0, kDt));
    ASSERT_TRUE(game.replayAvailable());
    const auto at =
        engine::ui::screenCentreOf(world.scene, std::string("Canvas/Pause/BG/") + button);
    ASSERT_TRUE(at.has_value());
    using T = engine::InputEvent::Type;
    world.frame(kDt, {engine::InputEvent::pointer(T::PointerDown, 0, *at),
                      engine::InputEvent::pointer(T::PointerUp, 0, *at)});
    world.frame(kDt);
    ASSERT_TRUE(game.replayingShot);
    EXPECT_EQ(game.replaySpeed, speed);
    // Starts at 2 for the click's frame and the one after it, both run before the loop. The
    // tolerance below is four frames, 0.08 s.
    int frames = 2;
    for (; game.replayingShot && frames < 10000; ++frames) world.frame(kDt);
    EXPECT_EQ(state.curScreen, Screen::InGame);
    EXPECT_NEAR(frames * kDt, shotSeconds / speed, 4 * kDt);
    EXPECT_FALSE(game.bGamePaused);
    EXPECT_EQ(world.scene.time().timeScale(), 1.0f);
    expectWhereTheShotLeftIt();
  }
}

}  // namespace
