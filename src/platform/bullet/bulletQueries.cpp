// Ray, sphere-sweep and overlap queries against the bodies in the world.
#include <algorithm>

#include "platform/bullet/bulletWorld.h"
#include "platform/bullet/sphereSweep.h"

namespace engine {

namespace {

// Both casts clamp to this, so a caller may pass infinity and the end point stays finite.
constexpr float kFarthest = 1e6f;  // bounds "infinite" query lengths
// A sweep hit this close to its start is checked for an overlap that was there already.
constexpr float kStartSlop = 1e-3f;

// The one filter behind rays, sweeps and overlaps. It tests the body's layer bit against the
// caller's mask, so a mask of 8 finds layer 3, and leaves out triggers unless they are asked for.
bool accepts(const btBroadphaseProxy* proxy, unsigned layerMask, Triggers triggers) {
  const BodyState* s = stateOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!s || !(unsigned(proxy->m_collisionFilterGroup) & layerMask)) return false;
  return triggers == Triggers::Hit || !s->collider->isTrigger();
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, unsigned mask, Triggers triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), triggerMode(triggers) {}
  // Replaces Bullet's own group and mask test, so the layer collision matrix has no say in
  // queries.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return accepts(proxy, layerMask, triggerMode);
  }
  unsigned layerMask;
  Triggers triggerMode;
};

// Finds whether two objects interpenetrate.
struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    // Surfaces that just touch, at distance 0, do not count as penetrating.
    penetrating = penetrating || cp.getDistance() < 0;
    return 0;
  }
  bool penetrating = false;
};

// Bullet's convex cast for the shapes without a closed-form sweep, with the same rules.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, float length, btCollisionWorld& world,
                btCollisionObject& probe)
      : ClosestConvexResultCallback(from, to), length_(length), world_(world), probe_(probe) {}
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btCollisionObject* hit = r.m_hitCollisionObject;
    // Bullet may report the normal in the hit object's space; the direction test below needs it in
    // world space.
    const btVector3 normal = normalInWorld
                                 ? r.m_hitNormalLocal
                                 : hit->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Sliding along or leaving a surface is no hit; nor is one the sphere started inside.
    if (normal.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
    // The pair test is costly, so it is kept for hits near the start: at length 10, a fraction of
    // 0.00005 is 0.0005 units and gets checked. Returning the closest fraction so far drops the
    // hit without narrowing the search.
    if (r.m_hitFraction * length_ < kStartSlop && startsInside(hit)) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }

 private:
  // Relies on the probe standing at the start of the sweep, where sphereCast puts it.
  bool startsInside(const btCollisionObject* hit) {
    PenetrationCallback test;
    world_.contactPairTest(&probe_, const_cast<btCollisionObject*>(hit), test);
    return test.penetrating;
  }
  float length_;
  btCollisionWorld& world_;
  btCollisionObject& probe_;
};

// Walks the broadphase along the sweep: spheres and boxes in closed form, any other shape by
// Bullet's convex cast.
struct SphereSweeper : btBroadphaseRayCallback {
  // The sphere, the shape and the fallback are held by reference and must outlive the sweeper.
  SphereSweeper(const MovingSphere& sphere, const btSphereShape& shape, unsigned mask,
                Triggers triggers, SweepCallback& fallback)
      : sphere_(sphere),
        shape_(shape),
        from_(btQuaternion::getIdentity(), sphere.from),
        to_(btQuaternion::getIdentity(), sphere.from + sphere.direction * sphere.length),
        layerMask_(mask),
        triggers_(triggers),
        fallback_(fallback) {
    // The broadphase's box test reads these inverses and signs. An axis without motion gets a huge
    // number instead of a division by zero.
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] =
          sphere.direction[i] == 0 ? BT_LARGE_FLOAT : 1 / sphere.direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // A plain distance, because the direction has unit length.
    m_lambda_max = sphere.length;
  }
  // Bodies do not arrive in order of distance, so the walk goes on after a hit and the nearest is
  // kept.
  bool process(const btBroadphaseProxy* proxy) override {
    if (!accepts(proxy, layerMask_, triggers_)) return true;
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    const btCollisionShape* shape = object->getCollisionShape();
    const btTransform& pose = object->getWorldTransform();
    SweepResult r;
    SweepOutcome outcome;
    switch (shape->getShapeType()) {
      case SPHERE_SHAPE_PROXYTYPE:
        outcome = sweepAgainstSphere(sphere_, pose.getOrigin(),
                                     static_cast<const btSphereShape*>(shape)->getRadius(), r);
        break;
      case BOX_SHAPE_PROXYTYPE:
        outcome = sweepAgainstBox(
            sphere_, pose, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), r);
        break;
      default:
        // Its hits gather in the fallback, which keeps its own nearest; sphereCast compares the
        // two at the end.
        btCollisionWorld::objectQuerySingle(&shape_, from_, to_, object, shape, pose, fallback_, 0);
        return true;
    }
    if (outcome == SweepOutcome::Hit && (!hit || r.distance < best.distance)) {
      best = r;
      hit = object;
    }
    return true;
  }
  SweepResult best;
  const btCollisionObject* hit = nullptr;

 private:
  const MovingSphere& sphere_;
  const btSphereShape& shape_;
  btTransform from_, to_;
  unsigned layerMask_;
  Triggers triggers_;
  SweepCallback& fallback_;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  OverlapCallback(const btCollisionObject& probe, unsigned mask, Triggers triggers)
      : probe_(probe), layerMask_(mask), triggers_(triggers) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return accepts(proxy, layerMask_, triggers_);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet also reports points slightly apart. Those are dropped, while a touch at distance 0
    // counts.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the probe on either side.
    const btCollisionObject* other =
        a->getCollisionObject() == &probe_ ? b->getCollisionObject() : a->getCollisionObject();
    BodyState* s = stateOf(other);
    // A body can give several contact points, and a compound several parts, but it is listed once.
    if (s && std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
    return 0;
  }
  std::vector<BodyState*> found;

 private:
  const btCollisionObject& probe_;
  unsigned layerMask_;
  Triggers triggers_;
};

