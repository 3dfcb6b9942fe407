// The camera rigs: the menu fly-in and sway, the in-game rig's tilt, follow and view reset, and
// the projection blend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/camera.h"
#include "scene/sceneNames.h"
#include "support/gameWorld.h"
#include "support/vectors.h"

using testing_support::expectVec;

namespace {

using engine::Mat4;
using engine::Vec3;
using testing_support::GameWorld;

constexpr double kDt = 1.0 / 60.0;

float largestDifference(const Mat4& a, const Mat4& b) {
  float d = 0.0f;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) d = std::max(d, std::abs(a[c][r] - b[c][r]));
  return d;
}

// The outer corners of the board's frame.
std::vector<Vec3> boardCorners() {
  const float edge = scene::sizes::kOuterHalfSize, y = scene::sizes::kSurfaceY;
  return {{-edge, y, -edge}, {edge, y, -edge}, {-edge, y, edge}, {edge, y, edge}};
}

void expectAllOnScreen(const engine::Camera& lens, const std::vector<Vec3>& points,
                       engine::Vec2 screen) {
  for (const Vec3& point : points) {
    const Vec3 p = lens.worldToScreenPoint(point, screen);
    EXPECT_TRUE(p.x > 0 && p.x < screen.x && p.y > 0 && p.y < screen.y && p.z > 0)
        << point.x << ", " << point.z << " shows at " << p.x << ", " << p.y;
  }
}

struct CameraRig : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;
  engine::Transform &camera = sceneStarted(), &inGameRig = game.cameraInGameParent->transform();

  // The controller finds its camera and rigs at scene start, in the first frame.
  engine::Transform& sceneStarted() {
    world.frame(kDt);
    return *game.cameraObjTransform;
  }

  double now() { return world.scene.time().time(); }
  engine::Camera& lens() const { return *camera.gameObject().getComponent<engine::Camera>(); }
  // The aim section turns the rig every in-game frame; outside a match the test does it.
  void framesTurningTheRig(double seconds) {
    for (double t = 0; t < seconds; t += kDt) {
      world.frame(kDt);
      game.updateCameraRigRotation();
    }
  }
  void putStrikerOnBaselineOf(TURN turn) {
    const Vec3 spot = turn == PLAYER_1
                          ? mainScript::CUEBALL_START_POS
                          : Vec3(0.0f, scene::sizes::kPieceY, scene::sizes::kBaselineZ);
    game.thisTransform->setPosition(spot);
    game.cueParentObj->transform().setPosition(spot);
  }
};

TEST_F(CameraRig, MenuCameraFliesInFromItsStartAndTheRigSwaysOnlyAfterOneAndAHalfSeconds) {
  EXPECT_EQ(camera.parent(), &game.cameraMainMenuParent->transform());
  // After one frame the camera has barely left its start at (-30, 16.5, 23).
  EXPECT_LT(glm::distance(camera.position(), Vec3(-30.0f, 16.5f, 23.0f)), 2.0f);

  engine::Transform& rig = game.cameraMainMenuParent->transform();
  while (world.scene.time().timeSinceLevelLoad() + kDt <= 1.5) {
    world.frame(kDt);
    expectVec(rig.position(), {35.0f, 26.0f, -23.0f});
    expectVec(rig.eulerAngles(), {32.0f, 317.0f, 0.0f});
    ASSERT_EQ(game.cameraAnimSpeed, 0.0f);
  }
  world.frames(int(4.0 / kDt), kDt);
  // The sway uses the phase from before this frame's step.
  const float a = game.cameraAnimSpeed - float(kDt) * 0.18f;
  EXPECT_NEAR(game.cameraAnimSpeed, 0.18f * float(now() - 1.5), 0.01f);
  const float s = 1.3f * std::sin(a), h = s * 1.3f * std::cos(a);
  EXPECT_GT(s, 0.5f);  // far enough into the sway to tell it from the rest pose
  expectVec(rig.position(), {35.0f + s, 26.0f, 1.8f * h - 23.0f});
  expectVec(rig.eulerAngles(), {32.0f + s, 317.0f + h, h}, 0.01f);
  // Five and a half seconds of 0.8 s easing: the camera sits on the rig.
  expectVec(camera.localPosition(), Vec3(0.0f), 0.01f);
  EXPECT_GT(glm::dot(camera.forward(), rig.forward()), 0.9999f);
}

