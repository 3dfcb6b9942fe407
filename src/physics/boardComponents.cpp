/*
 * Gives the striker and the pieces one friction rule, sets how loud their contacts sound, and puts
 * bodies back at rest. applyDamping changes a live body while glideDistance predicts its path, and
 * both take the factor and the stopping test from the same two helpers, so prediction and motion
 * stay in step. At set-up, attachBoardComponents adds the behaviours that use these rules to
 * objects that must already be in the scene.
 */
#include "physics/boardComponents.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "game/mainScript.h"
#include "physics/eachHolesForce.h"
#include "physics/holesTrigger.h"
#include "physics/rotateBall.h"
#include "scene/sceneNames.h"

namespace boardRules {

namespace {
constexpr float kRailSoundMaxAngle = 80.0f;
constexpr float kRailVolumeSpeed = 45.0f, kRailMinVolume = 0.06f;
constexpr float kCoinVolumeSpeed = 30.0f, kCoinMinVolume = 0.04f;
constexpr int kLongestGlideSteps = 100000;

// Exactly 4.0 counts as slow: with no powder, 5.0 becomes 4.9 but 4.0 becomes 3.76.
float dampingFactor(float speed, float powder) {
  return speed > kFastSpeed ? powder + kFastFactor : powder + kSlowFactor;
}

// Only the slow branch stops a body, so the rest detection sees it still.
bool stops(float speed, float damped) { return speed <= kFastSpeed && damped < kStopSpeed; }

}  // namespace

float applyDamping(engine::Rigidbody& body) {
  const engine::Vec3 v = body.velocity();
  const float speed = glm::length(v);
  if (speed == 0.0f) return 1.0f;
  const float factor = dampingFactor(speed, gameState(body.scene()).powderAmountVal);
  const engine::Vec3 damped = v * factor;
  // Multiplying alone would leave an ever smaller speed, so a slow body is set to exactly zero:
  // 0.106 damps to 0.0996 and stops. The factor is returned even then.
  body.setVelocity(stops(speed, glm::length(damped)) ? engine::Vec3(0.0f) : damped);
  return factor;
}

// From 0.11 with no powder, the first step moves at 0.1034 and the next would damp to 0.0972,
// which stops it, so the result is 0.1034 times the step. The step limit ends the loop when powder
// of about 0.06 or more keeps the slow factor from shrinking the speed.
float glideDistance(float speed, float powder, float step) {
  float distance = 0.0f;
  // The damping comes first in a step, then the body moves at the damped speed.
  for (int n = 0; n < kLongestGlideSteps && speed > 0.0f; ++n) {
    const float damped = speed * dampingFactor(speed, powder);
    speed = stops(speed, damped) ? 0.0f : damped;
    distance += speed * step;
  }
  return distance;
}

float coinHitVolume(float speed) {
  // Speed 15 gives 0.5; speed 1 would give 0.033 and is raised to 0.04.
  return std::clamp(speed / kCoinVolumeSpeed, kCoinMinVolume, 1.0f);
}

void playRailHit(const engine::Transform& body, const engine::Vec3& velocity,
                 const engine::Collision& contact) {
  const GameState& state = gameState(body.gameObject().scene());
  engine::AudioSource* channel = state.railHitAudioComponent;
  if (!state.soundEnabled || !channel || !state.railHitSound) return;
  if (channel->isPlaying() || contact.contacts.empty()) return;
  if (!(engine::angleBetween(velocity, contact.contacts.front().normal) < kRailSoundMaxAngle))
    return;
  state.railHitAudioTransform->setPosition(body.position());
  channel->setVolume(std::clamp(glm::length(velocity) / kRailVolumeSpeed, kRailMinVolume, 1.0f));
  channel->playOneShot(*state.railHitSound);
}

void restOnBoard(engine::Rigidbody& body, const engine::Vec3& at) {
  body.transform().setPosition(at);
  body.transform().setRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  body.setVelocity(engine::Vec3(0.0f));
  body.setAngularVelocity(engine::Vec3(0.0f));
  // This replaces the whole constraint set, so a freeze on another axis is dropped.
  body.setConstraints(engine::kFreezePositionY);
}

// The whole name must parse: "12" gives 12, while "12a", an empty name or a value too large for
// int gives 0.
int pieceNumberOf(const std::string& name) {
  int number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  return error == std::errc() && end == name.data() + name.size() ? number : 0;
}

mainScript* findController(const engine::Scene& scene) {
  engine::GameObject* striker = scene.find(scene::paths::kStriker);
  return striker ? striker->getComponent<mainScript>() : nullptr;
}

}  // namespace boardRules

namespace {

void attachPocketComponents(engine::GameObject& pocket) {
  using namespace scene::paths;
  engine::require(pocket, kHolesForce).addComponent<eachHolesForce>().forStriker = false;
  engine::require(pocket, kHolesForceStriker).addComponent<eachHolesForce>().forStriker = true;
  engine::require(pocket, kHolesTrigger).addComponent<holesTrigger>().onlyForSound = false;
  engine::require(pocket, kHolesSoundTrigger).addComponent<holesTrigger>().onlyForSound = true;
}

}  // namespace

void attachBoardComponents(engine::Scene& scene) {
  // Pieces are numbered from 1, pockets from 0.
  for (int n = 1; n <= scene::sizes::kPieceCount; ++n)
    engine::require(scene, scene::paths::piece(n)).addComponent<rotateBall>();
  for (int p = 0; p < scene::sizes::kPocketCount; ++p)
    attachPocketComponents(engine::require(scene, scene::paths::pocket(p)));
}
