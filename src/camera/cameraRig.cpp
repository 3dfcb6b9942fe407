// The camera rigs: the swaying menu rig, the in-game rig on the striker, view switches that
// glide instead of snapping, and the projection blend.
#include <algorithm>
#include <cmath>

#include "game/mainScript.h"
#include "platform/sequence.h"

using engine::Mat4;
using engine::Transform;
using engine::Vec3;

namespace {

constexpr float kSwayDelay = 1.5f;  // seconds after scene load before the menu rig sways
constexpr float kSwaySpeed = 0.18f;
constexpr float kProjectionBlendSeconds = 5.0f;

float frameTime(const mainScript& game) { return game.scene().time().deltaTime(); }

engine::Camera* viewCamera(const mainScript& game) {
  return game.cameraObjTransform->gameObject().getComponent<engine::Camera>();
}

// The camera's actual parent, not the mode variable, decides which motion runs in updateCameraRig.
bool hangsUnder(const mainScript& game, const engine::GameObject* rig) {
  return game.cameraObjTransform->parent() == &rig->transform();
}

// Local zero is the rig itself, so the camera glides from wherever the switch left it onto the
// rig.
void flyIntoMenuRig(mainScript& game) {
  Transform& camera = *game.cameraObjTransform;
  camera.setLocalPosition(engine::smoothDamp(camera.localPosition(), Vec3(0.0f),
                                             game.camLocalPosVel, 0.8f, frameTime(game)));
  game.setCameraLocalRotSmooth(0.4f);
}

void swayMenuRig(mainScript& game) {
  // cameraAnimSpeed is the phase in radians, not a speed. s swings within 1.3 either way; h equals
  // 0.845 * sin(2 * phase), so it swings twice as fast and traces a figure of eight against s.
  const float s = 1.3f * std::sin(game.cameraAnimSpeed);
  const float h = s * 1.3f * std::cos(game.cameraAnimSpeed);
  Transform& rig = game.cameraMainMenuParent->transform();
  rig.setEulerAngles({32.0f + s, 317.0f + h, h});
  rig.setPosition({35.0f + s, 26.0f, 1.8f * h - 23.0f});
  // At 0.18 radians a second, one full sway takes about 35 seconds.
  game.cameraAnimSpeed += frameTime(game) * kSwaySpeed;
}

void followInGame(mainScript& game) {
  const float dt = frameTime(game);
  Transform& camera = *game.cameraObjTransform;
  // A NaN let in here would stay: the smoothed position and its velocity feed into the next frame.
  if (!std::isnan(game.camDistance) && !std::isnan(game.camParentRotValueY)) {
    // Further back the steeper the tilt: 29.7 behind the rig at tilt 50 and distance 15.
    const Vec3 back(0.0f, 3.5f, -game.camParentRotValueY / 3.4f - game.camDistance);
    camera.setLocalPosition(
        engine::smoothDamp(camera.localPosition(), back, game.camLocalPosVel, 0.3f, dt));
  }
  game.setCameraLocalRotSmooth(0.3f);
  Transform& rig = game.cameraInGameParent->transform();
  rig.setPosition(
      engine::smoothDamp(rig.position(), game.inGameRigTarget(), game.camParentPosVel, 0.3f, dt));
}

}  // namespace

// Any mode other than MAIN_MENU hangs the camera on the in-game rig.
void mainScript::cameraSwitchMode(CAMERA_MODE mode) {
  engine::GameObject* rig = mode == MAIN_MENU ? cameraMainMenuParent : cameraInGameParent;
  // Keeping the world pose lets the per-frame motion fly the camera into the new view.
  cameraObjTransform->setParent(&rig->transform(), true);
  BlendToMatrix(perspective, kProjectionBlendSeconds);
  scene().renderSettings().ambient.equator = Vec3(camNormalAmbientColor);
}

