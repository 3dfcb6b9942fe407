#include <algorithm>

#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/sceneNames.h"

using engine::Vec3;

namespace {

constexpr float kSpinPerSpeed = -0.6f, kMaxSpin = 8.0f;  // degrees per physics step
constexpr float kContactLead = 0.3f;  // the scripted contact plays this far before touching
constexpr float kFullHitAngle = 90.0f;
constexpr float kCutAngle = 15.0f;  // up to it the striker keeps a fixed share
constexpr float kFullHitShare = 0.24f;
constexpr float kBreakShare = 0.25f;
constexpr float kReleaseDivisor = 5.0f;
constexpr float kReleaseDelay = 0.001f;
constexpr float kOnBoardY = 3.15f;  // below it the striker is dropping into a pocket
const Vec3 kQueenBreakDirection{-1.0f, 0.0f, 0.0f};

void spinStrikerMesh(mainScript& game) {
  const float speed = glm::length(game.thisRigidbody->velocity());
  if (!(speed > boardRules::kStopSpeed)) return;
  const float spin = std::clamp(kSpinPerSpeed * speed, -kMaxSpin, kMaxSpin);
  game.cueBallMeshTrans->rotate({0.0f, spin, 0.0f}, false);
}

// The first strike of a rack pushes the break table's pieces and the queen apart.
void spreadTheBreak(mainScript& game, int targetIndex) {
  game.breakForceArray = &game.breakForce8BallArray;
  const Vec3 push = game.lastTargetVector * game.velocityOnHit * kBreakShare;
  for (int index : *game.breakForceArray)
    if (index != targetIndex && game.ballsArray[size_t(index)]->activeSelf())
      game.ballsRigidbodyArray[size_t(index)]->setVelocity(push);
  game.ballsRigidbodyArray[size_t(scene::sizes::kQueenIndex)]->setVelocity(
      kQueenBreakDirection * game.velocityOnHit * kBreakShare);
  game.thisRigidbody->setKinematic(true);
  game.invoke("setCueBallNonKinematicInvoke", kReleaseDelay);
}

Vec3 strikerAfterFirstContact(const mainScript& game) {
  const float share = game.angleOnHit > kCutAngle ? game.angleOnHit / kFullHitAngle : kFullHitShare;
  return game.cueBallReboundVector * (share * game.velocityOnHit);
}

// Plays the contact from the shot record just before the simulation would bring the striker
// and the first target together.
void playScriptedFirstContact(mainScript& game) {
  const float travelled = glm::distance(game.thisTransform->position(), game.cueBallPosOnHit);
  if (!(travelled > game.cueBallToAimColRingDistanceOnHit - kContactLead)) return;
  game.checkFixedUpdateBallTouch = false;
  game.firstBallTouched = true;
  const float strikerSpeed = glm::length(game.thisRigidbody->velocity());
  engine::GameObject& target = *game.firstTargetBallToHit;
  target.getComponent<engine::Rigidbody>()->setVelocity(
      game.lastTargetVector * game.velocityOnHit *
      std::abs(1.0f - game.angleOnHit / kFullHitAngle));
  const bool breaking = game.gameMode != mainScript::CHALLENGES && game.strikeCount == 1;
  if (breaking) spreadTheBreak(game, boardRules::pieceNumberOf(target.name()) - 1);
  game.playRandomSoundFX(gameState(game.scene()).ballsHitSound,
                         boardRules::coinHitVolume(strikerSpeed));
  // The breaking striker is frozen; it leaves with its release velocity instead.
  if (!breaking) game.thisRigidbody->setVelocity(strikerAfterFirstContact(game));
  game.collidedWithSide = true;
}

}  // namespace

void mainScript::fixedUpdate() {
  velocityOnHit *= boardRules::applyDamping(*thisRigidbody);
  spinStrikerMesh(*this);
  if (checkFixedUpdateBallTouch && firstTargetBallToHit && !firstBallTouched &&
      !gameState(scene()).ballIsStanding)
    playScriptedFirstContact(*this);
}

void mainScript::setCueBallNonKinematicInvoke() {
  thisRigidbody->setKinematic(false);
  thisRigidbody->setVelocity(cueBallReboundVector * velocityOnHit / kReleaseDivisor);
}

void mainScript::onCollisionEnter(const engine::Collision& c) {
  GameState& state = gameState(scene());
  if (bGameOver) return;
  const engine::GameObject& other = c.collider->gameObject();
  if (other.compareTag(scene::tags::kSide) && thisTransform->position().y > kOnBoardY) {
    // The first rail contact of a rail-aimed shot takes the predicted bounce.
    if (!collidedWithSide) {
      thisRigidbody->teleport(aimColRingPosOnHit);
      thisRigidbody->setVelocity(cueBallReboundVector * glm::length(thisRigidbody->velocity()));
      collidedWithSide = true;
    }
    boardRules::playRailHit(*thisTransform, thisRigidbody->velocity(), c);
  } else if (other.compareTag(scene::tags::kBall)) {
    if (!firstBallTouched && !bBallInHand && !checkFixedUpdateBallTouch && !state.ballIsStanding &&
        collidedWithSide)
      firstBallTouched = true;
    const float speed = glm::length(thisRigidbody->velocity());
    if (speed > boardRules::kSoundSpeed)
      playRandomSoundFX(state.ballsHitSound, boardRules::coinHitVolume(speed));
  }
}

void mainScript::holesSoundTriggerOnEnter() { playRandomSoundFX(ballPocketSounds, 1.0f); }
