#pragma once
// The board's physical set-up. The backend combines two bodies' friction and restitution by
// their mean, so each pair's value is set through both sides; the striker meets its own copy of
// the rails so that its bounce and the coins' can differ:
//   coin-coin      restitution 0.85, friction 0.10
//   striker-coin   restitution 0.885, friction 0.08
//   coin-rail      restitution 0.70, friction 0.20  (wooden cushion)
//   striker-rail   restitution 0.945, friction 0.03 (the hard, heavy striker on the lacquered
//                  cushions: with the damping rule and the scripted rail bounce it is what lets
//                  a full-power striker cover three and a half board lengths, with some to
//                  spare, on every path that stays clear of the pockets)
//   piece-cup      restitution 0.43-0.46, friction 0.33-0.35  (a falling piece settles; the
//                  catch floor under the board is of the same stuff)
// The board's own friction is the game's per-step damping rule, so bodies carry no linear
// damping and never touch the surface.
#include "platform/physics.h"

namespace scene::tuning {

inline constexpr float kCoinMass = 1.0f;
inline constexpr float kStrikerMass = 2.7f * kCoinMass;
inline constexpr float kLinearDamping = 0.0f;
// Spin about the vertical axis dies out as the board rubs the coin's face.
inline constexpr float kAngularDamping = 0.5f;

inline constexpr engine::PhysicsMaterial kCoinMaterial{0.10f, 0.85f, 0.0f};
inline constexpr engine::PhysicsMaterial kStrikerMaterial{0.06f, 0.92f, 0.0f};
inline constexpr engine::PhysicsMaterial kRailMaterial{0.30f, 0.55f, 0.0f};
inline constexpr engine::PhysicsMaterial kStrikerRailMaterial{0.0f, 0.97f, 0.0f};
inline constexpr engine::PhysicsMaterial kCupMaterial{0.60f, 0.0f, 0.0f};
inline constexpr engine::PhysicsMaterial kStaticMaterial{0.5f, 0.0f, 0.0f};  // met only by casts

// Which of the scene's layers touch (contacts and trigger overlaps); casts use masks instead.
void configureLayerCollisions(engine::PhysicsWorld& physics);

}  // namespace scene::tuning
