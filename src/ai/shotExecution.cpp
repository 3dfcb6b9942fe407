/*
 * Puts the computer's striker on its baseline, turns the aim and swings the cue into the strike.
 * Two searches run step by step on repeated invokes: aiSetAngle sweeps until the piece ahead would
 * leave towards its pocket, and aiReboundTurningInvoke circles until a bounce off a rail leads to
 * the queen or an own coin. A search that fails ends in aiJustHitTargetBall, a plain hit at the
 * chosen piece. The force they leave in aiHitForce becomes the strike's power once aiAnimateCue
 * has brought the cue back. Placement comes first, because the searches cast from the striker's
 * position.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/sceneNames.h"

using engine::Vec3;

namespace {

namespace sizes = scene::sizes;
namespace masks = scene::masks;

constexpr float kCastLength = 100.0f;
constexpr float kBaselineTestRadius = 0.7f;
constexpr float kSpotTestRadius = 0.8f;
constexpr int kSpotTries = 10;
constexpr float kRoomMargin = 0.75f;
// Centres closer than this put the solid striker inside a coin.
constexpr float kSolidClearance = sizes::kStrikerRadius + sizes::kCoinRadius;
constexpr float kBaselineScanStep = 0.1f;
constexpr float kNudgeMargin = 0.01f;
constexpr float kTurnSpeedScale = 0.25f, kTurnSpeedDistance = 27.0f;
constexpr float kAlignedDegrees = 2.0f;
constexpr float kFollowDistance = 9.0f;
// Distances are divided by these, so the larger divisor strikes softer: 20 units give 0.4 for a
// cut and 0.5 for a direct hit before its factor.
constexpr float kCutForceDivisor = 50.0f, kDirectForceDivisor = 40.0f;
constexpr float kReboundForceDivisor = 30.0f;
constexpr float kNearFactor = 1.5f, kFarFactor = 3.5f;
constexpr float kDirectHitOffset = 1.5f;
constexpr float kReboundStep = 0.8f;
constexpr float kCueFirstDelay = 1.1f, kCueInterval = 0.01f;
constexpr float kCueDrawBackStep = 0.03f, kCueSwingStep = -0.065f;
constexpr float kPowderPower = 30.0f, kMinPower = 0.25f, kMaxPower = 10.0f;
constexpr int kQueen = 18;
constexpr int kCoinsPerColour = 9;

float baselineZ(const engine::Scene& scene) {
  return gameState(scene).currentTurn == PLAYER_1 ? mainScript::CUEBALL_START_POS.z
                                                  : -mainScript::CUEBALL_START_POS.z;
}

Vec3 onBaseline(const engine::Scene& scene, float x) {
  return {x, mainScript::CUEBALL_START_POS.y, baselineZ(scene)};
}

int pieceIndexOf(const engine::RaycastHit& hit) {
  return boardRules::pieceNumberOf(hit.collider->gameObject().name()) - 1;
}

bool isOwnCoin(const mainScript& game, int index) {
  const int first = game.aiFirstOwnCoin();
  return index >= first && index < first + kCoinsPerColour;
}

// The queen gives false, so aiSetAngle keeps sweeping when she is the piece ahead.
bool isOpponentCoin(const mainScript& game, int index) {
  return index >= 0 && index < kQueen && !isOwnCoin(game, index);
}

}  // namespace

// Measured flat, from centre to centre. With no active piece it returns the largest float, which
// passes as free.
float mainScript::aiBaselineClearance(float x) const {
  const Vec3 spot = onBaseline(scene(), x);
  float nearest = std::numeric_limits<float>::max();
  for (const engine::GameObject* piece : ballsArray) {
    if (!piece->activeSelf()) continue;
    Vec3 d = piece->transform().position() - spot;
    d.y = 0.0f;
    nearest = std::min(nearest, glm::length(d));
  }
  return nearest;
}

void mainScript::aiPlaceBall() {
  cueBallMeshTrans->setParent(nullptr);
  engine::PhysicsWorld& physics = scene().physics();
  engine::Random& random = scene().app().random();
  const float half = sizes::kBaselineHalfLength;
  float x = 0.0f;
  if (physics
          .overlapCapsule(onBaseline(scene(), -half), onBaseline(scene(), half),
                          kBaselineTestRadius, masks::kBallsLayerMask)
          .empty()) {
    x = random.range(0.0f, half) * float(getRandomOneOrMinusOne());
  } else {
    // Spots from the ends inwards; when none is free, the clearest one tried.
    float g = 0.0f, clearest = -1.0f, clearestG = 0.0f;
    for (int n = kSpotTries; n >= 1; --n) {
      // n = 10 gives 0.8 of the half length on a random side, n = 4 gives 0.5 and n = 2 the
      // middle; n = 1 jumps back out to an end.
      g = float(getRandomOneOrMinusOne()) * (half - 2.0f * half / float(n));
      if (physics.overlapSphere(onBaseline(scene(), g), kSpotTestRadius, masks::kBallsLayerMask)
              .empty())
        break;
      if (const float c = aiBaselineClearance(g); c > clearest) {
        clearest = c;
        clearestG = g;
      }
      if (n == 1) g = clearestG;
    }
    thisTransform->setPosition(onBaseline(scene(), g));
    // The room to each end, cut short by a coin in the way. The margin can take it below zero, so
    // the draw is floored at zero.
    float left = g + half, right = half - g;
    if (physics.sphereCast(onBaseline(scene(), g), sCastRadiusStriker, {-1, 0, 0}, left,
                           masks::kBallsLayerMask, lineHit))
      left = lineHit.distance - kRoomMargin;
    if (physics.sphereCast(onBaseline(scene(), g), sCastRadiusStriker, {1, 0, 0}, right,
                           masks::kBallsLayerMask, lineHit))
      right = lineHit.distance - kRoomMargin;
    const float r = random.range(0.0f, std::max({left, right, 0.0f}));
    x = right > left ? g + r : g - r;
    if (aiBaselineClearance(x) < kSolidClearance) x = g;
  }
  // Still true when even the clearest spot tried is too tight. The scan replaces x only with a
  // strictly clearer point.
  if (aiBaselineClearance(x) < kSolidClearance) {
    // Nowhere tried is free: the clearest point of the whole baseline.
    for (float t = -half; t <= half; t += kBaselineScanStep)
      if (aiBaselineClearance(t) > aiBaselineClearance(x)) x = t;
  }
  aiPutStrikerAt(x);
}

// aiPlaceBall and aiExpertThink both finish here. The position is set before the nudge, which
// reads it, and the cue's parent follows so that aiming turns about the striker.
void mainScript::aiPutStrikerAt(float x) {
  thisTransform->setPosition(onBaseline(scene(), x));
  aiNudgeCoinsOffStriker();
  cueBallMeshTrans->setParent(thisTransform);
  thisRigidbody->setVelocity(Vec3(0.0f));
  cueParentObj->transform().setPosition(thisTransform->position());
}

// A baseline walled with coins has no free spot: the coins under the striker move towards the
// centre just clear of it, so the striker never turns solid inside one.
void mainScript::aiNudgeCoinsOffStriker() {
  const Vec3 striker = thisTransform->position();
  const float towardsCentre = striker.z > 0.0f ? -1.0f : 1.0f;
  for (int i = 0; i < TOTAL_BALLS_COUNT; ++i) {
    engine::GameObject& piece = *ballsArray[size_t(i)];
    if (!piece.activeSelf()) continue;
    Vec3 p = piece.transform().position();
    const float dx = p.x - striker.x;
    Vec3 d = p - striker;
    d.y = 0.0f;
    if (glm::length(d) >= kSolidClearance) continue;
    const float clear = kSolidClearance + kNudgeMargin;
    // The coin keeps its x and moves along z until the centres are `clear` apart: with clear = 2
    // and dx = 1.2 it stands 1.6 from the striker's z. The test above keeps dx below
    // kSolidClearance, so the root is real.
    p.z = striker.z + towardsCentre * std::sqrt(clear * clear - dx * dx);
    placePiece(i, p);
  }
}

void mainScript::aiAimAtYaw(float yaw) { cueParentObj->transform().setEulerAngles({0, yaw, 0}); }

void mainScript::aiSetAngle() {
  cueRotValueX += aisaHoleIsOnLeft ? aiTurningSpeed : -aiTurningSpeed;
  aiAimAtYaw(cueRotValueX);
  const Vec3 striker = thisTransform->position();
  engine::RaycastHit hit;
  if (!scene().physics().sphereCast(striker, sCastRadiusStriker,
                                    cueParentObj->transform().forward(), kCastLength,
                                    masks::kBallsLayerMask, hit)) {
    aiJustHitTargetBall();
    return;
  }
  // Sets the next step's size, finer for far pieces: a hit at 13.5 gives 0.5 * 0.25 = 0.125
  // degrees. The clamp keeps it above zero, so the sweep cannot stall.
  aiTurningSpeed =
      (1.0f - std::clamp(hit.distance / kTurnSpeedDistance, 0.05f, 0.95f)) * kTurnSpeedScale;
  if (isOpponentCoin(*this, pieceIndexOf(hit))) {
    aiJustHitTargetBall();
    return;
  }
  // The reversed contact normal is the way the struck piece will leave, so it is compared with the
  // way from the target to its pocket.
  if (engine::angleBetween(aisaTargetToHoleDir, -hit.normal) < kAlignedDegrees) {
    engine::RaycastHit side;
    if (aiAvoidsFollowingIn() &&
        scene().physics().raycast(guideColRingPosVec, guideDirStrikerTrans->forward(), kCastLength,
                                  masks::kTableSideLayerMask, side) &&
        side.collider->gameObject().compareTag(scene::tags::kHole) &&
        side.distance < kFollowDistance) {
      aiJustHitTargetBall();  // the striker would follow the piece in
      return;
    }
    cancelInvoke("aiSetAngle");
    const Vec3 target = ballsArray[size_t(aiBallNum)]->transform().position();
    aiHitForce = (glm::distance(striker, target) +
                  glm::distance(target, holesTriggerPos[size_t(aisaTargetHole)])) /
                 kCutForceDivisor;
    aiCueAnimStart();
    return;
  }
  // A sweep that never lines up gives up after as many steps as a rebound search's circle.
  if (++aiTurningSteps >= aiMaxTurningSteps) aiJustHitTargetBall();
}

// One step of the circle. The first cast has to end on a rail; the second follows the reflected
// way from there, and the first piece it meets must be the queen or an own coin.
void mainScript::aiReboundTurningInvoke() {
  // Counted, not summed, so the circle closes on its 451st step.
  cueRotValueX = aiReboundTurningStartCueX + kReboundStep * float(++aiTurningSteps);
  aiAimAtYaw(cueRotValueX);
  const Vec3 striker = thisTransform->position();
  engine::PhysicsWorld& physics = scene().physics();
  engine::RaycastHit rail, beyond;
  if (physics.sphereCast(striker, sCastRadiusStriker, cueParentObj->transform().forward(),
                         kCastLength, masks::kBallLineLayerMask, rail) &&
      rail.collider->gameObject().compareTag(scene::tags::kSide) &&
      physics.sphereCast(guideColRingPosVec, sCastRadiusStriker, guideReflectDirVec, kCastLength,
                         masks::kBallsLayerMask, beyond)) {
    const int index = pieceIndexOf(beyond);
    if (index == kQueen || isOwnCoin(*this, index)) {
      aiReboundTargetFound = true;
      cancelInvoke("aiReboundTurningInvoke");
      aiHitForce = (glm::distance(striker, guideColRingPosVec) +
                    glm::distance(guideColRingPosVec, beyond.point)) /
                   kReboundForceDivisor;
      aiCueAnimStart();
      return;
    }
  }
  if (aiTurningSteps >= aiMaxTurningSteps) {
    cancelInvoke("aiReboundTurningInvoke");
    aiJustHitTargetBall();
  }
}

void mainScript::aiJustHitTargetBall() {
  engine::Transform& aim = cueParentObj->transform();
  const Vec3 target = ballsArray[size_t(aiBallNum)]->transform().position();
  aim.lookAt(target);
  cueRotValueX = aim.eulerAngles().y + float(getRandomOneOrMinusOne()) * kDirectHitOffset;
  aiAimAtYaw(cueRotValueX);
  const float distance = glm::distance(thisTransform->position(), target);
  float factor = kNearFactor;
  engine::RaycastHit behind;
  // The harder factor needs more room behind the striker than there is distance to the target. At
  // 20 units it gives 3.5 * 20 / 40 = 1.75 instead of 0.75.
  if (aiDifficulty >= 1 &&
      scene().physics().raycast(aim.position(), -aim.forward(), kCastLength,
                                masks::kTableSideLayerMask, behind) &&
      behind.distance > distance)
    factor = kFarFactor;
  // Left running, the sweep would go on turning the aim during the swing. The rebound search
  // cancels itself before it calls this method.
  cancelInvoke("aiSetAngle");
  aiHitForce = factor * distance / kDirectForceDivisor;
  aiCueAnimStart();
}

void mainScript::aiCueAnimStart() {
  toggleSelectedCue(true);
  aiCueAnimValue = kCueDrawBackStep;
  invokeRepeating("aiAnimateCue", kCueFirstDelay, kCueInterval);
  strikerVerticalAnimTarget = 0.0f;
}

// From 0 the cue draws back by 0.03 a tick and passes 1 on the 34th, then swings in by 0.065 and
// strikes 16 ticks later. The cancel comes first, so there is one strike per swing.
void mainScript::aiAnimateCue() {
  cueDistance += aiCueAnimValue;
  if (cueDistance > 1.0f) aiCueAnimValue = kCueSwingStep;
  if (cueDistance > 0.0f) return;
  cancelInvoke("aiAnimateCue");
  hitTheBall(aiStrikePower(aiHitForce));
}

// Powder lowers the power, within the limits: force 0.75 with powder 0.01 gives 0.45, and with
// 0.02 the 0.15 left is raised to 0.25. ShotLab::begin strikes through this too, so a change here
// alters the simulated shots as well.
float mainScript::aiStrikePower(float force) const {
  return std::clamp(force - kPowderPower * gameState(scene()).powderAmountVal, kMinPower,
                    kMaxPower);
}
