#pragma once
// Private to the Bullet backend: the world, the per-collider body state and the event bookkeeping.
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereSphereCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btUnionFind.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/physics.h"

namespace engine {

class GameObject;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// World pose of an object's transform.
btTransform worldPoseOf(const GameObject& object);

// Contacts are reported while bodies are this far apart: the most two bodies close in on each
// other within one substep below the substep cap, so no contact is found only once they overlap.
inline constexpr float kSpeculativeReach = 0.5f;
// A pair stays touching, for contact events, while it is no farther apart than this.
inline constexpr float kTouchingSlack = 0.02f;

enum class BodyKind { Static, Kinematic, Dynamic };

struct BodyState {
  Collider* collider = nullptr;
  PhysicsWorld::Impl* world = nullptr;  // null while out of the world
  std::uint64_t serial = 0;             // insertion order: keys pairs and orders events
  std::uint64_t firstSerial = 0;        // of its first insertion: an order history leaves alone
  BodyKind kind = BodyKind::Static;
  Rigidbody* rigidbody = nullptr;  // the Rigidbody driving this body (Dynamic or Kinematic)
  Rigidbody* owner = nullptr;      // the Rigidbody it belongs to: its parts never meet
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the root shape is last
  std::unique_ptr<btRigidBody> body;
  Vec3 builtScale{1.0f};
  int layer = 0;
  std::uint64_t poseStamp = 0;      // the transform's world stamp when last synced
  btTransform written;              // pose last written to the transform
  btTransform stepStart, target;    // kinematic motion over the next step
  btVector3 stepVelocity{0, 0, 0};  // kinematic velocity over the current step
  btVector3 preVelocity{0, 0, 0};   // before the current substep, for contact reports
  btVector3 substepStart{0, 0, 0};  // centre before the current substep, for trigger sweeps
  bool jumped = false;              // put where its transform said this step, not simulated there
};

BodyState* stateOf(const btCollisionObject* object);
// Static and not kinematic (Bullet marks kinematic bodies static as well).
inline bool isFixed(const btCollisionObject* o) {
  return o->isStaticObject() && !o->isKinematicObject();
}
// Two colliders of one Rigidbody, which never touch or overlap each other.
bool partsOfOneBody(const btCollisionObject* a, const btCollisionObject* b);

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
  // solveConstraints below solves contacts only; the board has no joints, and one added later
  // must not be ignored without a word.
  void addConstraint(btTypedConstraint*, bool) override {
    throw std::logic_error("the carrom world solves no joints");
  }
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void removeCollisionObject(btCollisionObject* object) override;

 protected:
  // Bullet's predictive contacts carry no restitution; contacts within the speculative reach and
  // the fix-up of solveConstraints give exact bounces instead (CCD clamps above the substep cap).
  void createPredictiveContacts(btScalar) override {}
  // Bullet predicts every non-static body each substep, asleep or not; one asleep stands still
  // where it is, so only awake bodies are predicted.
  void predictUnconstraintMotion(btScalar h) override;
  // Bullet walks every collision object for its bounds; the board's static parts never wake
  // (nothing activates a static body), so only the others are walked, in the same order.
  void updateAabbs() override;
  void updateSphereAabb(btRigidBody& body, const btSphereShape& sphere);
  // Bullet's islands, sleeping and batched solves, the same step for step, with the island
  // bookkeeping done over the moving bodies: Bullet's walks every collision object, the
  // board's hundred static parts among them, several times a substep.
  void calculateSimulationIslands() override;
  void solveConstraints(btContactSolverInfo& info) override;
  void integrateTransforms(btScalar h) override;
  // A body held to the board's plane sleeps as soon as it is still, not after Bullet's wait;
  // its island sleeps only once every body in it is still.
  void updateActivationState(btScalar h) override;

 private:
  struct Shift {
    btRigidBody* body;
    btVector3 by;
  };
  // (1 - damping)^h of the last damping and substep length asked for.
  class DampingFactor {
   public:
    btScalar of(btScalar damping, btScalar h);

