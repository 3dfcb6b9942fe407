// Aiming by finger through the input queue: turns, tilts, fling inertia, the per-frame limit, the
// pinch; the cue's pose and put-away; the hand layouts; and shots from the three power schemes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "automation/gestures.h"
#include "platform/ui/ui.h"
#include "scene/sceneNames.h"
#include "support/gameWorld.h"
#include "support/vectors.h"
#include "ui/uiAnimator.h"

using testing_support::expectVec;

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::GameWorld;
using T = engine::InputEvent::Type;
namespace ui = engine::ui;

constexpr double kDt = 1.0 / 60.0;
constexpr float kStrikeSpeed = 90.0f;  // striker speed of a power-1 shot without bank factor
const Vec3 kStrikerSpot(0.0f, 3.6f, -9.5f);
const Vec2 kAimAt(300.0f, 600.0f);  // over the far side of the board: no rack, no striker
const std::string kMeters = "Canvas/InGame/PowerMeters";

engine::InputEvent at(T type, Vec2 where, int finger = 0) {
  return engine::InputEvent::pointer(type, finger, where);
}

// A practice rack at rest after the toss, player 1 at the striker spot aiming straight up the
// board at the rack, the cue taken up and the power meter in.
struct Aiming : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  Aiming() { world.frame(); }  // scene start

  void play(mainScript::GAME_MODE mode = mainScript::PRACTICE,
            mainScript::MODE_TYPE type = mainScript::SOLO) {
    game.gameMode = mode;
    game.modeType = type;
    game.startGame();
    ASSERT_TRUE(world.runUntil([&] { return game.tossDone; }, 12.0, 0.05));
    ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 2.0));
    readyToShoot();
  }
  // What the start of a human turn at rest does, with the striker back on its spot.
  void readyToShoot() {
    game.thisRigidbody->setVelocity(Vec3(0.0f));
    game.thisTransform->setPosition(kStrikerSpot);
    game.cueParentObj->transform().setPosition(kStrikerSpot);
    gameState(world.scene).ballIsStanding = true;
    game.toggleSelectedCue(true);
    game.showPowerMeter(true);
    world.frames(60);  // the meter slides in, the cue settles
  }
  void useScheme(mainScript::CONTROLS scheme) {
    game.controlMode[size_t(gameState(world.scene).currentTurn)] = scheme;
    game.switchControls();
    world.frame();
  }

  void touch(std::vector<engine::InputEvent> events, double dt = kDt) {
    world.frame(dt, std::move(events));
  }
  void hold(int frames) {
    for (int i = 0; i < frames; ++i) touch({});
  }
  // One finger pressed at `from`, then moved by `step` on each of `frames` frames, not lifted.
  Vec2 drag(Vec2 from, Vec2 step, int frames) {
    touch({at(T::PointerDown, from)});
    EXPECT_FALSE(game.bRotatingRack);
    Vec2 p = from;
    for (int i = 0; i < frames; ++i) touch({at(T::PointerMove, p += step)});
    return p;
  }

  float strikerSpeed() const { return glm::length(game.thisRigidbody->velocity()); }
  bool readOutShown() const { return game.powerValDisplayObj->activeSelf(); }
  const std::string& readOut() const { return game.powerValDisplayText->text; }
  ui::Slider& sliderAt(const std::string& path) const {
    return *world.scene.find(path)->getComponent<ui::Slider>();
  }
  // The screen point of an upright slider where its value is `v`.
  Vec2 sliderPoint(const std::string& path, float v) const {
    const ui::RectTransform& rect = *ui::RectTransform::of(*world.scene.find(path));
    const ui::Rect r = rect.rect();
    return rect.localToScreenPoint({r.min.x + r.size.x * v, r.centre().y});
  }
};

// ---- One finger: turning, tilting, inertia --------------------------------------------------

TEST_F(Aiming, AReleaseFasterThanHalfADegreeKeepsTurningAndDecays) {
  play();
  struct Case {
    float lastTurn;
    bool flings;
  };
  for (const Case c :
       {Case{0.5f, false}, Case{-0.5f, false}, Case{0.51f, true}, Case{-0.51f, true}}) {
    SCOPED_TRACE(c.lastTurn);
    const Vec2 end = drag(kAimAt, {3.0f, 0.0f}, 2);
    game.inputValues = {c.lastTurn, 0.0f};  // as the last movement left it
    const float before = game.inputToRotTarget.x;
    touch({at(T::PointerUp, end)});
    EXPECT_EQ(game.camEasingActive, c.flings);
    if (!c.flings) {
      EXPECT_EQ(game.inputValues.x, 0.0f);
      EXPECT_EQ(game.inputToRotTarget.x, before) << "the aim stops at once";
      continue;
    }
    float expected = c.lastTurn * 0.951f;
    EXPECT_FLOAT_EQ(game.inputValues.x, expected);
    int frames = 1;
    while (game.camEasingActive && frames < 400) {
      touch({});
      expected *= 0.951f;
      if (std::abs(expected) < 0.0001f) expected = 0.0f;
      EXPECT_FLOAT_EQ(game.inputValues.x, expected) << frames;
      ++frames;
    }
    EXPECT_EQ(game.inputValues.x, 0.0f);
    EXPECT_EQ(frames, 170) << "0.51 * 0.951^170 is the first below 0.0001";
    // The whole fling turns the aim by the sum of its decaying steps, about 9.9 degrees.
    EXPECT_NEAR(std::abs(game.inputToRotTarget.x - before), 0.51f * 0.951f / 0.049f, 0.01f);
  }
}