TEST_F(CameraRig, TiltIsClampedAndStoredBackSoDraggingFurtherBuildsNoReserve) {
  game.cameraSwitchMode(mainScript::NORMAL);
  struct Case {
    float tiltInput, yaw, tilt;
  } cases[] = {{90.0f, 0.0f, 70.0f},
               {20.0f, 30.0f, 35.0f},
               {50.0f, 200.0f, 50.0f},
               {70.0f, -90.0f, 70.0f},
               {34.99f, 45.0f, 35.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tiltInput);
    game.inputToRotValue = {c.yaw, c.tiltInput};
    framesTurningTheRig(2.0);
    EXPECT_FLOAT_EQ(game.inputToRotValue.y, c.tilt);
    EXPECT_NEAR(game.camParentRotValueY, c.tilt, 0.01f);
    const engine::Quat expected = engine::quatFromEuler({c.tilt, c.yaw, 0.0f});
    EXPECT_GT(std::abs(glm::dot(inGameRig.rotation(), expected)), 0.99999f);
    engine::Transform& freeView = game.cameraFreeViewParent->transform();
    EXPECT_GT(std::abs(glm::dot(freeView.rotation(), expected)), 0.99999f);
    EXPECT_NEAR(freeView.position().z, (engine::pingPong(c.yaw, 180.0f) - 90.0f) / 4.5f, 1e-4f);
  }
  game.inputToRotValue.y = 95.0f;
  game.updateCameraRigRotation();
  game.inputToRotValue.y -= 5.0f;  // the next drag down acts at once
  game.updateCameraRigRotation();
  EXPECT_FLOAT_EQ(game.inputToRotValue.y, 65.0f);
}

TEST_F(CameraRig, InGameRigHeadsForTheBaselineTheStrikePointOrTheStriker) {
  game.cameraSwitchMode(mainScript::NORMAL);
  game.cueBallPosOnHit = {-6.0f, 3.6f, 2.0f};
  game.thisTransform->setPosition({5.0f, 3.6f, -9.5f});
  enum Target { Baseline, StrikePoint, Striker };
  struct Case {
    const char* what;
    bool aiPlaying, standing, strikerPocketed;
    Target target;
  } cases[] = {
      {"computer's turn", true, true, false, Baseline},
      {"computer's shot rolling", true, false, false, Baseline},
      {"pieces moving", false, false, false, StrikePoint},
      {"striker pocketed", false, true, true, StrikePoint},
      {"at rest", false, true, false, Striker},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.aiPlaying = c.aiPlaying;
    gameState(world.scene).ballIsStanding = c.standing;
    game.cueBallPotted = c.strikerPocketed;
    world.frames(int(3.0 / kDt), kDt);
    const Vec3 target = c.target == Baseline      ? mainScript::CUEBALL_START_POS
                        : c.target == StrikePoint ? game.cueBallPosOnHit
                                                  : game.thisTransform->position();
    expectVec(inGameRig.position(), target, 0.01f);
  }
}

TEST_F(CameraRig, CameraSettlesAboveAndBehindTheRigByTiltAndDistance) {
  game.cameraSwitchMode(mainScript::NORMAL);
  struct Case {
    float tilt, distance;
  } cases[] = {{50.0f, 15.0f}, {35.0f, 10.0f}, {70.0f, 35.0f}};
  for (const Case& c : cases) {
    game.inputToRotValue.y = c.tilt;
    game.camDistance = c.distance;
    framesTurningTheRig(3.0);
    expectVec(camera.localPosition(), {0.0f, 3.5f, -c.tilt / 3.4f - c.distance}, 0.01f);
    EXPECT_GT(std::abs(glm::dot(camera.rotation(), inGameRig.rotation())), 0.99999f);
  }
}

