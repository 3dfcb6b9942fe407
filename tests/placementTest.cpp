// Placing the striker: pick-up and drop on its touch area, the slide along the baseline and its
// limits, the model's glide and lift, the coin overlap and its error marker, the pocket sound,
// the confirmation and the push-apart of a returned piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera.h"
#include "scene/sceneNames.h"
#include "support/gameWorld.h"
#include "ui/uiAnimator.h"

namespace {

using engine::Vec3;
using testing_support::GameWorld;
using Type = engine::InputEvent::Type;

// The scene runs in fixed frames of a hundredth of a second, so frame counts in the tests read as
// time: 20 frames are 0.2 s, 240 are 2.4 s.
constexpr double kDt = 0.01;

// Builds a fresh game world for each test and drives it along two routes: pointer() sends screen
// events through a whole frame, while slide() hands finger input straight to the placement code.
// Tests of picking up and dragging need the first; tests that need an exact distance use the
// second.
struct Placement : ::testing::Test {
  GameWorld world;
  // Bound to an object that world owns, so world has to stay declared before it: members are
  // initialised in order of declaration.
  mainScript& game = *world.game;

  Placement() { world.frame(kDt); }  // scene start

  // A match whose opening announcement is over, with the pieces at rest.
  void play(mainScript::GAME_MODE mode = mainScript::CLASSIC,
            mainScript::MODE_TYPE type = mainScript::TWO_PLAYER) {
    game.gameMode = mode;
    game.modeType = type;
    game.startGame();
    // A failed assertion here returns from play() alone and the calling test carries on. A caller
    // that must stop as well wraps the call in ASSERT_NO_FATAL_FAILURE, as CoinOverlap::SetUp
    // does.
    ASSERT_TRUE(world.runUntil(
        [&] { return game.tossDone && gameState(world.scene).ballIsStanding; }, 10.0, kDt));
    // With the aim at yaw 0 the horizontal finger input alone moves the striker, which slideTo()
    // relies on.
    aimAt(0.0f);
  }
  // The yaw is in degrees about the vertical axis: 0 looks along +z, away from player 1's baseline
  // at z = -9.5, and 180 looks back from player 2's at z = 9.5.
  void aimAt(float yaw) { game.cueParentObj->transform().setEulerAngles({0.0f, yaw, 0.0f}); }

  Vec3 striker() const { return game.thisTransform->position(); }
  // The cue's parent moves along with the striker, because the aim turns about that point and has
  // to start where the striker is.
  void putStriker(const Vec3& at) {
    game.thisTransform->setPosition(at);
    game.cueParentObj->transform().setPosition(at);
  }
  Vec3 piecePos(int i) const { return game.ballsArray[size_t(i)]->transform().position(); }
  void putPiece(int i, const Vec3& at) { game.ballsArray[size_t(i)]->transform().setPosition(at); }

  engine::Vec2 screenPointOf(const Vec3& at) const {
    return engine::Vec2(world.scene.mainCamera()->worldToScreenPoint(at, world.app.screenSize()));
  }
  // Each event costs one frame of game time, so a press or release also advances the springs, the
  // physics and the pulses by kDt. Timed checks have to count that frame.
  void pointer(Type type, const engine::Vec2& at) {
    world.frame(kDt, {engine::InputEvent::pointer(type, 0, at)});
  }
  // Looked up afresh on each call, so a press goes where the touch area is now and not where it
  // was before the striker moved.
  Vec3 touchArea() const {
    return world.scene.find(scene::paths::kStrikerTouch)->transform().position();
  }
  void pickUp() { pointer(Type::PointerDown, screenPointOf(touchArea())); }
  void drop() { pointer(Type::PointerUp, screenPointOf(touchArea())); }

  // One frame's finger input, applied by the placement section alone.
  void slide(float inputX, float inputY) {
    // The input is zeroed again after the update so that the next full frame doesn't find it and
    // move the striker a second time.
    game.inputValues = {inputX, inputY};
    game.updatePlacement();
    game.inputValues = {0.0f, 0.0f};
  }
  // At least one physics step, whose trigger events reach the controller.
  void step() { world.frames(2, kDt); }
  // Slides to `x` on player 1's baseline, aiming straight ahead, then lets the physics report.
  void slideTo(float x) {
    // The placement code moves the striker by a quarter of the input, hence the factor 4: from -5
    // to 2.5 the input is 30 and the move 7.5. This holds for player 1 at yaw 0 and for targets
    // within 8.4 of the centre.
    slide(4.0f * (x - striker().x), 0.0f);
    step();
  }