TEST_F(Aiming, PickingUpTheStrikerStopsAFling) {
  play();
  const Vec2 end = drag(kAimAt, {3.0f, 0.0f}, 2);
  game.inputValues = {2.0f, 0.0f};
  touch({at(T::PointerUp, end)});
  hold(3);
  ASSERT_TRUE(game.camEasingActive);
  ASSERT_GT(game.inputValues.x, 1.0f);
  game.bBallInHand = true;
  touch({});
  EXPECT_FALSE(game.camEasingActive);
  EXPECT_EQ(game.inputValues.x, 0.0f);
}

TEST_F(Aiming, AFingerHeldStillGivesNoTurn) {
  play();
  drag(kAimAt, {4.0f, 0.0f}, 5);
  ASSERT_GT(game.inputValues.x, 0.0f);
  const float target = game.inputToRotTarget.x;
  for (int i = 0; i < 30; ++i) {
    touch({});
    EXPECT_EQ(game.inputValues, Vec2(0.0f));
  }
  EXPECT_EQ(game.inputToRotTarget.x, target);
  EXPECT_NEAR(game.inputToRotValue.x, target, 1e-3f) << "the smoothed aim has caught up";
  EXPECT_NEAR(game.cueParentObj->transform().eulerAngles().y, engine::wrapDegrees(target), 1e-3f);
}

// At 120 pixels a second a pixel turns the aim by sensitivity / (22 * screenMul) degrees;
// a drag more than four times as vertical as horizontal also tilts the camera.
TEST_F(Aiming, DragsTurnByTheirHorizontalPartAndTiltWhenMostlyVertical) {
  play();
  struct Case {
    Vec2 step;  // pixels per frame
    bool tilts;
  };
  const Case cases[] = {
      {{2.0f, 0.0f}, false},   {{-2.0f, 0.0f}, false}, {{2.0f, 10.0f}, true},
      {{-2.0f, -10.0f}, true}, {{3.0f, 10.0f}, false}, {{10.0f, 2.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step.x << ", " << c.step.y);
    const float yaw = game.inputToRotTarget.x, tilt = game.inputToRotValue.y;
    const Vec2 end = drag(kAimAt, c.step, 4);
    const float speed = glm::length(c.step) * 60.0f / 120.0f;
    const float perPixel = speed / game.screenMul / 22.0f;
    EXPECT_NEAR(game.inputValues.x, perPixel * c.step.x, 1e-4f);
    EXPECT_NEAR(game.inputToRotTarget.x - yaw, 4 * perPixel * c.step.x, 1e-3f);
    const float tilted = c.tilts ? -4 * perPixel * c.step.y : 0.0f;
    EXPECT_NEAR(game.inputToRotValue.y - tilt, tilted, 1e-3f) << "a drag upwards lowers it";
    touch({at(T::PointerUp, end)});
    hold(2);
  }
}

TEST_F(Aiming, ASlowDragTurnsTheAimByTheAutomationsRate) {
  play();
  // 2 pixels a frame is 120 pixels a second; a 1280 pixel wide screen has screenMul 8/3.
  drag(kAimAt, {2.0f, 0.0f}, 1);
  EXPECT_NEAR(game.inputValues.x, 2.0f * 3.0f / 8.0f / 22.0f, 1e-5f);
}

TEST_F(Aiming, VeryFastSwipesTurnAtMostElevenDegreesTimesSensitivityAFrame) {
  play();
  for (const float sensitivity : {0.5f, 1.0f, 2.0f}) {
    for (const Vec2 swipe : {Vec2(900, 0), Vec2(-900, 0), Vec2(0, 900), Vec2(0, -900)}) {
      SCOPED_TRACE(testing::Message() << sensitivity << " " << swipe.x << "," << swipe.y);
      game.sensitivityValue = sensitivity;
      const Vec2 end = drag(kAimAt, swipe, 1);
      const Vec2 limit = glm::sign(swipe) * 11.0f * sensitivity;
      EXPECT_FLOAT_EQ(game.inputValues.x, limit.x);
      EXPECT_FLOAT_EQ(game.inputValues.y, limit.y);
      game.inputValues = Vec2(0.0f);  // no fling from the release
      touch({at(T::PointerUp, end)});
    }
  }
}

// A move that comes back to where it started within a frame of no time: 0 / 0.
TEST_F(Aiming, AMovementReportWithNoMovementInNoTimeIsIgnored) {
  play();
  const Vec2 p = drag(kAimAt, {6.0f, 0.0f}, 1);
  const Vec2 turn = game.inputValues;
  const float speed = game.touchSpeed;
  ASSERT_GT(turn.x, 0.0f);
  touch({at(T::PointerMove, p + Vec2(6, 0)), at(T::PointerMove, p)}, 0.0);
  ASSERT_EQ(world.scene.input().touch(0).phase, engine::TouchPhase::Moved);
  EXPECT_EQ(game.inputValues, turn) << "keeps its previous value";
  EXPECT_EQ(game.touchSpeed, speed);
  EXPECT_FALSE(std::isnan(game.inputToRotTarget.x));
}

TEST_F(Aiming, APinchKeepsTheCameraDistanceWithinTenToThirtyFive) {
  play();
  const Vec2 centre(640, 400);
  // A change of finger gap by this many pixels moves the camera by one unit.
  const float unit = game.screenMul * 22.0f / 5.0f;
  struct Case {
    float gapFrom, gapTo;
    float distance;  // after this pinch, from where the one before left it (15 at first)
  };
  const Case cases[] = {{200, 200 + unit, 14.0f},
                        {200 + 3 * unit, 200, 17.0f},
                        {100, 1100, 10.0f},
                        {1100, 100, 35.0f},
                        {200, 200 + 5 * unit, 30.0f}};
  EXPECT_EQ(game.camDistance, 15.0f);
  auto pinch = [&](float from, float to) {
    const Vec2 a(from / 2, 0), b(to / 2, 0);
    touch({at(T::PointerDown, centre - a, 0), at(T::PointerDown, centre + a, 1)});
    touch({at(T::PointerMove, centre - b, 0), at(T::PointerMove, centre + b, 1)});
    touch({at(T::PointerUp, centre - b, 0), at(T::PointerUp, centre + b, 1)});
    hold(1);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gapFrom << " to " << c.gapTo);
    game.inputValues = {0.3f, 0.0f};
    pinch(c.gapFrom, c.gapTo);
    EXPECT_NEAR(game.camDistance, c.distance, 1e-3f);
    EXPECT_EQ(game.inputValues, Vec2(0.3f, 0.0f)) << "two fingers leave the turn alone";
  }
  // Nor do two fingers zoom while the striker is being placed.
  game.bBallInHand = true;
  pinch(200, 800);
  EXPECT_NEAR(game.camDistance, 30.0f, 1e-3f);
}

