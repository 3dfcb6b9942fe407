#pragma once
// What the game adds to the board's simulation for every body (the damping rule, the contact
// sound rules) and the components it puts on the authored pieces and pockets.
#include <string>

#include "platform/physics.h"
#include "platform/scene.h"

class mainScript;

namespace boardRules {

inline constexpr float kFastSpeed = 4.0f;  // above it the fast factor applies
inline constexpr float kFastFactor = 0.98f, kSlowFactor = 0.94f;
inline constexpr float kStopSpeed = 0.1f;
inline constexpr float kSoundSpeed = 0.05f;  // slower contacts make no sound

// The board's friction for one physics step, with the powder setting added to both factors.
// Returns the factor the velocity was multiplied by (1 for a body at rest).
float applyDamping(engine::Rigidbody& body);
// How far a body sliding freely at `speed` still goes under that damping, one physics step of
// `step` seconds after another, until it stops.
float glideDistance(float speed, float powder, float step);

// Volume of a coin contact, by the speed of the body that sounds.
float coinHitVolume(float speed);

// The rail channel's sound for a body that touched a rail or a pocket rim: only while the
// channel is idle, and not for a body sliding along (80 degrees or more off the normal).
void playRailHit(const engine::Transform& body, const engine::Vec3& velocity,
                 const engine::Collision& contact);

// Puts a body back on the board at `at`, lying flat and still, held at the pieces' height: a
// body that tumbled in a pocket must not come back tilted into the board.
void restOnBoard(engine::Rigidbody& body, const engine::Vec3& at);

// A piece's number from its object's name; 0 for a name that is not a number.
int pieceNumberOf(const std::string& name);

// The controller on the striker ("gola").
mainScript* findController(const engine::Scene& scene);

}  // namespace boardRules

// Puts rotateBall on every piece and the pull and report components on every pocket.
void attachBoardComponents(engine::Scene& scene);