// The strike point stays in view while the pieces roll; the view then follows the striker.
TEST_F(CameraRig, RigStaysAtTheStrikePointWhilePiecesMoveThenGlidesToTheStriker) {
  game.gameMode = mainScript::PRACTICE;
  game.modeType = mainScript::SOLO;
  game.startGame();
  ASSERT_TRUE(
      world.runUntil([&] { return game.tossDone && gameState(world.scene).ballIsStanding; }, 15));
  world.frames(int(2.0 / kDt), kDt);
  ASSERT_EQ(camera.parent(), &inGameRig);

  // A shot: the striker leaves its spot and the rack is knocked apart.
  game.cueBallPosOnHit = game.thisTransform->position();
  expectVec(inGameRig.position(), game.cueBallPosOnHit, 0.01f);
  gameState(world.scene).ballIsStanding = false;
  game.thisTransform->setPosition({-7.0f, 3.6f, -9.5f});
  game.ballsRigidbodyArray[18]->setVelocity({0.0f, 0.0f, 25.0f});
  for (int f = 0; f < int(1.5 / kDt); ++f) {
    world.frame(kDt);
    ASSERT_FALSE(gameState(world.scene).ballIsStanding);
    expectVec(inGameRig.position(), game.cueBallPosOnHit, 1e-3f);
  }
  // The shot dies out; the rest detection ends it.
  for (engine::Rigidbody* piece : game.ballsRigidbodyArray) piece->setVelocity(Vec3(0.0f));
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 1.0));

  // A glide, not a jump: the first frames cover only part of the way.
  const Vec3 striker = game.thisTransform->position();
  const float way = glm::distance(striker, game.cueBallPosOnHit);
  ASSERT_GT(way, 3.0f);
  world.frame(kDt);
  EXPECT_GT(glm::distance(inGameRig.position(), striker), 0.5f * way);
  world.frames(int(2.0 / kDt), kDt);
  expectVec(inGameRig.position(), game.thisTransform->position(), 0.01f);
}