// ---- Power flick ------------------------------------------------------------------------

// The slider's value changes as the flick slider reports them, then the finger lifts.
TEST_F(Aiming, AFlickShootsWithItsPeakWhenItComesBackOrIsLetGoBelowHalf) {
  play();
  useScheme(mainScript::POWER_FLICK);
  struct Case {
    const char* what;
    std::vector<float> values;
    float peak;        // the power held when the finger lifts
    float shotAtZero;  // power of a shot the moment the slider reaches 0
    float shotOnRelease;
  };
  const Case cases[] = {
      {"released at half the peak", {0.3f, 0.8f, 0.6f, 0.4f}, 0.8f, 0, 0},
      {"released just below half", {0.3f, 0.8f, 0.6f, 0.39f}, 0.8f, 0, 0.8f},
      {"brought back down to 0", {0.3f, 0.8f, 0.4f, 0.0f}, 0, 0.8f, 0},
      {"never raised", {0.0f}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readyToShoot();
    const int strikes = game.strikeCount;
    game.powerFlickOnPointerDown();
    EXPECT_FALSE(game.camCanRotate);
    for (const float v : c.values) {
      game.setStrikePowerVal_PowerFlick(v);
      EXPECT_EQ(game.cueDistance, v) << "the cue shows the slider";
    }
    EXPECT_EQ(game.strikeCount, strikes + (c.shotAtZero > 0 ? 1 : 0));
    if (c.shotAtZero > 0) {
      EXPECT_NEAR(strikerSpeed(), kStrikeSpeed * c.shotAtZero, 1e-3f);
    }
    EXPECT_EQ(game.strikePowerVal, c.peak);
    game.thisRigidbody->setVelocity(Vec3(0.0f));
    game.powerFlickOnPointerUp();
    EXPECT_EQ(game.strikeCount, strikes + (c.shotAtZero > 0 || c.shotOnRelease > 0 ? 1 : 0));
    if (c.shotOnRelease > 0) {
      EXPECT_NEAR(strikerSpeed(), kStrikeSpeed * c.shotOnRelease, 1e-3f);
    }
    EXPECT_EQ(game.strikePowerVal, 0.0f);
    EXPECT_EQ(game.cueDistance, 0.0f);
    EXPECT_TRUE(game.camCanRotate);
  }
}

// The same through the flick slider on screen: pushed up and flicked down in one frame, or let
// go high, after which it springs back.
TEST_F(Aiming, TheFlickSliderOnScreenShootsWhenFlickedDown) {
  play();
  useScheme(mainScript::POWER_FLICK);
  const std::string flick = kMeters + "/Parent/PowerFlick";
  ASSERT_TRUE(world.scene.find(flick)->activeInHierarchy());
  ASSERT_FALSE(game.powerMeterSetPowerObj->activeSelf());
  for (const bool flickDown : {false, true}) {
    SCOPED_TRACE(flickDown ? "flicked down" : "let go high");
    readyToShoot();
    const int strikes = game.strikeCount;
    const float yaw = game.inputToRotTarget.x;
    touch({at(T::PointerDown, sliderPoint(flick, 0.02f))});
    for (int i = 1; i <= 8; ++i) touch({at(T::PointerMove, sliderPoint(flick, 0.1f * float(i)))});
    EXPECT_NEAR(game.strikePowerVal, 0.8f, 1e-3f);
    EXPECT_EQ(game.inputToRotTarget.x, yaw) << "the slider takes the finger from the aim";
    const Vec2 last = sliderPoint(flick, flickDown ? -0.1f : 0.8f);
    if (flickDown) {
      touch({at(T::PointerMove, last)});
      EXPECT_EQ(game.strikeCount, strikes + 1) << "the moment it is back at 0";
      EXPECT_NEAR(strikerSpeed(), kStrikeSpeed * 0.8f, 0.1f);
    }
    touch({at(T::PointerUp, last)});
    EXPECT_EQ(game.strikeCount, strikes + (flickDown ? 1 : 0));
    EXPECT_EQ(sliderAt(flick).value(), 0.0f) << "springs back";
    EXPECT_EQ(game.strikePowerVal, 0.0f);
  }
}

// ---- Set power --------------------------------------------------------------------------

TEST_F(Aiming, TheSetPowerSliderStartsAtTheBreakPowerThenAtTheLaterPower) {
  play();
  struct Case {
    mainScript::CONTROLS scheme;
    int strikeCount;
    float power;
    const char* readOut;
  };
  const Case cases[] = {{mainScript::SET_POWER, 0, 0.95f, "95%"},
                        {mainScript::SET_POWER, 1, 0.55f, "55%"},
                        {mainScript::SET_POWER, 4, 0.55f, "55%"},
                        {mainScript::POWER_FLICK, 0, 0.0f, nullptr},
                        {mainScript::DRAG_CUE, 3, 0.0f, nullptr}};
  ui::Slider& slider = *game.setPowerSliderObj->getComponent<ui::Slider>();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.scheme) << " after " << c.strikeCount);
    slider.setValue(0.2f);
    game.strikeCount = c.strikeCount;
    useScheme(c.scheme);
    EXPECT_FLOAT_EQ(game.strikePowerVal, c.power);
    EXPECT_FLOAT_EQ(game.cueDistance, c.power);
    if (!c.readOut) continue;
    EXPECT_FLOAT_EQ(slider.value(), c.power);
    EXPECT_FLOAT_EQ(game.setPowerFillImgComp->fillAmount, c.power);
    EXPECT_EQ(readOut(), c.readOut);
  }
}