  bool errorShown() const { return game.golaErrorObj->activeSelf(); }
  bool warningShown() const {
    // The text is compared too, since showBottomBlinkingText() takes any message and an active
    // object alone wouldn't prove that this warning is up.
    return game.bottomBlinkingTextObj->activeSelf() &&
           game.bottomBlinkingTextText->text == "Don't Touch The Coins";
  }
  // The flag, the marker, the warning and the power meter have to change together. The meter's
  // target is 0 when it is shown and 1 when it is slid away, so a striker that can't be placed
  // also can't be shot with the meter in view.
  void expectPlaceable(bool placeable) const {
    EXPECT_EQ(game.strikerPlaceble, placeable);
    EXPECT_EQ(errorShown(), !placeable);
    EXPECT_EQ(warningShown(), !placeable);
    EXPECT_EQ(gameState(world.scene).powerMeter.animTarget, placeable ? 0.0f : 1.0f)
        << "the power meter";
  }
};

TEST_F(Placement, APressOnTheTouchAreaPicksTheStrikerUpAndTheReleasePutsItDown) {
  play();
  pickUp();
  EXPECT_TRUE(game.bBallInHand);
  EXPECT_TRUE(game.ballInHandIndicatorObj->activeSelf());
  EXPECT_FLOAT_EQ(game.strikerVerticalAnimTarget, 0.8f);
  const auto lift = [&] { return game.strikerParentTrans->localPosition().y; };
  // A critically damped spring from rest covers about 1 - 3/e^2 of the way in its smooth time;
  // the press's own frame was the first of the 0.11 s.
  world.frames(10, kDt);
  // 3/e^2 is about 0.406, so after 11 frames the lift should be near 0.8 * 0.594 = 0.475. The
  // tolerance leaves room for the spring being stepped frame by frame.
  EXPECT_NEAR(lift(), 0.8f * (1.0f - 3.0f * std::exp(-2.0f)), 0.04f);
  world.frames(60, kDt);
  EXPECT_NEAR(lift(), 0.8f, 1e-3f);
  EXPECT_TRUE(game.bBallInHand) << "held while the finger stays down";

  drop();
  EXPECT_FALSE(game.bBallInHand);
  EXPECT_FALSE(game.ballInHandIndicatorObj->activeSelf());
  EXPECT_FLOAT_EQ(game.strikerVerticalAnimTarget, 0.0f);
  world.frames(70, kDt);
  EXPECT_NEAR(lift(), 0.0f, 1e-3f);
}

TEST_F(Placement, OnlyAPressOnTheTouchAreaWhileThePiecesRestPicksItUp) {
  play();
  struct Case {
    const char* what;
    Vec3 at;
    bool resting;
    bool picks;
  };
  const Case cases[] = {
      {"on the striker", Vec3(0.0f), true, true},
      {"beside the baseline", Vec3(0.0f, 0.0f, 5.0f), true, false},
      {"while the pieces roll", Vec3(0.0f), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The striker still slides, so the rest detection keeps the pieces rolling.
    if (!c.resting) {
      // Clearing the flag alone wouldn't last: the rest detection would set it again once it found
      // everything still. The small velocity keeps it cleared through the press.
      gameState(world.scene).ballIsStanding = false;
      game.thisRigidbody->setVelocity({0.0f, 0.0f, 0.5f});
    }
    pointer(Type::PointerDown, screenPointOf(touchArea() + c.at));
    EXPECT_EQ(game.bBallInHand, c.picks);
    EXPECT_EQ(game.ballInHandIndicatorObj->activeSelf(), c.picks);
    pointer(Type::PointerUp, screenPointOf(touchArea() + c.at));
    EXPECT_FALSE(game.bBallInHand);
    // Undoes the rolling case: the striker is stopped, put back and the pieces are waited for, so
    // that a following case starts at rest whatever came before it.
    game.thisRigidbody->setVelocity(Vec3(0.0f));
    putStriker(mainScript::CUEBALL_START_POS);
    ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 1.0, kDt));
  }
}

