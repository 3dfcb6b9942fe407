// Sphere sweeps in closed form: against a sphere, a ray against the summed radius; against a box,
// a ray against the box rounded by the radius (faces, edge capsules, corner spheres).
#include "platform/bullet/sphereSweep.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr btScalar kNever = BT_LARGE_FLOAT;

// First t >= 0 at which the ray (o, unit d) comes within r of c, for a start outside that
// reach; kNever when it never does, or only grazes or moves away.
btScalar rayToSphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r) {
  const btVector3 m = o - c;
  const btScalar b = m.dot(d);
  if (b >= 0) return kNever;
  const btScalar disc = b * b - (m.dot(m) - r * r);
  if (disc < 0) return kNever;
  return std::max(btScalar(0), -b - std::sqrt(disc));
}

// The same against the capsule of radius r around the segment a..b.
btScalar rayToCapsule(const btVector3& o, const btVector3& d, const btVector3& a,
                      const btVector3& b, btScalar r) {
  btScalar best = std::min(rayToSphere(o, d, a, r), rayToSphere(o, d, b, r));
  const btVector3 ab = b - a, ao = o - a;
  const btScalar abab = ab.dot(ab), abd = ab.dot(d), abao = ab.dot(ao);
  // |(ao + t d) off the axis|^2 = r^2, scaled by |ab|^2: A t^2 + 2 B t + C = 0.
  const btScalar A = abab - abd * abd;
  const btScalar B = abab * ao.dot(d) - abao * abd;
  const btScalar C = abab * ao.dot(ao) - abao * abao - r * r * abab;
  const btScalar disc = B * B - A * C;
  if (A <= btScalar(1e-9) * abab || B >= 0 || disc < 0) return best;
  const btScalar t = (-B - std::sqrt(disc)) / A;
  const btScalar along = abao + t * abd;
  if (t >= 0 && along >= 0 && along <= abab) best = std::min(best, t);
  return best;
}

btVector3 clampToBox(const btVector3& p, const btVector3& e) {
  return {std::clamp(p.x(), -e.x(), e.x()), std::clamp(p.y(), -e.y(), e.y()),
          std::clamp(p.z(), -e.z(), e.z())};
}

// The box corner on the + side of each axis whose bit is set.
btVector3 corner(const btVector3& e, int bits) {
  return {bits & 1 ? e.x() : -e.x(), bits & 2 ? e.y() : -e.y(), bits & 4 ? e.z() : -e.z()};
}

// Entry of the ray into the box grown by r, within [0, length]; false when it misses.
bool enterGrownBox(const btVector3& o, const btVector3& d, const btVector3& e, btScalar r,
                   btScalar length, btScalar& entry) {
  btScalar t0 = 0, t1 = length;
  for (int i = 0; i < 3; ++i) {
    const btScalar lo = -e[i] - r, hi = e[i] + r;
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (o[i] < lo || o[i] > hi) return false;
      continue;
    }
    btScalar ta = (lo - o[i]) / d[i], tb = (hi - o[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  entry = t0;
  return true;
}

// Where the sphere first touches the rounded box, given where it enters the grown box.
btScalar touchTime(const btVector3& o, const btVector3& d, const btVector3& e, btScalar r,
                   btScalar entry) {
  const btVector3 p = o + d * entry;
  int below = 0, above = 0;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -e[i]) below |= 1 << i;
    if (p[i] > e[i]) above |= 1 << i;
  }
  const int region = below | above;
  if ((region & (region - 1)) == 0) return entry;  // a face
  if (region == 7) {                               // a corner: the three edges meeting there
    btScalar best = kNever;
    for (int axis = 0; axis < 3; ++axis)
      best =
          std::min(best, rayToCapsule(o, d, corner(e, above), corner(e, above ^ (1 << axis)), r));
    return best;
  }
  return rayToCapsule(o, d, corner(e, below ^ 7), corner(e, above), r);  // an edge
}

}  // namespace

SweepOutcome sweepAgainstSphere(const MovingSphere& s, const btVector3& centre, btScalar radius,
                                SweepResult& out) {
  const btScalar reach = s.radius + radius;
  if ((s.from - centre).length2() < reach * reach) return SweepOutcome::StartsInside;
  const btScalar t = rayToSphere(s.from, s.direction, centre, reach);
  if (t > s.length) return SweepOutcome::Miss;
  out.distance = t;
  out.normal = (s.from + s.direction * t - centre) / reach;
  out.point = centre + out.normal * radius;
  return SweepOutcome::Hit;
}

SweepOutcome sweepAgainstBox(const MovingSphere& s, const btTransform& box,
                             const btVector3& halfExtents, SweepResult& out) {
  const btVector3 o = box.invXform(s.from);
  const btVector3 d = box.getBasis().transpose() * s.direction;
  if ((o - clampToBox(o, halfExtents)).length2() < s.radius * s.radius)
    return SweepOutcome::StartsInside;
  btScalar entry;
  if (!enterGrownBox(o, d, halfExtents, s.radius, s.length, entry)) return SweepOutcome::Miss;
  const btScalar t = touchTime(o, d, halfExtents, s.radius, entry);
  if (t > s.length) return SweepOutcome::Miss;
  const btVector3 centre = o + d * t;
  const btVector3 touched = clampToBox(centre, halfExtents);
  const btVector3 normal = (centre - touched).normalized();
  if (normal.dot(d) >= 0) return SweepOutcome::Miss;  // sliding along or leaving
  out.distance = t;
  out.point = box(touched);
  out.normal = box.getBasis() * normal;
  return SweepOutcome::Hit;
}

}  // namespace engine