TEST_F(Aiming, TheSetPowerSliderSetsThePowerAndTheStrikeButtonShoots) {
  play();
  useScheme(mainScript::SET_POWER);
  const std::string path = kMeters + "/Parent/SetPower/Slider";
  ASSERT_TRUE(game.powerMeterSetPowerObj->activeSelf());
  ASSERT_FALSE(world.scene.find(kMeters + "/Parent/PowerFlick")->activeSelf());
  const float yaw = game.inputToRotTarget.x;
  touch({at(T::PointerDown, sliderPoint(path, 0.95f))});
  EXPECT_TRUE(readOutShown());
  EXPECT_FALSE(game.camCanRotate);
  for (int i = 1; i <= 4; ++i)
    touch({at(T::PointerMove, sliderPoint(path, 0.95f - 0.1625f * float(i)))});
  EXPECT_NEAR(game.strikePowerVal, 0.30f, 1e-3f);
  EXPECT_EQ(readOut(), game.strikePowerVal >= 0.3f ? "30%" : "29%");
  EXPECT_EQ(game.setPowerFillImgComp->fillAmount, game.strikePowerVal);
  EXPECT_EQ(game.cueDistance, game.strikePowerVal);
  EXPECT_EQ(game.inputToRotTarget.x, yaw) << "the slider takes the finger from the aim";
  touch({at(T::PointerUp, sliderPoint(path, 0.3f))});
  EXPECT_FALSE(readOutShown());
  EXPECT_TRUE(game.camCanRotate);

  const float power = game.strikePowerVal;
  const int strikes = game.strikeCount;
  const Vec2 button = *ui::screenCentreOf(world.scene, kMeters + "/Parent/SetPower/StrikeBtn");
  touch({at(T::PointerDown, button)});
  touch({at(T::PointerUp, button)});
  EXPECT_EQ(game.strikeCount, strikes + 1);
  EXPECT_NEAR(strikerSpeed(), kStrikeSpeed * 1.4f * power, 1e-3f);
}