TEST_F(Placement, TheStrikerStaysOnItsPlayersBaselineWithinItsEnds) {
  play();
  struct Case {
    TURN turn;
    float yaw;  // player 2 looks along -z
    engine::Vec2 input;
    float x;
  };
  // The last column is the result of one slide from the centre: (input.x * cos(yaw) + input.y *
  // sin(yaw)) / 4, held within 8.4 either way. For input (-2, 25) at yaw 180 that is 2 / 4 = 0.5;
  // for (0, 100) at yaw 90 it is 25, cut to 8.4.
  const Case cases[] = {
      {PLAYER_1, 0.0f, {40.0f, 0.0f}, 8.4f},    {PLAYER_1, 0.0f, {-40.0f, 0.0f}, -8.4f},
      {PLAYER_1, 0.0f, {4.0f, 30.0f}, 1.0f},    {PLAYER_1, 0.0f, {-4.0f, -30.0f}, -1.0f},
      {PLAYER_2, 180.0f, {40.0f, 0.0f}, -8.4f}, {PLAYER_2, 180.0f, {-40.0f, 0.0f}, 8.4f},
      {PLAYER_2, 180.0f, {-2.0f, 25.0f}, 0.5f}, {PLAYER_1, 90.0f, {0.0f, 100.0f}, 8.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "player " << int(c.turn) + 1 << " input (" << c.input.x
                                      << ", " << c.input.y << ") aim " << c.yaw);
    gameState(world.scene).currentTurn = c.turn;
    const float z = c.turn == PLAYER_1 ? -9.5f : 9.5f;
    putStriker({0.0f, 3.6f, z});
    aimAt(c.yaw);
    pickUp();
    ASSERT_TRUE(game.bBallInHand);
    for (int frame = 0; frame < 3; ++frame) slide(c.input.x, c.input.y);
    // Three slides add up before the limit applies: 0.5 per slide gives 1.5, while 8.4 per slide
    // would give 25.2 and stays at 8.4.
    const float expectedX = std::clamp(3.0f * c.x, -8.4f, 8.4f);
    world.frame(kDt);  // the physics takes the striker where the slide left it
    EXPECT_NEAR(striker().x, expectedX, 1e-4f);
    // Compared exactly, unlike x: a slide must leave the striker on the baseline itself, with no
    // rounding drift.
    EXPECT_EQ(striker().z, z);
    EXPECT_FLOAT_EQ(striker().y, 3.6f);
    EXPECT_EQ(game.thisRigidbody->velocity(), Vec3(0.0f));
    EXPECT_EQ(game.cueParentObj->transform().position(), striker()) << "the aim follows";
    const Vec3 ring = game.ballInHandIndicatorTrans->position();
    EXPECT_FLOAT_EQ(ring.x, striker().x);
    EXPECT_FLOAT_EQ(ring.z, z);
    EXPECT_LT(ring.y, scene::sizes::kSurfaceY + 0.05f) << "the ring keeps its own height";
    drop();
  }
}

TEST_F(Placement, AVerticalFingerMovesTheStrikerSidewaysOnlyAsFarAsTheAimIsTurned) {
  play();
  pickUp();
  ASSERT_TRUE(game.bBallInHand);
  const float v = 2.0f;
  for (float yaw : {0.0f, 30.0f, 90.0f, 135.0f, 315.0f}) {
    SCOPED_TRACE(yaw);
    putStriker(mainScript::CUEBALL_START_POS);
    aimAt(yaw);
    slide(0.0f, v);
    // Only the part of the vertical input that points along the baseline counts. With v = 2 that
    // gives 0.25 at yaw 30, 0.5 at 90 and about -0.354 at 315, where the sine is negative.
    EXPECT_NEAR(striker().x, v * std::sin(glm::radians(yaw)) / 4.0f, 1e-5f);
    EXPECT_EQ(striker().z, -9.5f);
  }
  putStriker(mainScript::CUEBALL_START_POS);
  aimAt(0.0f);
  // The inputs of 9 and -7 don't cancel but sum to 20 over the 20 slides, so even a small sideways
  // leak would add up and show.
  for (int frame = 0; frame < 20; ++frame) slide(0.0f, frame % 2 ? -7.0f : 9.0f);
  EXPECT_EQ(striker(), mainScript::CUEBALL_START_POS) << "straight ahead nothing moves";
}