void mainScript::resetCueAndCamDirection() {
  // Detached first, so that turning the rig below does not drag the camera along; cameraSwitchMode
  // hangs it back at the end and it glides from its old pose.
  cameraObjTransform->setParent(nullptr, true);
  Transform& aim = cueParentObj->transform();
  // Player 1 looks along +z and player 2 along -z, each across the table from their own side.
  const float across = gameState(scene()).currentTurn == PLAYER_1 ? 5.0f : -5.0f;
  aim.lookAt(aim.position() + Vec3(0.0f, 0.0f, across));
  const float yaw = aim.eulerAngles().y;
  // Target and current value are set together, so no leftover drag turns the aim away again.
  inputToRotTarget.x = inputToRotValue.x = yaw;

  Transform& cue = cueObj->transform();
  const Vec3 cueAngles = cue.localEulerAngles();
  cue.setLocalEulerAngles({cueRotValueY, cueAngles.y, cueAngles.z});
  // The cue group sits behind the aim point: 0.5 at cueDistance 0, 4.0 at cueDistance 1.
  cueGroupObj->transform().setLocalPosition({0.0f, 0.0f, -(cueDistance * 3.5f + 0.5f)});
  cueRotValueX = yaw;
  aim.setEulerAngles({0.0f, yaw, 0.0f});

  // The rig takes the new yaw at once but keeps its current tilt; the visible glide comes from the
  // camera's own smoothing.
  camParentRotation = engine::quatFromEuler({camParentRotValueY, yaw, 0.0f});
  cameraInGameParent->transform().setRotation(camParentRotation);
  cameraMode = cameraPrevMode;
  cameraSwitchMode(cameraMode);
}

void mainScript::updateCameraRigRotation() {
  // Stored back, so dragging past a limit builds up no reserve to undo first.
  inputToRotValue.y = std::clamp(inputToRotValue.y, CAMERA_Y_MIN, CAMERA_Y_MAX);
  // Just the tilt is smoothed here; the yaw below is taken straight from the input value.
  camParentRotValueY = engine::smoothDampAngle(camParentRotValueY, inputToRotValue.y,
                                               camParentRotVelY, 0.2f, frameTime(*this));
  camParentRotation = engine::quatFromEuler({camParentRotValueY, inputToRotValue.x, 0.0f});
  cameraInGameParent->transform().setRotation(camParentRotation);
  Transform& freeView = cameraFreeViewParent->transform();
  freeView.setRotation(camParentRotation);
  Vec3 freeViewPos = freeView.position();
  // The free view slides along z as the yaw turns: -20 at yaw 0, 0 at 90, 20 at 180, then back to
  // 0 at 270, without a jump at the full turn.
  freeViewPos.z = (engine::pingPong(inputToRotValue.x, 180.0f) - 90.0f) / 4.5f;
  freeView.setPosition(freeViewPos);
}

// Under neither of the two rigs, the camera is left where it is.
void mainScript::updateCameraRig() {
  if (hangsUnder(*this, cameraMainMenuParent)) {
    flyIntoMenuRig(*this);
    if (scene().time().timeSinceLevelLoad() > kSwayDelay) swayMenuRig(*this);
  } else if (hangsUnder(*this, cameraInGameParent)) {
    followInGame(*this);
  }
}

// Over player 1's baseline while the computer plays, so its aim does not swing the view; on the
// strike point until the shot is over; then on the striker.
Vec3 mainScript::inGameRigTarget() const {
  if (aiPlaying) return CUEBALL_START_POS;
  // Holding the strike point keeps the view from chasing a moving or pocketed striker.
  if (!gameState(scene()).ballIsStanding || cueBallPotted) return cueBallPosOnHit;
  return thisTransform->position();
}

// Both rigs share camLocalRotVel, so the turning speed carries over a switch; timeVal is the
// smoothing time, and a smaller one settles sooner.
void mainScript::setCameraLocalRotSmooth(float timeVal) {
  Transform& camera = *cameraObjTransform;
  camera.setLocalEulerAngles(
      engine::settleEuler(camera.localEulerAngles(), camLocalRotVel, timeVal, frameTime(*this)));
}

void mainScript::BlendToMatrix(const Mat4& targetMatrix, float duration) {
  // Two blends would write the same matrix in turn, so the running one stops first. The new one
  // starts from the matrix as it stands, which keeps an interrupted blend from jumping.
  stopSequence(projectionBlend);
  const Mat4 from = viewCamera(*this)->projectionMatrix();
  projectionBlend = startSequence(LerpFromTo(from, targetMatrix, duration));
}

// The matrices are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
engine::Sequence mainScript::LerpFromTo(Mat4 src, Mat4 dest, float duration) {
  engine::Camera* camera = viewCamera(*this);
  const double startTime = scene().time().time();
  // Elapsed time is measured from the start rather than summed: 2.5 seconds into a blend of 5
  // gives the factor 0.5. A duration of 0 skips the loop.
  for (float e = 0.0f; e < duration; e = float(scene().time().time() - startTime)) {
    camera->setProjectionMatrix(MatrixLerp(src, dest, e / duration));
    co_await engine::NextFrame{};
  }
  // The loop ends before the factor reaches 1, so the exact target is set here.
  camera->setProjectionMatrix(dest);
}

Mat4 mainScript::MatrixLerp(const Mat4& from, const Mat4& to, float time) {
  return engine::lerpMatrix(from, to, std::clamp(time, 0.0f, 1.0f));
}