   private:
    btScalar damping_ = -1, h_ = -1, factor_ = 1;
  };
  DampingFactor linearDamping_, angularDamping_;
  // The dynamic and kinematic bodies, in the order of the collision objects.
  const btAlignedObjectArray<btCollisionObject*>& movingObjects();
  btAlignedObjectArray<btCollisionObject*> moving_;
  bool movingStale_ = true;
  void prepareContacts(btPersistentManifold& m, const btContactSolverInfo& info);
  void groupIslands();
  void sleepOrWakeIslands();
  void solveIslands(const btContactSolverInfo& info);
  void solveBatch(const btContactSolverInfo& info);
  btUnionFind islands_;
  btAlignedObjectArray<btCollisionObject*> islandBodies_;  // by union-find element
  btAlignedObjectArray<btPersistentManifold*> islandManifolds_;
  // The islands by root, ascending, and their bodies: those of island k are
  // islandMembers_[islandBegins_[k] .. islandBegins_[k + 1]).
  std::vector<int> islandRoots_, islandBegins_, islandFill_;
  std::vector<char> islandLive_, nearKinematic_;  // by root; by element
  std::vector<btCollisionObject*> islandMembers_;
  std::vector<char> responds_;  // needsResponse of each manifold, this substep
  std::vector<btCollisionObject*> batchBodies_;
  std::vector<btPersistentManifold*> batchManifolds_;
  std::vector<std::pair<btManifoldPoint*, btScalar>> savedRestitution_;
  std::vector<std::pair<btPersistentManifold*, int>> hidden_;
  std::vector<Shift> shifts_;
};

// Bullet's sphere pair, which also reports points within the speculative reach (it otherwise
// waits for penetration).
class SphereSphereWithinReach : public btSphereSphereCollisionAlgorithm {
 public:
  using btSphereSphereCollisionAlgorithm::btSphereSphereCollisionAlgorithm;
  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
  };
};

// Ignored pairs and parts of one body get neither narrowphase nor a CCD clamp.
class CarromDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override;
  btPersistentManifold* getNewManifold(const btCollisionObject* a,
                                       const btCollisionObject* b) override;
  void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;
  // Whether the pass just made found the manifold's bodies resting on a frozen face.
  bool onFrozenFace(const btPersistentManifold* m) const;
  btManifoldArray scratch;                                 // for the near callback
  std::vector<const btPersistentManifold*> onFrozenFaces;  // a few, of the last pass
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
  // Takes the transform's pose; a kinematic body moves there over the next step unless it jumps.
  void syncFromTransform(BodyState& s, bool jump = false);
  void applyRigidbody(BodyState& s);
  void setIgnored(BodyState& a, BodyState& b, bool ignore);
  unsigned maskOf(int layer) const { return layerMasks[unsigned(layer) & 31u]; }
  BodyState* live(std::uint64_t serial) const;
  void insertBody(BodyState& s);
  void removeBody(BodyState& s);

  // Transforms moved, rescaled or re-layered by the game since the last sync; before every step
  // and query.
  void pushGameChanges();
  // Substeps and trigger looks of the next step, by the fastest body.
  void planStep(float dt);
  void simulate(float dt);
  void pullPoses();
  void gatherSubstep(btScalar h);
  bool overlapsInSubstep(const BodyState& a, const BodyState& b, btScalar nearest) const;
  void finishStep();
  void dispatchEvents();

  // Pools sized for a board's few hundred pairs (4,096 each by default, 4 MB a world); beyond
  // them Bullet takes from the heap.
  static btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration configuration{poolSizes()};
  CarromDispatcher dispatcher{&configuration};
  // The analytic sphere-box contact, which the default configuration leaves to GJK.
  btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
  SphereSphereWithinReach::CreateFunc sphereSphere;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  CarromDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  PairFilter filter;
  Vec3 gravity;

  std::vector<BodyState*> bodies;  // in the world, by serial
  // The dynamic and kinematic ones among them, by serial.
  const std::vector<BodyState*>& movingBodies();
  std::vector<BodyState*> moving;
  bool movingStale = true;
  std::vector<BodyState*> jumpedBodies;  // in the world and jumped this step
  std::uint64_t nextSerial = 1;
  std::array<unsigned, 32> layerMasks;
  // Ignored pairs last while both colliders stay in the world, across re-adds.
  std::vector<std::pair<Collider*, Collider*>> ignored;

  // As of the end of the last step, sorted.
  std::vector<PairKey> overlaps, touching;
  // Scratch of the current step.
  int substep = 0, substeps = 1, overlapLooks = 4;  // of the step being simulated
  bool lastSubstep = false;
  std::vector<PairKey> stepOverlaps, stepTouching;
  std::vector<ContactBegin> begins;
  std::vector<PairKey> entered, exited;
};

}  // namespace engine