TEST_F(Placement, AFingerDraggedFromTheStrikerSlidesItAlongTheBaselineOnly) {
  play();
  engine::Vec2 finger = screenPointOf(touchArea());
  pointer(Type::PointerDown, finger);
  ASSERT_TRUE(game.bBallInHand);
  // Moves the finger in steps of one frame each and checks the baseline after every step, not just
  // at the end of the drag.
  const auto drag = [&](engine::Vec2 by, int frames) {
    for (int i = 0; i < frames; ++i) {
      finger += by;
      pointer(Type::PointerMove, finger);
      ASSERT_EQ(striker().z, -9.5f);
    }
  };
  const float startX = striker().x;
  drag({0.0f, 30.0f}, 10);  // up the screen, straight along the aim
  EXPECT_EQ(striker().x, startX);
  float previous = striker().x;
  // The loop stops at the limit, because a striker held at 8.4 can't satisfy the strict increase
  // any more. The cap of 40 moves ends it if the limit is never reached.
  for (int i = 0; i < 40 && striker().x < 8.4f; ++i) {
    drag({30.0f, 0.0f}, 1);
    ASSERT_GT(striker().x, previous) << "right on the screen is right along the baseline";
    previous = striker().x;
  }
  // Keeps pulling after the end of the baseline is reached, to show that the limit holds against
  // further input.
  drag({30.0f, 0.0f}, 5);
  EXPECT_EQ(striker().x, 8.4f);
  drag({-60.0f, -10.0f}, 60);
  EXPECT_EQ(striker().x, -8.4f);
  pointer(Type::PointerUp, finger);
  EXPECT_FALSE(game.bBallInHand);
  world.frames(5, kDt);
  EXPECT_EQ(striker(), Vec3(-8.4f, 3.6f, -9.5f)) << "it stays where it was put down";
}

TEST_F(Placement, ThePlacementRingPulsesAroundTheHeldStriker) {
  play();
  pickUp();
  std::vector<float> scales;
  for (int frame = 0; frame < 240; ++frame) {  // two periods of 1.2 s
    world.frame(kDt);
    const Vec3 s = game.ballInHandIndicatorTrans->localScale();
    ASSERT_EQ(s.x, s.z);
    ASSERT_EQ(s.y, 1.0f);
    scales.push_back(s.x);
  }
  const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
  EXPECT_NEAR(*low, 4.5f, 0.05f);
  EXPECT_NEAR(*high, 6.3f, 0.05f);
  // 120 frames are one period of 1.2 s, so each sample of the first period is compared with its
  // counterpart in the second.
  for (size_t i = 0; i + 120 < scales.size(); ++i)
    ASSERT_NEAR(scales[i], scales[i + 120], 1e-3f) << "period 1.2 s, frame " << i;
}

TEST_F(Placement, TheModelGlidesOntoAStrikerMovedWithoutIt) {
  play();
  // The rules move the striker home with its model detached, so the model stays behind.
  const Vec3 home = striker() - Vec3(5.0f, 0.0f, 0.0f);
  // Detaching and reattaching both keep the model's world position. The striker's move of 5 to the
  // left therefore turns into a local offset of +5, which the glide then has to work off.
  game.cueBallMeshTrans->setParent(nullptr, true);
  putStriker(home);
  game.cueBallMeshTrans->setParent(game.thisTransform, true);
  ASSERT_NEAR(game.cueBallMeshTrans->localPosition().x, 5.0f, 1e-4f);

  float previous = 5.0f;
  for (int frame = 0; frame < 20; ++frame) {  // the smooth time, 0.2 s
    world.frame(kDt);
    const float x = game.cueBallMeshTrans->localPosition().x;
    ASSERT_LT(x, previous);
    ASSERT_GE(x, 0.0f) << "never past the striker";
    previous = x;
  }
  // After one smooth time a critically damped spring has 3/e^2 of its way left: 5 * 0.406 is about
  // 2.03.
  EXPECT_NEAR(previous, 5.0f * 3.0f * std::exp(-2.0f), 0.1f);
  // After 1.2 s, six smooth times, about 5 * 13 * e^-12 = 0.0004 is left, within the tolerance
  // below.
  world.frames(100, kDt);
  EXPECT_NEAR(glm::length(game.cueBallMeshTrans->localPosition()), 0.0f, 1e-3f);
  EXPECT_NEAR(game.cueBallMeshTrans->position().x, home.x, 1e-3f);
}

