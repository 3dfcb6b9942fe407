/*
 * Slows its piece on each physics step and turns its collisions into sounds. start fetches the
 * body and the controller that the other methods use, so the object needs a Rigidbody. Rail sounds
 * go through the shared rule, coin sounds through the controller.
 */
#include "physics/rotateBall.h"

#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "scene/sceneNames.h"

namespace {

constexpr float kCoinSoundMaxAngle = 84.0f;

float speedOf(const engine::Collider* collider) {
  // A missing collider or one without a body counts as standing still.
  const engine::Rigidbody* body = collider ? collider->attachedRigidbody() : nullptr;
  return body ? glm::length(body->velocity()) : 0.0f;
}

}  // namespace

void rotateBall::start() {
  thisRigidbody = gameObject().getComponent<engine::Rigidbody>();
  thisTransform = &transform();
  controller = boardRules::findController(scene());
}

void rotateBall::fixedUpdate() {
  // A kinematic piece is being held in place, so its velocity is left alone.
  if (!thisRigidbody->isKinematic()) boardRules::applyDamping(*thisRigidbody);
}

void rotateBall::onCollisionEnter(const engine::Collision& c) {
  const engine::GameObject& other = c.collider->gameObject();
  if (other.compareTag(scene::tags::kBall)) playCoinHit(c);
  if (other.compareTag(scene::tags::kSide) || other.compareTag(scene::tags::kHole))
    boardRules::playRailHit(*thisTransform, thisRigidbody->velocity(), c);
}

// Of two touching pieces only the faster sounds.
void rotateBall::playCoinHit(const engine::Collision& c) {
  const engine::Vec3 v = thisRigidbody->velocity();
  const float speed = glm::length(v);
  if (!(speed > boardRules::kSoundSpeed) || c.contacts.empty() || !controller) return;
  const engine::ContactPoint& first = c.contacts.front();
  if (!(engine::angleBetween(v, first.normal) < kCoinSoundMaxAngle)) return;
  // The comparison is strict, so two pieces at exactly equal speed both stay silent.
  if (!(speedOf(first.thisCollider) > speedOf(first.otherCollider))) return;
  controller->playRandomSoundFX(gameState(scene()).ballsHitSound, boardRules::coinHitVolume(speed));
}