// ---- Drag cue ---------------------------------------------------------------------------

struct DragCue : Aiming {
  Vec2 cueAt{0.0f};  // where the finger takes the cue

  void SetUp() override {
    play();
    useScheme(mainScript::DRAG_CUE);
    readyToShoot();
  }
  void readyToShoot() {
    Aiming::readyToShoot();
    const Vec3 onStick = game.cueObj->transform().transformPoint({0.0f, 0.0f, -3.6f});
    const Vec3 p = world.scene.mainCamera()->worldToScreenPoint(onStick, world.app.screenSize());
    cueAt = {p.x, p.y};
  }
  // The finger's place for a pull of `share` of full power.
  Vec2 pulled(float share) const {
    return cueAt - Vec2(0.0f, share * game.screenMul * mainScript::dragCueFullPull);
  }
  void pullTo(std::initializer_list<float> shares) {
    for (const float share : shares) touch({at(T::PointerMove, pulled(share))});
  }
};

TEST_F(DragCue, PullingTheCueShowsTheDeepestPullAndShootsOnlyWhenLetGoBelowAThird) {
  struct Case {
    float releasedAt;
    bool shoots;
  };
  for (const Case c : {Case{0.21f, false}, Case{0.19f, true}}) {
    SCOPED_TRACE(c.releasedAt);
    readyToShoot();
    const int strikes = game.strikeCount;
    const float yaw = game.inputToRotTarget.x;
    touch({at(T::PointerDown, cueAt)});
    ASSERT_TRUE(game.settingPowerNow) << "the press took the cue";
    EXPECT_FALSE(game.controlDragDone);
    EXPECT_TRUE(readOutShown());
    pullTo({0.2f, 0.4f, 0.6025f});
    EXPECT_EQ(readOut(), "60%");
    EXPECT_NEAR(game.cueDistance, 0.6025f, 1e-4f);
    pullTo({0.4f, c.releasedAt});
    EXPECT_EQ(readOut(), "60%") << "the deepest pull, not the current one";
    EXPECT_NEAR(game.cueDistance, c.releasedAt, 1e-4f);
    EXPECT_EQ(game.inputToRotTarget.x, yaw) << "taking the cue does not aim";
    const float pushBackStart = game.controlDragShotStartTime;
    EXPECT_GT(pushBackStart, 0.0f);
    touch({at(T::PointerUp, pulled(c.releasedAt))});
    EXPECT_FALSE(readOutShown());
    EXPECT_TRUE(game.controlDragDone);
    EXPECT_EQ(game.strikeCount, strikes + (c.shoots ? 1 : 0));
    if (c.shoots) {
      const float now = float(world.scene.time().timeSinceLevelLoad());
      EXPECT_NEAR(strikerSpeed(), kStrikeSpeed * 0.6025f / (1.0f + (now - pushBackStart)), 1e-2f);
    }
    EXPECT_EQ(game.strikePowerVal, 0.0f);
    EXPECT_EQ(game.cueDistance, 0.0f);
  }
}

// Pushed back to the start in one frame the shot keeps its power; a push back of a second or
// more halves it. The shot comes as the cue reaches the start, before the finger lifts.
TEST_F(DragCue, ThePushBackTimeTakesUpToHalfThePower) {
  struct Case {
    double pausedSeconds;  // after starting the push back
    float share;
  };
  for (const Case c : {Case{0.0, 1.0f}, Case{1.0, 0.5f}, Case{2.0, 0.5f}}) {
    SCOPED_TRACE(c.pausedSeconds);
    readyToShoot();
    const int strikes = game.strikeCount;
    touch({at(T::PointerDown, cueAt)});
    pullTo({0.3f, 0.6f, 0.8f});
    if (c.pausedSeconds > 0) {
      pullTo({0.7f});
      hold(int(std::lround(c.pausedSeconds / kDt)));
    }
    pullTo({0.0f});
    EXPECT_EQ(game.strikeCount, strikes + 1);
    EXPECT_NEAR(strikerSpeed(), kStrikeSpeed * 0.8f * c.share, 1e-2f);
    EXPECT_FALSE(game.settingPowerNow);
    EXPECT_FALSE(readOutShown());
    EXPECT_EQ(readOut(), "0%");
    touch({at(T::PointerUp, cueAt)});
    EXPECT_EQ(game.strikeCount, strikes + 1) << "lifting the finger shoots no second time";
  }
}

TEST_F(DragCue, ASecondFingerCancelsTheDragAndAMissedCueAimsInstead) {
  const int strikes = game.strikeCount;
  touch({at(T::PointerDown, cueAt)});
  pullTo({0.3f, 0.5f});
  touch({at(T::PointerDown, kAimAt, 1)});
  EXPECT_FALSE(game.settingPowerNow);
  EXPECT_TRUE(game.controlDragDone);
  EXPECT_EQ(game.strikePowerVal, 0.0f);
  EXPECT_EQ(game.cueDistance, 0.0f);
  EXPECT_FALSE(readOutShown());
  touch({at(T::PointerUp, pulled(0.1f)), at(T::PointerUp, kAimAt, 1)});
  hold(1);
  EXPECT_EQ(game.strikeCount, strikes);

  const float yaw = game.inputToRotTarget.x;
  drag(kAimAt, {4.0f, 0.0f}, 3);
  EXPECT_FALSE(game.settingPowerNow);
  EXPECT_GT(game.inputToRotTarget.x, yaw);
}