// Two coins on player 1's baseline, 1.4 apart; the striker, a trigger at rest, can sit on both.
struct CoinOverlap : Placement {
  // The midpoint, 2.5, lies 0.7 from either coin and overlaps both. Centred on one coin, the
  // striker is 1.4 from the other and clear of it.
  static constexpr float kCoinA = 1.8f, kCoinB = 3.2f;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(play());
    game.thisColliderComp->setTrigger(true);  // the rest handling's part
    // Starts 6.8 from the nearer coin, so the first check sees a placeable striker and a later
    // error can only come from a slide or move made by the test.
    putStriker({-5.0f, 3.6f, -9.5f});
    putPiece(0, {kCoinA, 3.6f, -9.5f});
    putPiece(1, {kCoinB, 3.6f, -9.5f});
    step();
    expectPlaceable(true);
    pickUp();
    ASSERT_TRUE(game.bBallInHand);
  }
};

TEST_F(CoinOverlap, OffOneCoinTheErrorStaysOffBothItClears) {
  slideTo(0.5f * (kCoinA + kCoinB));  // over both
  expectPlaceable(false);
  // Leaving the first coin reports an end of contact while the second is still covered. The error
  // has to depend on all the coins touched, not on the latest report.
  slideTo(kCoinB);  // off the first, still on the second
  EXPECT_GT(std::abs(striker().x - kCoinA), 1.2f);
  expectPlaceable(false);
  slideTo(kCoinB + 1.8f);  // off both
  expectPlaceable(true);
  EXPECT_TRUE(game.bBallInHand);
}

TEST_F(CoinOverlap, ASlowSlideOffACoinClearsTheErrorAsItLeaves) {
  slideTo(kCoinA);
  ASSERT_FALSE(game.strikerPlaceble);
  // A thousandth of a unit per step: the striker leaves the coin within the overlap test's reach.
  const float contact = scene::sizes::kStrikerRadius + scene::sizes::kCoinRadius;
  // The bound on the distance ends the loop if the error never clears; the check after it then
  // fails instead of the test hanging.
  while (!game.strikerPlaceble && kCoinA - striker().x < contact + 0.1f) {
    slide(-0.004f, 0.0f);
    step();
  }
  expectPlaceable(true);
  // The tolerance is two slides of 0.001, so the error must go within a step or two of the point
  // where the two circles part.
  EXPECT_NEAR(kCoinA - striker().x, contact, 0.002f);
}

TEST_F(CoinOverlap, TheErrorMarkerPulsesWhileTheStrikerSitsOnACoin) {
  slideTo(kCoinA);
  ASSERT_FALSE(game.strikerPlaceble);
  std::vector<float> scales;
  // 2 * pi / 10 s is 62.8 frames, rounded to 63.
  const int period = int(std::lround(2.0 * M_PI / 10.0 / kDt));  // about 0.63 s
  for (int frame = 0; frame < 2 * period; ++frame) {
    world.frame(kDt);
    const Vec3 s = game.golaErrorTrans->localScale();
    ASSERT_EQ(s.x, s.y);
    ASSERT_EQ(s.z, 1.0f);
    ASSERT_EQ(game.golaErrorScaleVal, s.x);
    scales.push_back(s.x);
  }
  const auto [low, high] = std::minmax_element(scales.begin(), scales.end());
  EXPECT_NEAR(*low, 1.5f, 0.01f);
  EXPECT_NEAR(*high, 3.0f, 0.01f);
  // Whole frames miss the period a little; the phase slips by 10 times the difference.
  const double slip = 10.0 * std::abs(period * kDt - 0.2 * M_PI);
  // 0.75 is half the range from 1.5 to 3.0, which is the steepest change of the sine per radian of
  // phase. The slip is 10 * (0.63 - 0.6283), about 0.017, so two samples a period apart may differ
  // by about 0.013.
  for (size_t i = 0; i + size_t(period) < scales.size(); ++i)
    ASSERT_NEAR(scales[i], scales[i + size_t(period)], 0.75 * slip + 1e-3) << i;
}

TEST_F(CoinOverlap, NoErrorDuringTheComputersTurnOrAfterTheMatchEnded) {
  for (bool computer : {true, false}) {
    SCOPED_TRACE(computer ? "computer's turn" : "game over");
    game.aiPlaying = computer;
    // Exactly one of the two conditions is set in each pass, so each has to hold back the error by
    // itself.
    game.bGameOver = !computer;
    putStriker({kCoinA, 3.6f, -9.5f});
    step();
    expectPlaceable(true);
    // Moves off the coin again so that the next pass makes a new contact instead of continuing the
    // old one.
    putStriker({-5.0f, 3.6f, -9.5f});
    step();
  }
}

