#pragma once
// Closed-form sweeps of a sphere against the shapes pieces and boards are made of; exact and
// far cheaper than Bullet's iterative convex cast.
#include <LinearMath/btTransform.h>

namespace engine {

enum class SweepOutcome { Miss, Hit, StartsInside };

struct SweepResult {
  btScalar distance = 0;  // travelled by the centre
  btVector3 point{0, 0, 0}, normal{0, 0, 0};
};

// The moving sphere: centre `from`, unit `direction`, up to `length`. A surface it only slides
// along or leaves is a miss; one it penetrates at the start reports StartsInside.
struct MovingSphere {
  btVector3 from, direction;
  btScalar length, radius;
};

SweepOutcome sweepAgainstSphere(const MovingSphere& s, const btVector3& centre, btScalar radius,
                                SweepResult& out);
SweepOutcome sweepAgainstBox(const MovingSphere& s, const btTransform& box,
                             const btVector3& halfExtents, SweepResult& out);

}  // namespace engine
