#include "game/mainScript.h"
#include "scene/sceneNames.h"

using engine::Vec3;

namespace {

constexpr float kAimSmoothTime = 0.05f;
constexpr float kTiltOverTurn = 4.0f;  // a drag this much more vertical than horizontal tilts
constexpr float kLiftCastRadius = 0.11f;
constexpr float kCastLength = 100.0f;
constexpr float kCueClearance = 0.44f;  // the cue passes this high over what lies behind
constexpr float kCueLiftSmoothTime = 0.07f;
constexpr float kCueDrawBack = 3.5f, kCueGap = 0.6f;
constexpr float kHoldingSideTakeUp = 1.0f, kHoldingSidePutAway = 4.0f;
constexpr float kHoldingMaxDistance = 32.0f;
const Vec3 kBoardCentre{0.0f, 3.6f, 0.0f};
const Vec3 kHeldCuePlace{0.0f, 0.0f, 6.0f};

}  // namespace

// The aim follows the finger; the cue lifts over what lies behind the striker and is drawn
// back by the power being set.
void mainScript::updateAim() {
  const float dt = scene().time().deltaTime();
  if (tossDone) {
    inputToRotTarget.x += inputValues.x;
    inputToRotValue.x = engine::smoothDampAngle(inputToRotValue.x, inputToRotTarget.x,
                                                inputToRotVel.x, kAimSmoothTime, dt);
    if (std::abs(inputValues.y) > kTiltOverTurn * std::abs(inputValues.x))
      inputToRotValue.y -= inputValues.y;
  }
  engine::Transform& aim = cueParentObj->transform();
  if (gameState(scene()).ballIsStanding) liftCueOverWhatIsBehind(aim);
  engine::Transform& cue = cueObj->transform();
  cueRotValueY =
      engine::smoothDampAngle(cueRotValueY, cueRotTargetY, cueRotVelY, kCueLiftSmoothTime, dt);
  const Vec3 euler = cue.localEulerAngles();
  cue.setLocalEulerAngles({cueRotValueY, euler.y, euler.z});
  cueGroupObj->transform().setLocalPosition({0.0f, 0.0f, -(cueDistance * kCueDrawBack + kCueGap)});
  if (!aiPlaying) {
    cueRotValueX = inputToRotValue.x;
    aim.setEulerAngles({0.0f, inputToRotValue.x, 0.0f});
  }
  if (drawn) updateCameraRigRotation();
}

void mainScript::liftCueOverWhatIsBehind(const engine::Transform& aim) {
  const Vec3 from = aim.position(), back = -aim.forward();
  if (!scene().physics().sphereCast(from, kLiftCastRadius, back, kCastLength,
                                    scene::masks::kBallLineLayerMask, lineHit))
    return;
  cueRotTargetY = engine::angleBetween(back, lineHit.point + Vec3(0, kCueClearance, 0) - from);
}

// Takes the cue up behind the striker or puts it away beside the board; the cue's moving part
// keeps its place in the world and updateCueAnimation carries it over.
void mainScript::toggleSelectedCue(bool show) {
  if (show) {
    for (engine::GameObject* stick : cuesObjArray) stick->setActive(false);
    // Only the player's own design is shown while aiming.
    if (engine::GameObject* own = ownCueStick()) own->setActive(true);
  }
  placeCueHolding(show);
  engine::Transform& moving = cueSetPosObj->transform();
  if (show) {
    engine::Transform& cue = cueObj->transform();
    const Vec3 euler = cue.localEulerAngles();
    cue.setLocalEulerAngles({0.0f, euler.y, euler.z});
    moving.setParent(&cueGroupObj->transform(), true);
  } else {
    moving.setParent(&cueSetPosHoldingRotator->transform(), true);
  }
}

// Where the aim line enters the board's box from behind, a little to the side.
void mainScript::placeCueHolding(bool takeUp) {
  const engine::Transform& aim = cueParentObj->transform();
  engine::Transform& holding = cueSetPosHoldingParent->transform();
  const Vec3 striker = thisTransform->position(), forward = aim.forward();
  holding.setPosition(striker - forward * kCastLength);
  if (scene().physics().raycast(holding.position(), forward, kCastLength,
                                scene::masks::kBoundingBoxLayerMask, lineHit)) {
    const float side = takeUp ? kHoldingSideTakeUp : kHoldingSidePutAway;
    holding.setPosition(lineHit.point + aim.right() * side);
  } else if (!takeUp) {
    const Vec3 out = holding.position() - kBoardCentre;
    if (glm::length(out) > kHoldingMaxDistance)
      holding.setPosition(kBoardCentre + glm::normalize(out) * kHoldingMaxDistance);
  }
  holding.lookAt(striker);
}

void mainScript::updateCueAnimation() {
  const float dt = scene().time().deltaTime();
  engine::Transform& moving = cueSetPosObj->transform();
  const engine::Transform* parent = moving.parent();
  if (parent == &cueGroupObj->transform()) {
    moving.setLocalPosition(
        engine::smoothDamp(moving.localPosition(), Vec3(0.0f), cueSetPosAnimVel, 0.3f, dt));
    moving.setLocalEulerAngles(
        engine::settleEuler(moving.localEulerAngles(), cueSetPosRotAnimVel, 0.15f, dt));
  } else if (parent == &cueSetPosHoldingRotator->transform()) {
    moving.setLocalPosition(
        engine::smoothDamp(moving.localPosition(), kHeldCuePlace, cueSetPosAnimVel, 0.4f, dt));
    const float remaining = glm::distance(moving.localPosition(), kHeldCuePlace);
    if (remaining < 10.0f)
      moving.setLocalEulerAngles(
          engine::settleEuler(moving.localEulerAngles(), cueSetPosRotAnimVel, 0.3f, dt));
    engine::GameObject* own = ownCueStick();
    if (remaining < 1.0f && own && own->activeSelf()) own->setActive(false);
  }
}

// A design index read back from the settings store may lie outside the six.
engine::GameObject* mainScript::ownCueStick() const {
  const int design = selectedCue[size_t(gameState(scene()).currentTurn)];
  return design >= 0 && design < totalCueCount ? cuesObjArray[size_t(design)] : nullptr;
}