TEST_F(CoinOverlap, ACoinLeftDuringTheComputersTurnKeepsTheError) {
  slideTo(kCoinA);
  ASSERT_FALSE(game.strikerPlaceble);
  // Set after the error is up, so only the end of contact falls into the computer's turn. It is
  // ignored there and the error stays; after the end of the match, by contrast, leaving the coin
  // still clears it.
  game.aiPlaying = true;
  putStriker({-5.0f, 3.6f, -9.5f});
  step();
  expectPlaceable(false);
}

TEST_F(CoinOverlap, AnErrorRaisedBeforeTheMatchEndedClearsWhenTheStrikerLeaves) {
  slideTo(kCoinA);
  ASSERT_FALSE(game.strikerPlaceble);
  game.bGameOver = true;
  putStriker({-5.0f, 3.6f, -9.5f});
  step();
  expectPlaceable(true);
}

TEST_F(CoinOverlap, ACoinMeetingAMovingStrikerRaisesNoError) {
  // Cleared directly, without a release event, since what matters here is only that the striker is
  // neither held nor at rest when it meets the coin.
  game.bBallInHand = false;
  gameState(world.scene).ballIsStanding = false;
  putStriker({kCoinA - 1.4f, 3.6f, -9.5f});
  // Unslowed, 15 units per second over 20 frames covers 3.0, enough to carry the striker from 0.4
  // past the coin at 1.8.
  game.thisRigidbody->setVelocity({15.0f, 0.0f, 0.0f});
  world.frames(20, kDt);
  EXPECT_GT(striker().x, kCoinA);
  expectPlaceable(true);
}

TEST_F(Placement, AStrikerSentHomeOntoACoinShowsTheErrorUntilItIsSlidOff) {
  play(mainScript::PRACTICE, mainScript::SOLO);
  // The coin lies 0.3 from the striker's home, so the striker lands on it without any slide by the
  // player.
  putPiece(0, mainScript::CUEBALL_START_POS + Vec3(0.3f, 0.0f, 0.0f));
  // A shot has ended away from the baseline; the rest handling sends the striker home.
  game.strikeCount = 1;
  gameState(world.scene).ballIsStanding = false;
  putStriker({3.0f, 3.6f, 2.0f});
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 1.0, kDt));
  ASSERT_EQ(striker(), mainScript::CUEBALL_START_POS);
  step();
  expectPlaceable(false);

  engine::Vec2 finger = screenPointOf(touchArea());
  pointer(Type::PointerDown, finger);
  ASSERT_TRUE(game.bBallInHand);
  // Stops at x = -1.5, which is 1.8 from the coin, the same clearance the two-coin test uses. The
  // cap of 60 moves keeps a striker that doesn't follow from looping for good.
  for (int i = 0; i < 60 && striker().x > -1.5f; ++i) {
    finger.x -= 20.0f;
    pointer(Type::PointerMove, finger);
  }
  step();
  expectPlaceable(true);
  pointer(Type::PointerUp, finger);
}

TEST_F(Placement, TheStrikerDroppingIntoAPocketPlaysAPocketSound) {
  for (bool over : {false, true}) {
    SCOPED_TRACE(over ? "game over" : "in play");
    play();
    game.bGameOver = over;
    // Forgets what was played while the match started, so only sounds from the fall are counted.
    world.audio.clear();
    putStriker(scene::pocketCentre(2));
    game.thisRigidbody->setConstraints(engine::kFreezeNone);  // as the pocket's pull frees it
    ASSERT_TRUE(world.runUntil([&] { return striker().y < 2.3f; }, 2.0, kDt))
        << "falls into the sound volume";
    std::vector<engine::RecordingAudio::Record> pocketSounds;
    // rfind with start position 0 can match only at the beginning, so this keeps the clips whose
    // path starts with the prefix, whichever pocket sound was chosen.
    for (const auto& r : world.audio.plays())
      if (r.clip.rfind("Sounds/pocket-", 0) == 0) pocketSounds.push_back(r);
    if (over) {
      EXPECT_TRUE(pocketSounds.empty());
    } else {
      ASSERT_EQ(pocketSounds.size(), 1u);
      EXPECT_FLOAT_EQ(pocketSounds[0].volume, 1.0f);
    }
  }
}

