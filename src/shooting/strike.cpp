/*
 * Predicts what the striker will meet first along the aim, poses the guide objects from that, and
 * launches the shot. The prediction leaves the ring position and the striker arrow's rotation
 * behind, and hitTheBall takes its rebound origin and direction from them, so predictContact must
 * have run for the current aim before a strike. The casts here all write the shared lineHit, so a
 * hit must be read before the next cast replaces it.
 */
#include <glm/glm.hpp>

#include "game/mainScript.h"
#include "scene/sceneNames.h"

using engine::Vec3;

namespace {

constexpr float kCastLength = 100.0f;
constexpr float kSpeedPerPower = 90.0f;
// A human bank shot with room beyond the bounce travels faster, so a rebound still carries.
constexpr float kBankFactor = 1.5f;
constexpr float kBankDistance = 3.0f;
constexpr float kDeflectionCapAngle = 50.0f;
constexpr float kFullDeflection = 90.0f;
constexpr float kBreakSetPower = 0.95f;
constexpr float kLaterSetPower = 0.55f;

}  // namespace

bool mainScript::castStriker(const Vec3& origin, const Vec3& direction) {
  return scene().physics().sphereCast(origin, sCastRadiusStriker, direction, kCastLength,
                                      scene::masks::kBallLineLayerMask, lineHit);
}

// The null test covers a lineHit that updateGuide has just cleared and no cast has refilled.
bool mainScript::lineHitIsPiece() const {
  return lineHit.collider && lineHit.collider->gameObject().compareTag(scene::tags::kBall);
}

// Degrees of yaw added to the line of centres: a cut of 25 gives 45, and 50 or more gives the full
// 90. The sign is opposite to side, and a dead straight hit gives 0.
float mainScript::strikerDeflection(float cutAngle, float side) {
  if (side == 0.0f) return 0.0f;
  const float magnitude = cutAngle <= kDeflectionCapAngle
                              ? cutAngle / kDeflectionCapAngle * kFullDeflection
                              : kFullDeflection;
  return side > 0.0f ? -magnitude : magnitude;
}

void mainScript::predictContact() {
  const Vec3 strikerPos = thisTransform->position();
  const Vec3 aim = cueParentObj->transform().forward();
  // On a miss the ring, arrows and vectors keep their previous values.
  if (!castStriker(strikerPos, aim)) return;
  const Vec3 n = lineHit.normal;
  const Vec3 contact = lineHit.point;
  guideReflectDirVec = glm::normalize(aim - 2.0f * glm::dot(aim, n) * n);
  // The striker's centre at the moment of touch, one cast radius off the surface.
  guideColRingPosVec = contact + sCastRadiusStriker * n;
  guideColRing->transform().setPosition(guideColRingPosVec);
  guideDirStrikerTrans->setPosition(guideColRingPosVec);

  const Vec3 targetDir = -n;
  const Vec3 insideContact = contact - sCastRadiusStriker * n;
  if (lineHitIsPiece()) {
    guideDirStrikerTrans->setRotation(engine::lookRotation(targetDir));
    const Vec3 euler = guideDirStrikerTrans->eulerAngles();
    guideTempAngle = engine::angleBetween(aim, targetDir);
    // Vertical part of targetDir x (striker - insideContact): which side of the line of centres
    // the striker comes from.
    const Vec3 back = strikerPos - insideContact;
    // With targetDir (0, 0, 1) and back (-0.5, 0, -3) side is -0.5, so the yaw grows and the arrow
    // swings towards +x, the way the striker was already drifting.
    const float side = targetDir.z * back.x - targetDir.x * back.z;
    guideDirStrikerTrans->setEulerAngles(
        {euler.x, euler.y + strikerDeflection(guideTempAngle, side), euler.z});
  } else {
    guideDirStrikerTrans->setRotation(engine::lookRotation(guideReflectDirVec));
  }
  guideDirTargetTrans->setPosition(insideContact);
  guideDirTargetTrans->setRotation(engine::lookRotation(targetDir));
  lastTargetVector = guideDirTargetTrans->forward();
}

// Only a human shot whose aim meets a side first, with more than kBankDistance free beyond the
// bounce, gets the bank factor.
float mainScript::bankFactor(const Vec3& strikerPos, const Vec3& aim) {
  if (aiPlaying || !castStriker(strikerPos, aim) || lineHitIsPiece()) return 1.0f;
  // A rebound cast that meets nothing also leaves the factor at 1.
  if (castStriker(aimColRingPosOnHit, cueBallReboundVector) && lineHit.distance > kBankDistance)
    return kBankFactor;
  return 1.0f;
}

void mainScript::hitTheBall(float shotPower) {
  if (bGameOver) return;
  rememberPracticeStep();
  if (placeModeOn) onClickPlaceBtn();
  startShotRecording();
  ++strikeCount;
  guiBallDisplayObj->setActive(false);
  thisColliderComp->setTrigger(false);

  const Vec3 strikerPos = thisTransform->position();
  const Vec3 aim = cueParentObj->transform().forward();
  // These three are stored before the velocity is worked out, because bankFactor and
  // armScriptedContact read them.
  cueBallPosOnHit = strikerPos;
  aimColRingPosOnHit = guideColRingPosVec;
  cueBallReboundVector = guideDirStrikerTrans->forward();

  // Power 0.55 gives a speed of 49.5, or 74.25 with the bank factor.
  const Vec3 velocity = aim * kSpeedPerPower * shotPower * bankFactor(strikerPos, aim);
  thisRigidbody->setVelocity(velocity);
  armScriptedContact(glm::length(velocity), aim);

  playRandomSoundFX(cueballHitSounds, 1.0f);
  toggleSelectedCue(false);
  showGuideWithType(NO);
  gameState(scene()).ballIsStanding = false;
  ballPottedInThisTurn = false;
  firstBallTouched = false;
  cueBallPotted = false;
  collidedWithSide = false;
  rackRotateTouchTriggerObj->setActive(false);
  showPowerMeter(false);
  hideBottomBlinkingText();
}

// The scripted first contact is armed only when a piece is the first thing on the aim line.
void mainScript::armScriptedContact(float strikerSpeed, const Vec3& aim) {
  // Cleared first, so an early return cannot leave the previous shot's contact armed.
  checkFixedUpdateBallTouch = false;
  if (!castStriker(cueBallPosOnHit, aim) || !lineHitIsPiece()) return;
  checkFixedUpdateBallTouch = true;
  velocityOnHit = strikerSpeed;
  firstTargetBallToHit = &lineHit.collider->gameObject();
  angleOnHit = engine::angleBetween(aim, -lineHit.normal);
  cueBallToAimColRingDistanceOnHit = glm::distance(cueBallPosOnHit, aimColRingPosOnHit);
}

void mainScript::setInitialStrikePower() {
  if (controlMode[size_t(gameState(scene()).currentTurn)] == SET_POWER) {
    strikePowerVal = strikeCount == 0 ? kBreakSetPower : kLaterSetPower;
    // setValue runs the slider's change handler when the value changes.
    setPowerSliderObj->getComponent<engine::ui::Slider>()->setValue(strikePowerVal);
  } else {
    strikePowerVal = 0.0f;
  }
  // updateAim draws the cue back by this: 0.95 puts it 0.95 * 3.5 + 0.6 = 3.925 behind.
  cueDistance = strikePowerVal;
}