std::vector<Collider*> overlapping(PhysicsWorld::Impl& w, btCollisionShape& shape,
                                   const btTransform& pose, unsigned mask, Triggers triggers) {
  // Brings in transforms changed since the last step, so the query sees objects where the game has
  // put them.
  w.pushGameChanges();
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCallback callback(probe, mask, triggers);
  w.world.contactTest(&probe, callback);
  // Contacts come in the broadphase's order; sorting by serial makes the result independent of it.
  std::sort(callback.found.begin(), callback.found.end(),
            [](const BodyState* x, const BodyState* y) { return x->serial < y->serial; });
  std::vector<Collider*> out;
  for (BodyState* s : callback.found) out.push_back(s->collider);
  return out;
}

// Compares the squared length, so a direction shorter than about 1e-6 is refused before
// normalizing would divide by almost nothing. NaN fails the test too.
bool usableDirection(const Vec3& direction) { return glm::dot(direction, direction) > 1e-12f; }

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           unsigned layerMask, RaycastHit& hit, Triggers triggers) const {
  // Written as a negated comparison so that a NaN distance is refused as well. On a false return
  // the caller's hit is left as it was.
  if (!usableDirection(direction) || !(maxDistance > 0)) return false;
  impl_->pushGameChanges();
  const float length = std::min(maxDistance, kFarthest);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + glm::normalize(direction) * length);
  RayCallback callback(from, to, layerMask, triggers);
  impl_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return false;
  // The state can't be null: accepts lets through just bodies that have one.
  hit.collider = stateOf(callback.m_collisionObject)->collider;
  hit.point = toVec(callback.m_hitPointWorld);
  hit.normal = toVec(callback.m_hitNormalWorld.normalized());
  // The fraction is of the clamped ray, so 0.25 of a ray 8 units long is a distance of 2.
  hit.distance = callback.m_closestHitFraction * length;
  return true;
}

// Runs one walk over the broadphase with two collectors, the closed-form sweeps and Bullet's
// convex cast, then takes the nearer hit.
bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                              float maxDistance, unsigned layerMask, RaycastHit& hit,
                              Triggers triggers) const {
  if (!usableDirection(direction) || !(maxDistance > 0) || !(radius > 0)) return false;
  impl_->pushGameChanges();
  const MovingSphere sphere{toBt(origin), toBt(glm::normalize(direction)),
                            std::min(maxDistance, kFarthest), radius};
  const btVector3 to = sphere.from + sphere.direction * sphere.length;
  btSphereShape shape(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), sphere.from));
  SweepCallback fallback(sphere.from, to, sphere.length, impl_->world, probe);
  SphereSweeper sweeper(sphere, shape, layerMask, triggers, fallback);
  const btVector3 reach(radius, radius, radius);
  // Widens the tested bounds by the radius; a bare ray would miss bodies that the sphere only
  // grazes with its side.
  impl_->broadphase.rayTest(sphere.from, to, sweeper, -reach, reach);

  const btScalar fallbackDistance = fallback.m_closestHitFraction * sphere.length;
  // The fallback's fraction stays 1 without a hit, so hasHit is asked first. On a tie the
  // closed-form result stays.
  if (fallback.hasHit() && (!sweeper.hit || fallbackDistance < sweeper.best.distance)) {
    sweeper.hit = fallback.m_hitCollisionObject;
    sweeper.best = {fallbackDistance, fallback.m_hitPointWorld,
                    fallback.m_hitNormalWorld.normalized()};
  }
  if (!sweeper.hit) return false;
  hit.collider = stateOf(sweeper.hit)->collider;
  hit.point = toVec(sweeper.best.point);
  hit.normal = toVec(sweeper.best.normal);
  hit.distance = sweeper.best.distance;
  return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius,
                                                   unsigned layerMask, Triggers triggers) const {
  btSphereShape sphere(radius);
  const btTransform pose(btQuaternion::getIdentity(), toBt(center));
  return overlapping(*impl_, sphere, pose, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::overlapCapsule(const Vec3& a, const Vec3& b, float radius,
                                                    unsigned layerMask, Triggers triggers) const {
  const btVector3 axis = toBt(b - a);
  const btScalar length = axis.length();
  // With the ends this close there is no axis to normalize, and the capsule is as good as a
  // sphere.
  if (length < 1e-6f) return overlapSphere(a, radius, layerMask, triggers);
  // Bullet's height leaves out the caps, so a and b are the cap centres: from x = 0 to 4 with
  // radius 1, the capsule covers -1 to 5.
  btCapsuleShape capsule(radius, length);  // stands along y; turned onto a..b
  const btTransform pose(shortestArcQuat(btVector3(0, 1, 0), axis / length), toBt((a + b) * 0.5f));
  return overlapping(*impl_, capsule, pose, layerMask, triggers);
}

}  // namespace engine