// ---- Hand layouts -----------------------------------------------------------------------

// The controls of the player on turn at the edges of their hand, the power meter slid in.
void expectLayout(const GameWorld& world, HAND_MODE hand) {
  const mainScript& game = *world.game;
  const bool right = hand == Right;
  const float edge = right ? 1.0f : 0.0f;
  const ui::RectTransform& meter = *game.powerMetersParentRectTrans;
  EXPECT_EQ(meter.anchorMin.x, edge);
  EXPECT_EQ(meter.anchorMax.x, edge);
  EXPECT_EQ(meter.pivot.x, 1.0f - edge);
  const float home = game.iPadDevice ? 70.0f : 130.0f;
  EXPECT_EQ(gameState(world.scene).powerMeter.targetPosX, right ? -home : home);
  const ui::RectTransform& side = *game.leftSideBtnsParentRectTrans;
  EXPECT_EQ(side.anchorMin.x, 1.0f - edge);
  EXPECT_EQ(side.anchorMax.x, 1.0f - edge);
  EXPECT_EQ(side.pivot.x, edge);
  EXPECT_EQ(side.anchoredPosition.x, right ? 100.0f : -100.0f);
  const ui::RectTransform& ok = *game.okBtnParentRectTrans;
  EXPECT_EQ(ok.anchorMin.x, edge);
  EXPECT_EQ(ok.anchorMax.x, edge);
  EXPECT_EQ(ok.pivot.x, edge);
  // On screen: the meter's inner edge lies `home` canvas units from the screen edge.
  const Vec2 screen = world.app.screenSize();
  const float scale = screen.y / 480.0f;
  const ui::Rect onScreen = meter.screenRect();
  if (right)
    EXPECT_NEAR(onScreen.min.x, screen.x - home * scale, 1.0f);
  else
    EXPECT_NEAR(onScreen.max().x, home * scale, 1.0f);
  EXPECT_GE(onScreen.min.x, 0.0f);
  EXPECT_LE(onScreen.max().x, screen.x);
}

TEST_F(Aiming, EachHandPutsTheControlsAtItsEdgeOnWideAndFourByThreeScreens) {
  for (const Vec2 screen : {Vec2(1280, 720), Vec2(1024, 768)}) {
    GameWorld w;
    w.app.setScreenSize(screen);
    w.frame();
    mainScript& g = *w.game;
    g.gameMode = mainScript::PRACTICE;
    g.modeType = mainScript::SOLO;
    g.startGame();
    w.frames(5);
    for (const HAND_MODE hand : {Left, Right, Left}) {
      SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " hand " << int(hand));
      g.handMode[0] = hand;
      g.switchControls();
      g.camCanRotate = false;
      g.showPowerMeter(true);
      EXPECT_TRUE(g.camCanRotate);
      w.frames(90);
      expectLayout(w, hand);
      // Out, it slides past its edge, on real time even while the game is paused.
      g.bGamePaused = true;
      w.scene.time().setTimeScale(0.0f);
      g.showPowerMeter(false);
      w.frames(90);
      const ui::Rect away = g.powerMetersParentRectTrans->screenRect();
      EXPECT_TRUE(hand == Right ? away.min.x >= screen.x : away.max().x <= 0.0f);
      g.bGamePaused = false;
      w.scene.time().setTimeScale(1.0f);
    }
  }
}

// Player 1 strikes on the left with the slider, player 2 on the right with the cue: every
// pass of the turn lays the controls out for the player who takes it.
TEST_F(Aiming, InATwoPlayerMatchTheControlsFollowTheTurn) {
  game.handMode = {Left, Right};
  game.controlMode = {mainScript::SET_POWER, mainScript::DRAG_CUE};
  play(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  const std::string strikeBtn = kMeters + "/Parent/SetPower/StrikeBtn";
  // Everything is stopped by hand once the shot has begun: the board's damping is not ours.
  auto passTheTurn = [&](TURN to) {
    world.frames(3);
    game.thisRigidbody->setVelocity(Vec3(0.0f));
    for (engine::Rigidbody* piece : game.ballsRigidbodyArray) piece->setVelocity(Vec3(0.0f));
    ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).currentTurn == to; }, 10.0));
    world.frames(120);  // the camera turns round, the meter slides in
  };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
    expectLayout(world, Left);
    EXPECT_TRUE(game.powerMeterSetPowerObj->activeInHierarchy());
    // A zero-power strike from the slider at 0: it counts, pockets nothing, passes the turn.
    game.setPowerSliderObj->getComponent<ui::Slider>()->setValue(0.0f);
    const int strikes = game.strikeCount;
    const Vec2 button = *ui::screenCentreOf(world.scene, strikeBtn);
    touch({at(T::PointerDown, button)});
    touch({at(T::PointerUp, button)});
    EXPECT_EQ(game.strikeCount, strikes + 1);
    passTheTurn(PLAYER_2);

    expectLayout(world, Right);
    EXPECT_FALSE(game.powerMeterSetPowerObj->activeSelf());
    EXPECT_FALSE(world.scene.find(strikeBtn)->activeInHierarchy())
        << "no strike button for the cue";
    const Vec3 onStick = game.cueObj->transform().transformPoint({0.0f, 0.0f, -3.6f});
    const Vec3 p = world.scene.mainCamera()->worldToScreenPoint(onStick, world.app.screenSize());
    const Vec2 cue(p.x, p.y);
    touch({at(T::PointerDown, cue)});
    ASSERT_TRUE(game.settingPowerNow);
    touch({at(T::PointerMove, cue - Vec2(0, 4))});
    touch({at(T::PointerMove, cue)});
    touch({at(T::PointerUp, cue)});
    EXPECT_EQ(game.strikeCount, strikes + 2);
    passTheTurn(PLAYER_1);
  }
}