TEST_F(Placement, ConfirmingPutsTheStrikerDownAndReleasesThePieces) {
  for (auto type : {mainScript::TWO_PLAYER, mainScript::SOLO}) {
    SCOPED_TRACE(int(type));
    play(type == mainScript::SOLO ? mainScript::PRACTICE : mainScript::CLASSIC, type);
    pickUp();
    ASSERT_TRUE(game.bBallInHand);
    // These five calls put the display, the button, the warning, the pieces and the meter into the
    // state opposite to the one expected after confirming in a two-player match, so no check there
    // passes by default.
    game.guiBallDisplayObj->setActive(false);
    game.okBtnObj->setActive(true);
    game.showBottomBlinkingText("Don't Touch The Coins");
    game.setAllBallKinematic(true, mainScript::NO_EXCEPTION);
    game.showPowerMeter(false);
    game.onClickPlaceCueOkBtn();
    EXPECT_EQ(gameState(world.scene).powerMeter.animTarget, 0.0f) << "the power meter slides in";
    EXPECT_FALSE(game.bBallInHand);
    EXPECT_FALSE(game.ballInHandIndicatorObj->activeSelf());
    for (auto* body : game.ballsRigidbodyArray) EXPECT_FALSE(body->isKinematic());
    EXPECT_EQ(game.guiBallDisplayObj->activeSelf(), type != mainScript::SOLO);
    EXPECT_FALSE(game.okBtnObj->activeSelf());
    EXPECT_FALSE(game.bottomBlinkingTextObj->activeSelf());
    // The finger from pickUp() is still down although the striker has been put down; releasing it
    // lets the next pass begin with a new press.
    drop();
  }
}

TEST_F(Placement, ConfirmingAfterTheMatchEndedDoesNothing) {
  play();
  pickUp();
  // Same preparation as in the confirming test, but after the match has ended each of these states
  // has to survive the click.
  game.bGameOver = true;
  game.guiBallDisplayObj->setActive(false);
  game.okBtnObj->setActive(true);
  game.showBottomBlinkingText("Don't Touch The Coins");
  game.setAllBallKinematic(true, mainScript::NO_EXCEPTION);
  game.showPowerMeter(false);
  game.onClickPlaceCueOkBtn();
  EXPECT_EQ(gameState(world.scene).powerMeter.animTarget, 1.0f);
  EXPECT_TRUE(game.bBallInHand);
  EXPECT_TRUE(game.ballInHandIndicatorObj->activeSelf());
  EXPECT_FALSE(game.guiBallDisplayObj->activeSelf());
  for (auto* body : game.ballsRigidbodyArray) EXPECT_TRUE(body->isKinematic());
  EXPECT_TRUE(game.okBtnObj->activeSelf());
  EXPECT_TRUE(warningShown());
}