// In a two-player match each new turn looks straight across the board from the player's
// baseline; the whole board stays in the picture at tilt 50 and distance 15.
TEST_F(CameraRig, ViewResetFacesAcrossTheBoardFromTheNewPlayersBaseline) {
  game.gameMode = mainScript::CLASSIC;
  game.modeType = mainScript::TWO_PLAYER;
  game.startGame();
  ASSERT_TRUE(
      world.runUntil([&] { return game.tossDone && gameState(world.scene).ballIsStanding; }, 15));
  const engine::Vec2 screen = world.app.screenSize();

  struct Case {
    TURN turn;
    float yaw, side;
  } cases[] = {{PLAYER_2, 180.0f, 1.0f}, {PLAYER_1, 0.0f, -1.0f}, {PLAYER_2, 180.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    gameState(world.scene).currentTurn = c.turn;
    putStrikerOnBaselineOf(c.turn);
    const Vec3 before = camera.position();
    game.resetCueAndCamDirection();
    expectVec(camera.position(), before);  // no snap: the camera flies over
    EXPECT_EQ(camera.parent(), &inGameRig);
    EXPECT_NEAR(engine::deltaAngle(game.cueParentObj->transform().eulerAngles().y, c.yaw), 0.0f,
                1e-3f);
    EXPECT_NEAR(engine::deltaAngle(game.inputToRotValue.x, c.yaw), 0.0f, 1e-3f);
    EXPECT_EQ(game.inputToRotTarget.x, game.inputToRotValue.x);
    EXPECT_EQ(game.cueRotValueX, game.inputToRotValue.x);

    game.inputToRotValue.y = 50.0f;
    game.camDistance = 15.0f;
    framesTurningTheRig(3.0);
    EXPECT_NEAR(camera.position().x, 0.0f, 0.01f);
    EXPECT_GT(camera.position().z * c.side, scene::sizes::kBaselineZ + 10.0f);
    EXPECT_LT(camera.forward().z * c.side, -0.5f);
    expectAllOnScreen(lens(), boardCorners(), screen);
  }
}

TEST_F(CameraRig, ProjectionBlendRunsFiveSecondsAndARestartBeginsWhereItStands) {
  const Mat4 wide = glm::perspectiveLH_NO(glm::radians(70.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
  lens().setProjectionMatrix(wide);
  game.cameraSwitchMode(mainScript::NORMAL);
  EXPECT_NEAR(world.scene.renderSettings().ambient.equator.y, 0.654902f, 1e-6f);
  const double start = now();
  while (now() - start < 6.0) {
    world.frame(kDt);
    const float e = float(now() - start);
    const Mat4 expected =
        e < 5.0f ? mainScript::MatrixLerp(wide, game.perspective, e / 5.0f) : game.perspective;
    ASSERT_LT(largestDifference(lens().projectionMatrix(), expected), 1e-4f) << e;
  }
  EXPECT_EQ(largestDifference(lens().projectionMatrix(), game.perspective), 0.0f);

  // A new blend halfway through another starts from the projection of that moment.
  game.BlendToMatrix(wide, 5.0f);
  world.frames(int(2.5 / kDt), kDt);
  const Mat4 halfway = lens().projectionMatrix();
  EXPECT_GT(largestDifference(halfway, wide), 0.05f);
  game.BlendToMatrix(game.perspective, 1.0f);
  EXPECT_EQ(largestDifference(lens().projectionMatrix(), halfway), 0.0f);
  world.frames(int(1.1 / kDt), kDt);
  EXPECT_EQ(largestDifference(lens().projectionMatrix(), game.perspective), 0.0f);
}

// Pausing stops game time and the frame tick before the camera: nothing moves until play resumes.
TEST_F(CameraRig, PauseHoldsTheCameraAndItsProjectionBlend) {
  lens().setProjectionMatrix(glm::perspectiveLH_NO(glm::radians(70.0f), 1.5f, 0.3f, 1000.0f));
  game.cameraSwitchMode(mainScript::NORMAL);
  world.frames(int(0.5 / kDt), kDt);
  const Vec3 pose = camera.position();
  const Mat4 projection = lens().projectionMatrix();
  game.bGamePaused = true;
  world.scene.time().setTimeScale(0.0f);
  world.frames(int(2.0 / kDt), kDt);
  EXPECT_EQ(camera.position(), pose);
  EXPECT_EQ(largestDifference(lens().projectionMatrix(), projection), 0.0f);

  game.bGamePaused = false;
  world.scene.time().setTimeScale(1.0f);
  world.frame(kDt);
  EXPECT_GT(glm::distance(camera.position(), pose), 0.01f);
  EXPECT_GT(largestDifference(lens().projectionMatrix(), projection), 0.0f);
}

// The authored lens from the in-game rig at tilt 50 and distance 15, on wide and narrow screens.
TEST(CameraLens, ShowsTheWholeBoardFromPlayerOnesBaselineOnEveryScreenShape) {
  const engine::Vec2 screens[] = {{1280, 720}, {1024, 768}, {2340, 1080}, {2048, 1536}};
  for (const engine::Vec2& screen : screens) {
    SCOPED_TRACE(screen.x);
    testing_support::HeadlessWorld world;
    world.app.setScreenSize(screen);
    startup::buildGame(world.scene, testing_support::sharedContent());
    const engine::Camera& lens = *world.scene.mainCamera();
    EXPECT_FLOAT_EQ(lens.aspect, screen.x / screen.y);
    EXPECT_GE(lens.fieldOfView, 40.0f);
    expectAllOnScreen(lens, boardCorners(), screen);
  }
}

TEST(CameraMatrixLerp, InterpolatesEveryElementWithTheFractionClamped) {
  Mat4 from(0.0f), to(0.0f);
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      from[c][r] = float(c * 4 + r);
      to[c][r] = float(-2 * (c * 4 + r) + 10);
    }
  struct Case {
    float t, f;
  } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {3.0f, 1.0f}};
  for (const Case& k : cases) {
    const Mat4 m = mainScript::MatrixLerp(from, to, k.t);
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        EXPECT_FLOAT_EQ(m[c][r], from[c][r] + (to[c][r] - from[c][r]) * k.f) << k.t;
  }
}

}  // namespace