// ---- The cue ----------------------------------------------------------------------------

// Aimed straight up the board from player 1's spot, the aim line enters the board's box at
// its near face; the cue is held there, 1 to the side while aiming and 4 when put away.
TEST_F(Aiming, TheCueIsPutAwayBesideTheBoardAndTakenUpBehindTheStriker) {
  game.selectedCue[0] = 3;
  play();
  engine::GameObject& own = *game.cuesObjArray[3];
  const engine::Transform& moving = game.cueSetPosObj->transform();
  const engine::Transform& holding = game.cueSetPosHoldingParent->transform();
  const float nearFace = -scene::sizes::kOuterHalfSize;
  for (const bool takeUp : {false, true, false}) {
    SCOPED_TRACE(takeUp ? "take up" : "put away");
    const Vec3 before = moving.position();
    game.toggleSelectedCue(takeUp);
    expectVec(holding.position(), {takeUp ? 1.0f : 4.0f, 3.6f, nearFace}, 1e-3f);
    expectVec(holding.forward(), glm::normalize(kStrikerSpot - holding.position()), 1e-3f);
    for (int d = 0; d < 6; ++d) EXPECT_EQ(game.cuesObjArray[size_t(d)]->activeSelf(), d == 3) << d;
    if (takeUp) {
      // From the holding place, moved with it to where this aim enters the board's box.
      EXPECT_EQ(moving.parent(), &game.cueGroupObj->transform());
      expectVec(moving.position(), holding.transformPoint({0, 0, 6}), 1e-2f);
      EXPECT_EQ(game.cueObj->transform().localEulerAngles().x, 0.0f) << "starts untilted";
    } else {
      EXPECT_EQ(moving.parent(), &game.cueSetPosHoldingRotator->transform());
      expectVec(moving.position(), before, 1e-3f);
    }
    world.frames(180);
    expectVec(moving.localPosition(), takeUp ? Vec3(0.0f) : Vec3(0, 0, 6), 1e-2f);
    expectVec(engine::forwardOf(moving.localRotation()), engine::kForward, 1e-2f);
    expectVec(engine::upOf(moving.localRotation()), engine::kUp, 1e-2f);
    EXPECT_EQ(own.activeSelf(), takeUp) << "shown while aiming, hidden once held";
  }
}

// A design index from an old or damaged settings store shows no stick instead of failing.
TEST_F(Aiming, ACueDesignOutsideTheSixShowsNone) {
  play();
  for (const int design : {-1, 6, 40}) {
    game.selectedCue[0] = design;
    game.toggleSelectedCue(false);
    world.frames(120);
    game.toggleSelectedCue(true);
    for (const engine::GameObject* stick : game.cuesObjArray) EXPECT_FALSE(stick->activeSelf());
  }
}