TEST_F(Placement, AReturnedPieceTooCloseToAnotherIsPushedOutTo1Point1) {
  play();
  struct Case {
    const char* what;
    Vec3 offset;  // of the returned piece from its neighbour
    Vec3 direction;
  };
  // All three distances are under the limit of 1.0, the diagonal only just: 0.7 * sqrt(2) is about
  // 0.99. The piece moves along the line from its neighbour: in the first case from x = -5.5 to
  // -4.9.
  const Case cases[] = {
      {"0.5 beside it", {0.5f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
      {"0.3 behind it", {0.0f, 0.0f, -0.3f}, {0.0f, 0.0f, -1.0f}},
      {"0.99 off on a diagonal", {0.7f, 0.0f, 0.7f}, {0.70710678f, 0.0f, 0.70710678f}},
  };
  const Vec3 neighbour(-6.0f, 3.6f, 3.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.ballToBePlaced = 5;
    // The pieces are held kinematic until the delayed check has run; the check itself has to
    // release them, which the last loop verifies.
    game.setAllBallKinematic(true, mainScript::NO_EXCEPTION);
    putPiece(6, neighbour);
    putPiece(5, neighbour + c.offset);
    game.invoke("checkBallPlacementCollision", 0.15f);
    ASSERT_TRUE(
        world.runUntil([&] { return !game.isInvoking("checkBallPlacementCollision"); }, 0.3, kDt));
    EXPECT_NEAR(glm::distance(piecePos(5), piecePos(6)), 1.1f, 1e-4f);
    EXPECT_NEAR(glm::distance(piecePos(5), neighbour + c.direction * 1.1f), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(piecePos(6), neighbour), 0.0f, 1e-5f)
        << "only the returned piece moves";
    for (auto* body : game.ballsRigidbodyArray) EXPECT_FALSE(body->isKinematic());
  }
}

TEST_F(Placement, APushApartPassLeavesPiecesAFullGapApartAndPartsPiecesOnOneSpot) {
  play();
  game.ballToBePlaced = 5;
  const Vec3 neighbour(-6.0f, 3.6f, 3.0f);
  putPiece(6, neighbour);
  putPiece(5, neighbour + Vec3(1.0f, 0.0f, 0.0f));
  game.checkBallPlacementCollision();
  // The comparison is strict, so a gap of 1.0 isn't touched. A pushed piece ends at 1.1, beyond
  // that limit, and a second pass would leave it alone.
  EXPECT_EQ(piecePos(5), neighbour + Vec3(1.0f, 0.0f, 0.0f)) << "exactly 1.0 is far enough";

  // On one spot there is no direction to push along, and normalising a zero vector would give NaN.
  // The result must still be finite, at the full distance and at the same height.
  putPiece(5, neighbour);
  game.checkBallPlacementCollision();
  const Vec3 parted = piecePos(5);
  EXPECT_TRUE(std::isfinite(parted.x) && std::isfinite(parted.z));
  EXPECT_NEAR(glm::distance(parted, neighbour), 1.1f, 1e-4f);
  EXPECT_FLOAT_EQ(parted.y, 3.6f);
}

TEST_F(Placement, LaterPiecesInThePassSeeTheMovedPosition) {
  play();
  // Piece 5 lies 0.5 from piece 3; pushed off it, it lands 0.2 from piece 7, which pushes it on.
  game.ballToBePlaced = 5;
  const Vec3 a(-6.0f, 3.6f, 3.0f);
  putPiece(3, a);
  putPiece(5, a + Vec3(0.5f, 0.0f, 0.0f));
  putPiece(7, a + Vec3(1.3f, 0.0f, 0.0f));
  game.checkBallPlacementCollision();
  EXPECT_NEAR(glm::distance(piecePos(5), piecePos(7)), 1.1f, 1e-4f);
  // From a, the piece goes 0.5 to 1.1 when pushed off piece 3, then back to 1.3 - 1.1 = 0.2 when
  // pushed off piece 7. The last push decides, as the pass doesn't return to piece 3.
  EXPECT_NEAR(piecePos(5).x, a.x + 1.3f - 1.1f, 1e-4f);
}

TEST_F(Placement, TheRackAndTheStrikerAnswerOnlyToTheirOwnTouchAreas) {
  play();
  pointer(Type::PointerDown, screenPointOf({1.0f, 3.6f, 1.0f}));
  EXPECT_TRUE(game.bRotatingRack);
  EXPECT_FALSE(game.bBallInHand);
  // The rack has to be let go first, so that the press on the striker is a new one and not a
  // second press of the same finger.
  pointer(Type::PointerUp, screenPointOf({1.0f, 3.6f, 1.0f}));
  pickUp();
  EXPECT_TRUE(game.bBallInHand);
  EXPECT_FALSE(game.bRotatingRack);
}

// With the cue pulled by hand the stick lies right behind the striker; a press on the striker's
// touch area, even its edge next to the stick, must pick the striker up, not take the cue.
TEST_F(Placement, WithTheDragCueAPressOnTheStrikerTakesTheStrikerAndOneOnTheStickTheCue) {
  game.controlMode = {mainScript::DRAG_CUE, mainScript::DRAG_CUE};
  play();
  // At yaw 0 the stick lies towards -z, so 1.3 behind the centre is the edge of the touch area
  // nearest to it, where the two could compete for the press.
  for (float behind : {0.0f, 1.3f}) {
    SCOPED_TRACE(behind);
    pointer(Type::PointerDown, screenPointOf(touchArea() - Vec3(0.0f, 0.0f, behind)));
    EXPECT_TRUE(game.bBallInHand);
    EXPECT_FALSE(game.settingPowerNow);
    drop();
  }
  // Taken in the cue's own coordinates, so the point stays on the stick wherever the cue stands
  // and however it is turned.
  const Vec3 onStick = game.cueObj->transform().transformPoint({0.0f, 0.0f, -3.6f});
  pointer(Type::PointerDown, screenPointOf(onStick));
  EXPECT_TRUE(game.settingPowerNow);
  EXPECT_FALSE(game.bBallInHand);
}

}  // namespace
