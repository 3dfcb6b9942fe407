#pragma once
// Private to the Bullet backend: the world, the per-collider body state and the event bookkeeping.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics.h"

namespace engine {

class GameObject;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// World pose of an object's transform, and a value that changes whenever it may have.
btTransform worldPoseOf(const GameObject& object);
std::uint64_t poseSignature(const GameObject& object);

enum class BodyKind { Static, Kinematic, Dynamic };

struct BodyState {
  Collider* collider = nullptr;
  PhysicsWorld::Impl* world = nullptr;  // null while out of the world
  std::uint64_t serial = 0;             // insertion order: keys pairs and orders events
  BodyKind kind = BodyKind::Static;
  Rigidbody* rigidbody = nullptr;  // the Rigidbody driving this body (Dynamic or Kinematic)
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the root shape is last
  std::unique_ptr<btRigidBody> body;
  Vec3 builtScale{1.0f};
  int layer = 0;
  std::uint64_t poseSignature = 0;  // of the transform chain when last synced
  btTransform written;              // pose last written to the transform
  btTransform stepStart, target;    // kinematic motion over the current step
  btVector3 stepVelocity{0, 0, 0};  // kinematic velocity over the current step
  btVector3 preVelocity{0, 0, 0};   // before the current substep, for contact reports
};

BodyState* stateOf(const btCollisionObject* object);

// Two colliders by serial, lower first.
struct PairKey {
  std::uint64_t a = 0, b = 0;
  auto operator<=>(const PairKey&) const = default;
};
PairKey pairOf(const BodyState& x, const BodyState& y);

struct RawContact {
  btVector3 point, normalOnB;  // normal from B toward A, B being the higher serial
  float distance;
};

struct ContactBegin {
  PairKey key;
  btVector3 velocityA, velocityB;
  std::vector<RawContact> points;
};

// Bullet's discrete world with exact substeps and a restitution that does not depend on how
// far apart a new contact was found.
class CarromDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  template <class BeforeSubstep>
  void runSubsteps(int count, btScalar h, BeforeSubstep&& before) {
    applyGravity();
    for (int i = 0; i < count; ++i) {
      before(i);
      internalSingleStepSimulation(h);
    }
    clearForces();
  }

 protected:
  // Speculative contacts carry no restitution; the motion clamp of integrateTransforms, contacts
  // within reach and the fix-up below keep fast bounces exact instead.
  void createPredictiveContacts(btScalar) override {}
  void solveConstraints(btContactSolverInfo& info) override;

 private:
  std::vector<std::pair<btManifoldPoint*, btScalar>> savedRestitution_;
};

// Ignored pairs get neither narrowphase nor a CCD clamp.
class CarromDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;
};

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct PhysicsWorld::Impl {
  explicit Impl(Vec3 gravity);
  ~Impl();

  void add(Collider& collider);
  void remove(Collider& collider);
  // Re-adds after a change of shape, kind or filter, keeping serial and event state.
  void refresh(Collider& collider);
  // Takes the transform's pose; a kinematic body follows it over the next step unless it jumps.
  void syncFromTransform(BodyState& s, bool jump = false);
  void applyRigidbody(BodyState& s);
  void setIgnored(BodyState& a, BodyState& b, bool ignore);
  unsigned maskOf(int layer) const { return layerMasks[unsigned(layer) & 31u]; }
  BodyState* live(std::uint64_t serial) const;
  void insertBody(BodyState& s);
  void removeBody(BodyState& s);

  void pushGameChanges();
  int substepCount(float dt) const;
  void simulate(float dt);
  void pullPoses();
  void gatherSubstep();
  void finishStep();
  void dispatchEvents();

  btDefaultCollisionConfiguration configuration;
  CarromDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  CarromDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  Vec3 gravity;

  std::vector<BodyState*> bodies;  // in the world, by serial
  std::uint64_t nextSerial = 1;
  std::array<unsigned, 32> layerMasks;
  // Ignored pairs last while both colliders stay in the world, across re-adds.
  std::vector<std::pair<Collider*, Collider*>> ignored;

  // As of the end of the last step, sorted.
  std::vector<PairKey> overlaps, touching;
  // Scratch of the current step.
  bool lastSubstep = false;
  std::vector<PairKey> stepOverlaps, stepTouching;
  std::vector<ContactBegin> begins;
  std::vector<PairKey> entered, exited;
};

}  // namespace engine