// The cue lifts to pass 0.44 over what lies behind the striker, is drawn back by the power and
// follows the aim; during the computer's turn the aim node is left to the computer.
TEST_F(Aiming, TheCueLiftsOverWhatIsBehindAndIsDrawnBackByThePower) {
  play();
  struct Case {
    const char* what;
    bool coinBehind;
    float lift;
  };
  // A coin 2 behind shows its surface 1.5 behind the striker; the rail face is 4.4 behind.
  const Case cases[] = {{"the rail", false, glm::degrees(std::atan(0.44f / 4.4f))},
                        {"a coin", true, glm::degrees(std::atan(0.44f / 1.5f))}};
  engine::GameObject& coin = *game.ballsArray[0];
  const Vec3 coinHome = coin.transform().position();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    coin.transform().setPosition(c.coinBehind ? kStrikerSpot - Vec3(0, 0, 2) : coinHome);
    world.frames(90);
    EXPECT_NEAR(game.cueRotTargetY, c.lift, 0.05f);
    EXPECT_NEAR(game.cueRotValueY, c.lift, 0.05f);
    EXPECT_NEAR(game.cueObj->transform().localEulerAngles().x, c.lift, 0.05f);
  }
  coin.transform().setPosition(coinHome);

  for (const float power : {0.0f, 0.5f, 1.0f}) {
    game.cueDistance = power;
    world.frame();
    EXPECT_NEAR(game.cueGroupObj->transform().localPosition().z, -(power * 3.5f + 0.6f), 1e-5f);
  }
  drag(kAimAt, {6.0f, 0.0f}, 10);
  hold(30);
  EXPECT_GT(game.inputToRotValue.x, 1.0f);
  EXPECT_EQ(game.cueRotValueX, game.inputToRotValue.x);
  EXPECT_NEAR(game.cueParentObj->transform().eulerAngles().y, game.inputToRotValue.x, 1e-3f);

  game.aiPlaying = true;
  game.cueParentObj->transform().setEulerAngles({0.0f, 200.0f, 0.0f});
  drag(kAimAt + Vec2(0, -50), {6.0f, 0.0f}, 5);
  EXPECT_NEAR(game.cueParentObj->transform().eulerAngles().y, 200.0f, 1e-3f);
}

// ---- The automation's gestures ------------------------------------------------------------

struct ScriptedFinger : Aiming {
  // Plays the gestures as a script does, frame by frame; the striker's speed when it is struck.
  float play(const automation::Planned& plan) {
    EXPECT_EQ(plan.error, "");
    const int strikes = game.strikeCount;
    float struck = -1.0f;
    engine::InputQueue queue;
    for (const automation::Gesture& g : plan.gestures) {
      automation::GesturePlayer player(g);
      bool lifted = false;
      for (int frame = 0; !lifted && frame < 2000; ++frame) {
        lifted = player.step(world.scene.time().unscaledTime(), queue);
        touch(queue.takeFrame(kDt).events);
        if (struck < 0 && game.strikeCount > strikes) struck = strikerSpeed();
      }
    }
    hold(2);
    EXPECT_EQ(game.strikeCount, strikes + (struck >= 0 ? 1 : 0)) << "one shot at most";
    return struck;
  }
};

TEST_F(ScriptedFinger, AShotOfAPowerPlaysEachSchemeAsAFingerWould) {
  Aiming::play();
  struct Case {
    mainScript::CONTROLS scheme;
    float power;
    float speed;
  };
  const Case cases[] = {{mainScript::SET_POWER, 0.5f, kStrikeSpeed * 1.4f * 0.5f},
                        {mainScript::POWER_FLICK, 0.5f, kStrikeSpeed * 0.5f},
                        {mainScript::POWER_FLICK, 0.9f, kStrikeSpeed * 0.9f},
                        {mainScript::DRAG_CUE, 0.5f, kStrikeSpeed * 0.5f},
                        {mainScript::DRAG_CUE, 1.0f, kStrikeSpeed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.scheme) << " at " << c.power);
    useScheme(c.scheme);
    readyToShoot();
    EXPECT_NEAR(play(automation::shootWith(world.scene, c.power)), c.speed, 0.5f);
  }
}

TEST_F(ScriptedFinger, AnAimTurnsByItsDegrees) {
  Aiming::play();
  for (const float degrees : {10.0f, -25.0f, 3.0f}) {
    SCOPED_TRACE(degrees);
    const float before = game.inputToRotTarget.x;
    play(automation::aimBy(world.scene, degrees));
    EXPECT_NEAR(game.inputToRotTarget.x - before, degrees, 0.1f);
    EXPECT_FALSE(game.camEasingActive) << "a slow drag leaves no fling";
  }
}

// An out-and-back stroke is seen at its far end, back at its start, then lifts there.
TEST(ScriptedGesture, AnOutAndBackStrokeReturnsBeforeItLifts) {
  automation::Gesture stroke = automation::dragBetween({0, 0}, {0, -80}, 0.25);
  stroke.backSeconds = 0.0;
  automation::GesturePlayer player(stroke);
  engine::InputQueue queue;
  std::vector<engine::InputFrame> frames;
  double now = 0.0;
  for (bool lifted = false; !lifted && frames.size() < 20; now += 0.125) {
    lifted = player.step(now, queue);
    frames.push_back(queue.takeFrame(0.125));
  }
  ASSERT_EQ(frames.size(), 5u) << "down, half way, the far end, back, lift";
  auto only = [&](size_t i) {
    EXPECT_EQ(frames[i].events.size(), 1u) << i;
    return frames[i].events.front();
  };
  EXPECT_EQ(only(0).type, T::PointerDown);
  EXPECT_EQ(only(2).position, Vec2(0, -80));
  EXPECT_EQ(only(3).type, T::PointerMove);
  EXPECT_EQ(only(3).position, Vec2(0, 0));
  EXPECT_EQ(only(4).type, T::PointerUp);
  EXPECT_EQ(only(4).position, Vec2(0, 0));
}

}  // namespace
