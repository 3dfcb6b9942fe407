// The simulation step over Bullet: game-side changes in, exact substeps, poses out, events.
#include "platform/bullet/bulletWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/gameObject.h"

namespace engine {

namespace {

// A body free to move along every axis (one falling into a pocket) meets edges and several
// faces at once, which the solver resolves alike only in substeps of the same length: it gets
// at least four. Bodies held to a plane need substeps only by speed.
constexpr int kFreeBodySubsteps = 4;
// Sphere pairs with a trigger are looked at by speed too, and at least four times a step.
constexpr int kMinOverlapLooks = 4;
constexpr int kMaxSubsteps = 32;
constexpr btScalar kStill2 = 1e-4f;  // a hundredth of a unit a second, squared

bool freeAlongEveryAxis(const btRigidBody& body) {
  const btVector3& f = body.getLinearFactor();
  return f.x() != 0 && f.y() != 0 && f.z() != 0;
}

bool isIdentityChain(const GameObject* o) {
  for (; o; o = o->parent()) {
    const Transform& t = o->transform();
    if (t.localPosition() != Vec3(0.0f) || t.localRotation() != Quat(1, 0, 0, 0) ||
        t.localScale() != Vec3(1.0f))
      return false;
  }
  return true;
}

// Under an untransformed parent the local pose is the world pose: exact and cheap.
void writeWorldPose(GameObject& object, const btTransform& pose) {
  Transform& t = object.transform();
  const Vec3 p = toVec(pose.getOrigin());
  const Quat q = toQuat(pose.getRotation());
  if (isIdentityChain(object.parent())) {
    t.setLocalPose(p, q);
  } else {
    t.setPose(p, q);
  }
}

btScalar meanOf(btScalar a, btScalar b) { return (a + b) * btScalar(0.5); }
btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return meanOf(a->getFriction(), b->getFriction());
}
btScalar combinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return meanOf(a->getRestitution(), b->getRestitution());
}
btScalar combinedRollingFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return meanOf(a->getRollingFriction(), b->getRollingFriction());
}

void onSubstepDone(btDynamicsWorld* world, btScalar h) {
  static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo())->gatherSubstep(h);
}

btVector3 velocityAt(const btCollisionObject* object, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body) return {0, 0, 0};
  return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

btVector3 velocityBefore(const BodyState& s) {
  switch (s.kind) {
    case BodyKind::Dynamic:
      return s.preVelocity;
    case BodyKind::Kinematic:
      return s.stepVelocity;
    case BodyKind::Static:
      break;
  }
  return {0, 0, 0};
}

// Midway between the surfaces where they meet: a point found apart, which the solver let touch
// within this substep, is where the bodies' motion brings them together.
btVector3 meetingPoint(const btManifoldPoint& p, const btVector3& v0, const btVector3& v1,
                       btScalar h) {
  const btVector3& a = p.getPositionWorldOnA();
  const btVector3& b = p.getPositionWorldOnB();
  const btScalar apart = (a - b).dot(p.m_normalWorldOnB);
  const btScalar closing = (v1 - v0).dot(p.m_normalWorldOnB);
  const btScalar t = apart > 0 && closing > 0 ? std::min(apart / closing, h) : 0;
  return (a + b + (v0 + v1) * t) * btScalar(0.5);
}

const btSphereShape* sphereOf(const BodyState& s) {
  const btCollisionShape* shape = s.body->getCollisionShape();
  return shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? static_cast<const btSphereShape*>(shape)
                                                         : nullptr;
}

btVector3 substepStartOf(const BodyState& s) {
  return s.kind == BodyKind::Static ? s.body->getWorldTransform().getOrigin() : s.substepStart;
}

btVector3 centreWithin(const BodyState& s, btScalar along) {
  return substepStartOf(s).lerp(s.body->getWorldTransform().getOrigin(), along);
}

btTransform interpolate(const btTransform& a, const btTransform& b, btScalar t) {
  return btTransform(a.getRotation().slerp(b.getRotation(), t),
                     a.getOrigin().lerp(b.getOrigin(), t));
}

bool contains(const std::vector<PairKey>& sorted, const PairKey& key) {
  return std::binary_search(sorted.begin(), sorted.end(), key);
}

void sortUnique(std::vector<PairKey>& keys) {
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
}

std::vector<PairKey> difference(const std::vector<PairKey>& a, const std::vector<PairKey>& b) {
  std::vector<PairKey> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

}  // namespace

// ---- helpers shared by the backend -----------------------------------------

BodyState* stateOf(const btCollisionObject* object) {
  return object ? static_cast<BodyState*>(object->getUserPointer()) : nullptr;
}

bool partsOfOneBody(const btCollisionObject* a, const btCollisionObject* b) {
  const BodyState* sa = stateOf(a);
  const BodyState* sb = stateOf(b);
  return sa && sb && sa->owner && sa->owner == sb->owner;
}

PairKey pairOf(const BodyState& x, const BodyState& y) {
  return x.serial < y.serial ? PairKey{x.serial, y.serial} : PairKey{y.serial, x.serial};
}

btTransform worldPoseOf(const GameObject& object) {
  const Transform& t = object.transform();
  if (isIdentityChain(object.parent()))
    return btTransform(toBt(t.localRotation()), toBt(t.localPosition()));
  return btTransform(toBt(t.rotation()), toBt(t.position()));
}

namespace {

// A sphere that cannot move along the normal of the static box face it lies over keeps the same
// distance, and an inert contact, until it leaves that face or either is put elsewhere: the
// resting pieces over the board. Such a pair keeps its manifold without being recomputed.
bool restsOnFrozenFace(const btCollisionObject* a, const btCollisionObject* b) {
  const btCollisionObject* box = isFixed(a) ? a : isFixed(b) ? b : nullptr;
  const btRigidBody* sphere = btRigidBody::upcast(box == a ? b : a);
  if (!box || !sphere || box->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
      sphere->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
      sphere->isStaticOrKinematicObject() || stateOf(box)->jumped || stateOf(sphere)->jumped)
    return false;
  const btVector3 half =
      static_cast<const btBoxShape*>(box->getCollisionShape())->getHalfExtentsWithMargin();
  const btVector3 centre =
      box->getWorldTransform().invXform(sphere->getWorldTransform().getOrigin());
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(centre[i]) <= half[i]) continue;
    if (face >= 0) return false;  // over an edge or a corner
    face = i;
  }
  if (face < 0) return false;
  const btVector3 normal = box->getWorldTransform().getBasis().getColumn(face);
  return (normal * sphere->getLinearFactor()).length2() <= btScalar(1e-10);
}

// A contact with a static body that the moving body can neither follow along the normal nor
// turn about: a y-frozen piece on the board. It could only ever produce zero impulses.
bool cannotAct(const btPersistentManifold& m) {
  const btRigidBody* a = btRigidBody::upcast(m.getBody0());
  const btRigidBody* b = btRigidBody::upcast(m.getBody1());
  const btRigidBody* moving = isFixed(a) ? b : isFixed(b) ? a : nullptr;
  if (!moving || moving->isStaticOrKinematicObject()) return false;
  constexpr btScalar kTiny = 1e-10f;
  for (int k = 0; k < m.getNumContacts(); ++k) {
    const btManifoldPoint& p = m.getContactPoint(k);
    const btVector3& n = p.m_normalWorldOnB;
    const btVector3 arm = (moving == a ? p.getPositionWorldOnA() : p.getPositionWorldOnB()) -
                          moving->getCenterOfMassPosition();
    if ((n * moving->getLinearFactor()).length2() > kTiny ||
        (arm.cross(n) * moving->getAngularFactor()).length2() > kTiny * arm.length2())
      return false;
  }
  return true;
}

// A compound's pair keeps one algorithm per part it overlaps and drops the others; with none
// left and the other body's bounds clear of the whole compound's, a pass finds and drops
// nothing: the pieces gliding over the catch floor.
bool clearOfCompound(const btCollisionObject* compound, const btCollisionObject* other,
                     const btManifoldArray& manifolds) {
  if (manifolds.size() > 0 || other->getCollisionShape()->isCompound()) return false;
  btVector3 min0, max0, min1, max1;
  compound->getCollisionShape()->getAabb(compound->getWorldTransform(), min0, max0);
  other->getCollisionShape()->getAabb(other->getWorldTransform(), min1, max1);
  return !TestAabbAgainstAabb2(min0, max0, min1, max1);
}

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const bool compoundA = a->getCollisionShape()->isCompound();
  const bool compound = compoundA || b->getCollisionShape()->isCompound();
  const bool frozen = !compound && restsOnFrozenFace(a, b);
  auto& carrom = static_cast<CarromDispatcher&>(dispatcher);
  btManifoldArray& manifolds = carrom.scratch;
  manifolds.resize(0);
  if (pair.m_algorithm && (compound || frozen)) {
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (compound && clearOfCompound(compoundA ? a : b, compoundA ? b : a, manifolds)) return;
    if (frozen && manifolds.size() == 1 && manifolds[0]->getNumContacts() > 0) {
      carrom.onFrozenFaces.push_back(manifolds[0]);
      return;
    }
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
  if (!frozen || !pair.m_algorithm) return;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) carrom.onFrozenFaces.push_back(manifolds[i]);
}

}  // namespace

// ---- Bullet subclasses -----------------------------------------------------

void SphereSphereWithinReach::processCollision(const btCollisionObjectWrapper* a,
                                               const btCollisionObjectWrapper* b,
                                               const btDispatcherInfo& info,
                                               btManifoldResult* result) {
  const btScalar saved = result->m_closestPointDistanceThreshold;
  result->m_closestPointDistanceThreshold = std::max(saved, btScalar(kSpeculativeReach));
  btSphereSphereCollisionAlgorithm::processCollision(a, b, info, result);
  result->m_closestPointDistanceThreshold = saved;
}

btCollisionAlgorithm* SphereSphereWithinReach::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SphereSphereWithinReach));
  return new (memory) SphereSphereWithinReach(nullptr, ci, a, b);
}

void CarromDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  savedRestitution_.clear();
  hidden_.clear();
  shifts_.clear();
  responds_.resize(m_dispatcher1->getNumManifolds());
  for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
    btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
    responds_[i] = m_dispatcher1->needsResponse(m->getBody0(), m->getBody1());
    if (!responds_[i]) continue;
    if (static_cast<CarromDispatcher*>(m_dispatcher1)->onFrozenFace(m) || cannotAct(*m)) {
      // Kept out of the solve, and kept for the events. (The first also covers the manifolds
      // the near callback leaves as they were.)
      hidden_.emplace_back(m, m->getNumContacts());
      m->setNumContacts(0);
      continue;
    }
    prepareContacts(*m, info);
  }
  sleepOrWakeIslands();
  solveIslands(info);
  for (auto& [point, restitution] : savedRestitution_) point->m_combinedRestitution = restitution;
  for (auto& [manifold, count] : hidden_) manifold->setNumContacts(count);
}

namespace {

int islandOf(const btPersistentManifold* m) {
  return m->getBody0()->getIslandTag() >= 0 ? m->getBody0()->getIslandTag()
                                            : m->getBody1()->getIslandTag();
}

}  // namespace

void CarromDynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  movingStale_ = true;
}

void CarromDynamicsWorld::removeRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::removeRigidBody(body);
  movingStale_ = true;
}

void CarromDynamicsWorld::removeCollisionObject(btCollisionObject* object) {
  btDiscreteDynamicsWorld::removeCollisionObject(object);
  movingStale_ = true;
}

const btAlignedObjectArray<btCollisionObject*>& CarromDynamicsWorld::movingObjects() {
  if (movingStale_) {
    moving_.resize(0);
    for (int i = 0; i < m_collisionObjects.size(); ++i)
      if (!isFixed(m_collisionObjects[i])) moving_.push_back(m_collisionObjects[i]);
    movingStale_ = false;
  }
  return moving_;
}

// Bullet's bounds of a moving body, for a sphere without its two virtual calls: where it is and
// where it is predicted to be, each widened by the contact threshold.
void CarromDynamicsWorld::updateSphereAabb(btRigidBody& body, const btSphereShape& sphere) {
  const btScalar r = sphere.btSphereShape::getMargin();
  const btVector3 extent(r, r, r),
      threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  const btVector3& now = body.getWorldTransform().getOrigin();
  const btVector3& next = body.getInterpolationWorldTransform().getOrigin();
  btVector3 min = now - extent, max = now + extent, min2 = next - extent, max2 = next + extent;
  min -= threshold;
  max += threshold;
  min2 -= threshold;
  max2 += threshold;
  min.setMin(min2);
  max.setMax(max2);
  if ((max - min).length2() < btScalar(1e12))
    m_broadphasePairCache->setAabb(body.getBroadphaseHandle(), min, max, m_dispatcher1);
  else
    updateSingleAabb(&body);  // which takes a body gone astray out of the simulation
}

void CarromDynamicsWorld::updateAabbs() {
  const btAlignedObjectArray<btCollisionObject*>& moving = movingObjects();
  for (int i = 0; i < moving.size(); ++i) {
    btCollisionObject* o = moving[i];
    if (!o->isActive()) continue;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE && !o->isKinematicObject() &&
        getDispatchInfo().m_useContinuous)
      updateSphereAabb(*btRigidBody::upcast(o), *static_cast<const btSphereShape*>(shape));
    else
      updateSingleAabb(o);
  }
}

void CarromDynamicsWorld::calculateSimulationIslands() {
  // A static or kinematic body keeps the tag -1 it was made with; the others are the elements,
  // in the order of the collision objects, as in Bullet.
  // A static body's hit fraction stays 1: only a moving body's sweep sets one.
  islandBodies_.resize(0);
  const btAlignedObjectArray<btCollisionObject*>& moving = movingObjects();
  for (int i = 0; i < moving.size(); ++i) {
    btCollisionObject* o = moving[i];
    o->setHitFraction(1);
    if (o->isKinematicObject()) continue;
    o->setIslandTag(islandBodies_.size());
    islandBodies_.push_back(o);
  }
  islands_.reset(islandBodies_.size());
  nearKinematic_.assign(size_t(islandBodies_.size()), 0);
  btOverlappingPairCache* pairs = m_broadphasePairCache->getOverlappingPairCache();
  const btBroadphasePair* pair = pairs->getOverlappingPairArrayPtr();
  for (int i = 0; i < pairs->getNumOverlappingPairs(); ++i, ++pair) {
    const auto* a = static_cast<const btCollisionObject*>(pair->m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair->m_pProxy1->m_clientObject);
    if (a->isKinematicObject() && !b->isStaticOrKinematicObject())
      nearKinematic_[size_t(b->getIslandTag())] = 1;
    if (b->isKinematicObject() && !a->isStaticOrKinematicObject())
      nearKinematic_[size_t(a->getIslandTag())] = 1;
    if (a->mergesSimulationIslands() && b->mergesSimulationIslands())
      islands_.unite(a->getIslandTag(), b->getIslandTag());
  }
  for (int i = 0; i < islandBodies_.size(); ++i) {
    islandBodies_[i]->setIslandTag(islands_.find(i));
    islandBodies_[i]->setCompanionId(-1);
  }
  groupIslands();
}

// Bullet sorts the union-find elements by island, which leaves each island's bodies in an
// order of its sort's making; the solve does not depend on the order of the bodies, only on
// that of the islands (by root) and of the manifolds. A counting sort by root gives the same
// islands in the same order. An island asleep that no kinematic body comes near stays asleep
// and is not solved, and none of its contacts goes to the solver: it is left out.
void CarromDynamicsWorld::groupIslands() {
  const int count = islandBodies_.size();
  islandFill_.assign(size_t(count), 0);
  islandLive_.assign(size_t(count), 0);
  for (int i = 0; i < count; ++i) {
    const auto root = size_t(islandBodies_[i]->getIslandTag());
    ++islandFill_[root];
    if (islandBodies_[i]->getActivationState() != ISLAND_SLEEPING || nearKinematic_[size_t(i)])
      islandLive_[root] = 1;
  }
  islandRoots_.clear();
  islandBegins_.clear();
  int at = 0;
  for (int root = 0; root < count; ++root) {
    const int size = islandFill_[size_t(root)];
    islandFill_[size_t(root)] = at;
    if (size == 0 || !islandLive_[size_t(root)]) continue;
    islandRoots_.push_back(root);
    islandBegins_.push_back(at);
    at += size;
  }
  islandBegins_.push_back(at);
  islandMembers_.resize(size_t(at));
  for (int i = 0; i < count; ++i) {
    const auto root = size_t(islandBodies_[i]->getIslandTag());
    if (islandLive_[root]) islandMembers_[size_t(islandFill_[root]++)] = islandBodies_[i];
  }
}

// An island sleeps once none of its bodies is awake for good; otherwise its sleepers wake.
void CarromDynamicsWorld::sleepOrWakeIslands() {
  for (size_t island = 0; island < islandRoots_.size(); ++island) {
    const auto start = islandMembers_.begin() + islandBegins_[island];
    const auto end = islandMembers_.begin() + islandBegins_[island + 1];
    const bool allSleeping = std::none_of(start, end, [](const btCollisionObject* o) {
      const int state = o->getActivationState();
      return state == ACTIVE_TAG || state == DISABLE_DEACTIVATION;
    });
    for (auto it = start; it != end; ++it) {
      btCollisionObject* o = *it;
      if (allSleeping) {
        o->setActivationState(ISLAND_SLEEPING);
      } else if (o->getActivationState() == ISLAND_SLEEPING) {
        o->setActivationState(WANTS_DEACTIVATION);
        o->setDeactivationTime(0);
      }
    }
  }
  // A moving kinematic body wakes what it touches.
  islandManifolds_.resize(0);
  for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
    btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING)
      continue;
    if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING &&
        a->hasContactResponse())
      b->activate();
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING &&
        b->hasContactResponse())
      a->activate();
    if (responds_[i]) islandManifolds_.push_back(m);
  }
}

// Islands with a body awake go to the solver in batches of islands, in Bullet's order.
void CarromDynamicsWorld::solveIslands(const btContactSolverInfo& info) {
  islandManifolds_.quickSort([](const btPersistentManifold* a, const btPersistentManifold* b) {
    return islandOf(a) < islandOf(b);
  });
  int manifold = 0;
  for (size_t island = 0; island < islandRoots_.size(); ++island) {
    const auto start = islandMembers_.begin() + islandBegins_[island];
    const auto end = islandMembers_.begin() + islandBegins_[island + 1];
    const int root = islandRoots_[island];
    const int first = manifold;
    while (manifold < islandManifolds_.size() && islandOf(islandManifolds_[manifold]) == root)
      ++manifold;
    if (std::none_of(start, end, [](const btCollisionObject* o) { return o->isActive(); }))
      continue;
    batchBodies_.insert(batchBodies_.end(), start, end);
    for (int k = first; k < manifold; ++k) batchManifolds_.push_back(islandManifolds_[k]);
    if (int(batchManifolds_.size()) > info.m_minimumSolverBatchSize) solveBatch(info);
  }
  solveBatch(info);
}

void CarromDynamicsWorld::solveBatch(const btContactSolverInfo& info) {
  // A manifold without points (or with them hidden) gives the solver nothing to do.
  std::erase_if(batchManifolds_,
                [](const btPersistentManifold* m) { return m->getNumContacts() == 0; });
  if (!batchBodies_.empty() || !batchManifolds_.empty())
    m_constraintSolver->solveGroup(batchBodies_.data(), int(batchBodies_.size()),
                                   batchManifolds_.data(), int(batchManifolds_.size()), nullptr, 0,
                                   info, m_debugDrawer, m_dispatcher1);
  batchBodies_.clear();
  batchManifolds_.clear();
}

// Bullet's solver aims a point found at a positive distance at "touching by the end of the
// substep" and mixes that with restitution, so a bounce would depend on where the contact was
// first seen. A point that will touch within this substep bounces now with its full
// restitution, and the bodies are shifted afterwards to where that bounce really leaves them;
// the other points only keep the bodies from passing each other.
void CarromDynamicsWorld::prepareContacts(btPersistentManifold& m,
                                          const btContactSolverInfo& info) {
  btRigidBody* a = btRigidBody::upcast(const_cast<btCollisionObject*>(m.getBody0()));
  btRigidBody* b = btRigidBody::upcast(const_cast<btCollisionObject*>(m.getBody1()));
  const btManifoldPoint* deepest = nullptr;  // of the points touching within the substep
  btScalar lost = 0;                         // how much too early that one turns back
  for (int k = 0; k < m.getNumContacts(); ++k) {
    btManifoldPoint& p = m.getContactPoint(k);
    const btScalar d = p.getDistance();
    if (d <= 0) continue;
    const btVector3 relative =
        velocityAt(a, p.getPositionWorldOnA()) - velocityAt(b, p.getPositionWorldOnB());
    const btScalar approach = -relative.dot(p.m_normalWorldOnB);
    if (approach * info.m_timeStep < d) {
      if (p.m_combinedRestitution == 0) continue;
      savedRestitution_.emplace_back(&p, p.m_combinedRestitution);
      p.m_combinedRestitution = 0;
      continue;
    }
    const bool bounces = approach >= info.m_restitutionVelocityThreshold;
    const btScalar loss = d * (1 + (bounces ? p.m_combinedRestitution : 0));
    p.m_distance1 = 0;
    if (loss > lost) {
      lost = loss;
      deepest = &p;
    }
  }
  const btScalar wa = a->getInvMass(), wb = b->getInvMass();
  if (!deepest || wa + wb == 0) return;
  const btVector3 toward = deepest->m_normalWorldOnB * (lost / (wa + wb));  // from B toward A
  if (wa > 0) shifts_.push_back({a, -toward * wa});
  if (wb > 0) shifts_.push_back({b, toward * wb});
}

btScalar CarromDynamicsWorld::DampingFactor::of(btScalar damping, btScalar h) {
  if (damping != damping_ || h != h_) {
    damping_ = damping;
    h_ = h;
    factor_ = std::pow(btScalar(1) - damping, h);
  }
  return factor_;
}

// Bullet's damping, with its power worked out once per substep length, and where the body will
// be for its bounds: a sphere's do not depend on how it turns, so only its centre is moved on.
void CarromDynamicsWorld::predictUnconstraintMotion(btScalar h) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->setLinearVelocity(body->getLinearVelocity() *
                            linearDamping_.of(body->getLinearDamping(), h));
    body->setAngularVelocity(body->getAngularVelocity() *
                             angularDamping_.of(body->getAngularDamping(), h));
    btTransform& predicted = body->getInterpolationWorldTransform();
    if (body->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      predicted = body->getWorldTransform();
      predicted.setOrigin(predicted.getOrigin() + body->getLinearVelocity() * h);
    } else {
      body->predictIntegratedTransform(h, predicted);
    }
  }
}

void CarromDynamicsWorld::integrateTransforms(btScalar h) {
  btDiscreteDynamicsWorld::integrateTransforms(h);
  for (const Shift& s : shifts_) s.body->translate(s.by * s.body->getLinearFactor());
}

void CarromDynamicsWorld::updateActivationState(btScalar h) {
  btDiscreteDynamicsWorld::updateActivationState(h);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ACTIVE_TAG || body->isStaticOrKinematicObject() ||
        body->getLinearFactor().y() != 0)
      continue;
    const btScalar linear = body->getLinearSleepingThreshold();
    const btScalar angular = body->getAngularSleepingThreshold();
    if (body->getLinearVelocity().length2() < linear * linear &&
        body->getAngularVelocity().length2() < angular * angular)
      body->setActivationState(WANTS_DEACTIVATION);
  }
}

bool CarromDispatcher::needsResponse(const btCollisionObject* a, const btCollisionObject* b) {
  return btCollisionDispatcher::needsResponse(a, b) && a->checkCollideWith(b) &&
         b->checkCollideWith(a) && !partsOfOneBody(a, b);
}

btPersistentManifold* CarromDispatcher::getNewManifold(const btCollisionObject* a,
                                                       const btCollisionObject* b) {
  btPersistentManifold* m = btCollisionDispatcher::getNewManifold(a, b);
  m->setContactBreakingThreshold(
      std::max(m->getContactBreakingThreshold(), btScalar(kSpeculativeReach)));
  return m;
}

void CarromDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs,
                                                 const btDispatcherInfo& info,
                                                 btDispatcher* dispatcher) {
  onFrozenFaces.clear();
  btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
}

bool CarromDispatcher::onFrozenFace(const btPersistentManifold* m) const {
  return std::find(onFrozenFaces.begin(), onFrozenFaces.end(), m) != onFrozenFaces.end();
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
      !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  if ((isFixed(oa) && isFixed(ob)) || partsOfOneBody(oa, ob)) return false;
  return oa->checkCollideWith(ob) && ob->checkCollideWith(oa);
}

// ---- Impl --------------------------------------------------------------------

PhysicsWorld::Impl::Impl(Vec3 g) : gravity(g) {
  layerMasks.fill(kAllLayers);
  gCalculateCombinedFrictionCallback = &combinedFriction;
  gCalculateCombinedRestitutionCallback = &combinedRestitution;
  gCalculateCombinedRollingFrictionCallback = &combinedRollingFriction;
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  dispatcher.setNearCallback(&nearCallback);
  boxSphere.m_swapped = true;
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
  dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
  dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                         &sphereSphere);
  world.setGravity(toBt(g));
  world.setInternalTickCallback(&onSubstepDone, this);
  world.getDispatchInfo().m_useContinuous = true;
  // Static boxes are re-filed only when the game moves them (syncFromTransform); re-filing the
  // floor every substep would re-test it against every piece.
  world.setForceUpdateAllAabbs(false);
  // Leaves stretch ahead of moving bodies, so a piece is re-filed every few substeps, not each.
  broadphase.m_prediction = 1;
  // Every penetration is undone by split impulse, which moves bodies without adding speed, and
  // mostly within one substep; Bullet's default feeds shallow ones back into the velocity and
  // bounces gain energy.
  btContactSolverInfo& solving = world.getSolverInfo();
  solving.m_splitImpulsePenetrationThreshold = 0;
  solving.m_erp2 = 0.8f;
  // The solver stops once the contacts are met instead of always running ten rounds.
  solving.m_leastSquaresResidualThreshold = 1e-7f;
}

PhysicsWorld::Impl::~Impl() {
  for (BodyState* s : bodies) {
    world.removeRigidBody(s->body.get());
    s->world = nullptr;
  }
}

BodyState* PhysicsWorld::Impl::live(std::uint64_t serial) const {
  auto it = std::lower_bound(bodies.begin(), bodies.end(), serial,
                             [](const BodyState* s, std::uint64_t v) { return s->serial < v; });
  return it != bodies.end() && (*it)->serial == serial ? *it : nullptr;
}

void PhysicsWorld::Impl::pushGameChanges() {
  for (BodyState* s : bodies) {
    const GameObject& object = s->collider->gameObject();
    // A rescale changes the stamp too, so the scale is only compared after a change.
    if (object.layer() != s->layer) {
      refresh(*s->collider);
    } else if (object.transform().worldStamp() != s->poseStamp) {
      if (object.transform().lossyScale() != s->builtScale) {
        refresh(*s->collider);
      } else {
        syncFromTransform(*s);
      }
    }
  }
}

const std::vector<BodyState*>& PhysicsWorld::Impl::movingBodies() {
  if (movingStale) {
    moving.clear();
    for (BodyState* s : bodies)
      if (s->kind != BodyKind::Static) moving.push_back(s);
    movingStale = false;
  }
  return moving;
}

void PhysicsWorld::Impl::planStep(float dt) {
  btScalar fastest2 = 0;
  bool freeBodyAwake = false;
  for (const BodyState* s : movingBodies()) {
    fastest2 = std::max(fastest2, s->body->getLinearVelocity().length2());
    if (s->kind == BodyKind::Dynamic && s->body->isActive() && freeAlongEveryAxis(*s->body))
      freeBodyAwake = true;
    if (s->kind == BodyKind::Kinematic)
      fastest2 = std::max(fastest2,
                          (s->target.getOrigin() - s->stepStart.getOrigin()).length2() / (dt * dt));
  }
  // Two bodies may close in at twice the fastest speed; within one substep they must stay
  // inside the speculative reach.
  const int bySpeed = int(std::ceil(2 * std::sqrt(fastest2) * dt / kSpeculativeReach));
  substeps = std::clamp(bySpeed, freeBodyAwake ? kFreeBodySubsteps : 1, kMaxSubsteps);
  overlapLooks = std::clamp(bySpeed, kMinOverlapLooks, kMaxSubsteps);
}

void PhysicsWorld::Impl::simulate(float dt) {
  planStep(dt);  // brings `moving` up to date
  const int n = substeps;
  for (BodyState* s : moving) {
    if (s->kind != BodyKind::Kinematic) continue;
    btVector3 angular;
    btTransformUtil::calculateVelocity(s->stepStart, s->target, dt, s->stepVelocity, angular);
    s->body->setLinearVelocity(s->stepVelocity);
    s->body->setAngularVelocity(angular);
  }
  world.runSubsteps(n, dt / btScalar(n), [&](int i) {
    substep = i;
    lastSubstep = i == n - 1;
    const btScalar t = btScalar(i + 1) / btScalar(n);
    for (BodyState* s : moving) {
      s->substepStart = s->body->getWorldTransform().getOrigin();
      if (s->kind == BodyKind::Dynamic) s->preVelocity = s->body->getLinearVelocity();
      if (s->kind != BodyKind::Kinematic) continue;
      const btTransform pose = interpolate(s->stepStart, s->target, t);
      s->body->setWorldTransform(pose);
      s->body->setInterpolationWorldTransform(pose);
    }
  });
  for (BodyState* s : moving)
    if (s->kind == BodyKind::Kinematic) s->stepStart = s->target;
}

void PhysicsWorld::Impl::pullPoses() {
  for (BodyState* s : movingBodies()) {
    if (s->kind != BodyKind::Dynamic) continue;
    const btTransform& pose = s->body->getWorldTransform();
    if (pose == s->written) continue;
    GameObject& object = s->collider->gameObject();
    writeWorldPose(object, pose);
    s->written = pose;
    s->poseStamp = object.transform().worldStamp();
  }
}

// Two spheres overlap when their centres, followed along their paths, are near enough at one of
// the step's evenly spaced looks that fall within this substep: whether a body crosses a volume
// then does not depend on how the step is divided. Other shapes: their contact points as of the
// substep's start.
bool PhysicsWorld::Impl::overlapsInSubstep(const BodyState& a, const BodyState& b,
                                           btScalar nearest) const {
  const btSphereShape* sa = sphereOf(a);
  const btSphereShape* sb = sphereOf(b);
  if (!sa || !sb) return nearest <= 0;
  const btScalar reach = sa->getRadius() + sb->getRadius();
  // Look k of L lies in substep j of n when k / L is in [j / n, (j + 1) / n).
  const int first = (substep * overlapLooks + substeps - 1) / substeps;
  const int end = ((substep + 1) * overlapLooks + substeps - 1) / substeps;
  for (int k = first; k < end; ++k) {
    const btScalar along = btScalar(k * substeps - substep * overlapLooks) / btScalar(overlapLooks);
    if ((centreWithin(a, along) - centreWithin(b, along)).length2() <= reach * reach) return true;
  }
  return false;
}

void PhysicsWorld::Impl::gatherSubstep(btScalar h) {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    BodyState* sa = stateOf(m->getBody0());
    BodyState* sb = stateOf(m->getBody1());
    if (!sa || !sb) continue;
    btScalar nearest = BT_LARGE_FLOAT;
    for (int k = 0; k < m->getNumContacts(); ++k)
      nearest = std::min(nearest, m->getContactPoint(k).getDistance());
    const PairKey key = pairOf(*sa, *sb);
    if (sa->collider->isTrigger() || sb->collider->isTrigger()) {
      if (overlapsInSubstep(*sa, *sb, nearest)) stepOverlaps.push_back(key);
      continue;
    }
    if (m->getNumContacts() == 0) continue;
    if (sa->kind != BodyKind::Dynamic && sb->kind != BodyKind::Dynamic) continue;
    if (nearest > kTouchingSlack) continue;
    bool known =
        contains(touching, key) || std::any_of(begins.begin(), begins.end(),
                                               [&](const ContactBegin& b) { return b.key == key; });
    if (!known && nearest <= 0) {
      // Lower serial is A; Bullet's normal points from body1 toward body0.
      const bool flip = sa->serial > sb->serial;
      const btVector3 v0 = velocityBefore(*sa), v1 = velocityBefore(*sb);
      ContactBegin begin{key, flip ? v1 : v0, flip ? v0 : v1, {}};
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (p.getDistance() > kTouchingSlack) continue;  // a speculative point, not a contact
        const btVector3 mid = meetingPoint(p, v0, v1, h);
        begin.points.push_back(
            {mid, flip ? -p.m_normalWorldOnB : p.m_normalWorldOnB, p.getDistance()});
      }
      begins.push_back(std::move(begin));
      known = true;
    }
    if (known && lastSubstep) stepTouching.push_back(key);
  }
}

void PhysicsWorld::Impl::finishStep() {
  for (BodyState* s : jumpedBodies) s->jumped = false;
  jumpedBodies.clear();
  sortUnique(stepOverlaps);
  sortUnique(stepTouching);
  entered = difference(stepOverlaps, overlaps);
  exited = difference(overlaps, stepOverlaps);
  overlaps.swap(stepOverlaps);
  touching.swap(stepTouching);
  stepOverlaps.clear();
  stepTouching.clear();
}

// ---- events --------------------------------------------------------------------

namespace {

// The objects that hear about a collider: its own, and its body's when that is an ancestor.
std::vector<GameObject*> listenersOf(const Collider& c) {
  std::vector<GameObject*> out{&c.gameObject()};
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
    out.push_back(&rb->gameObject());
  return out;
}

// Calls `call` on every active component of the listeners while both colliders stay in the world.
template <class Call>
void deliver(const PhysicsWorld::Impl& w, std::uint64_t self, std::uint64_t other, Call&& call) {
  BodyState* s = w.live(self);
  if (!s) return;
  for (GameObject* object : listenersOf(*s->collider)) {
    std::vector<Component*> components;
    for (auto& c : object->components()) components.push_back(c.get());
    for (Component* c : components) {
      BodyState* a = w.live(self);
      BodyState* b = w.live(other);
      if (!a || !b) return;
      if (c->isActiveAndEnabled()) call(*c, *a, *b);
    }
  }
}

Collision collisionFor(const BodyState& self, const BodyState& other, const ContactBegin& begin,
                       bool selfIsA) {
  Collision out;
  out.collider = other.collider;
  out.rigidbody = other.collider->attachedRigidbody();
  const btVector3 relative =
      selfIsA ? begin.velocityA - begin.velocityB : begin.velocityB - begin.velocityA;
  out.relativeVelocity = toVec(relative);
  for (const RawContact& p : begin.points) {
    const btVector3 normal = selfIsA ? p.normalOnB : -p.normalOnB;
    out.contacts.push_back(
        {toVec(p.point), toVec(normal), self.collider, other.collider, p.distance});
  }
  return out;
}

}  // namespace

void PhysicsWorld::Impl::dispatchEvents() {
  const std::vector<PairKey> enters = std::move(entered), exits = std::move(exited);
  const std::vector<ContactBegin> contacts = std::move(begins);
  entered.clear();
  exited.clear();
  begins.clear();
  const auto trigger = [this](const PairKey& key, void (Component::*handler)(Collider&)) {
    const auto send = [handler](Component& c, BodyState&, BodyState& other) {
      (c.*handler)(*other.collider);
    };
    deliver(*this, key.a, key.b, send);
    deliver(*this, key.b, key.a, send);
  };
  for (const PairKey& key : enters) trigger(key, &Component::onTriggerEnter);
  for (const PairKey& key : exits) trigger(key, &Component::onTriggerExit);
  for (const ContactBegin& begin : contacts) {
    for (bool selfIsA : {true, false}) {
      const std::uint64_t self = selfIsA ? begin.key.a : begin.key.b;
      const std::uint64_t other = selfIsA ? begin.key.b : begin.key.a;
      deliver(*this, self, other, [&](Component& c, BodyState& s, BodyState& o) {
        c.onCollisionEnter(collisionFor(s, o, begin, selfIsA));
      });
    }
  }
}

// ---- PhysicsWorld ----------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Vec3 gravity) : impl_(std::make_unique<Impl>(gravity)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  w.pushGameChanges();
  w.simulate(dt);
  w.pullPoses();
  w.finishStep();
  w.dispatchEvents();
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

bool PhysicsWorld::anyBodyMoving() const {
  const std::vector<BodyState*>& moving = impl_->movingBodies();
  return std::any_of(moving.begin(), moving.end(), [](const BodyState* s) {
    if (s->kind == BodyKind::Kinematic) return s->stepVelocity.length2() > kStill2;
    return s->body->isActive() && s->body->getLinearVelocity().length2() > kStill2;
  });
}

// Every body out of Bullet, the broadphase emptied, and back in by first insertion with fresh
// serials: pairs, manifolds, the broadphase tree and event order come back as they would in a
// world built the same way, whichever bodies left and came back before.
void PhysicsWorld::forgetContacts() {
  Impl& w = *impl_;
  w.pushGameChanges();  // each body goes back in where the game has put it
  struct Filter {
    int group, mask;
  };
  std::vector<Filter> filters;
  for (BodyState* s : w.bodies) {
    const btBroadphaseProxy& proxy = *s->body->getBroadphaseHandle();
    filters.push_back({proxy.m_collisionFilterGroup, proxy.m_collisionFilterMask});
  }
  for (auto it = w.bodies.rbegin(); it != w.bodies.rend(); ++it)
    w.world.removeRigidBody((*it)->body.get());
  w.broadphase.resetPool(&w.dispatcher);
  std::vector<size_t> order(w.bodies.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return w.bodies[a]->firstSerial < w.bodies[b]->firstSerial;
  });
  std::vector<BodyState*> bodies;
  w.nextSerial = 1;
  for (size_t i : order) {
    BodyState& s = *w.bodies[i];
    s.serial = w.nextSerial++;
    w.world.addRigidBody(s.body.get(), filters[i].group, filters[i].mask);
    if (s.kind == BodyKind::Dynamic) s.body->activate(true);
    if (s.kind == BodyKind::Kinematic) {  // it starts where it is, as when first put in
      s.stepStart = s.target;
      s.stepVelocity.setZero();
      s.body->setLinearVelocity(btVector3(0, 0, 0));
      s.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    s.preVelocity.setZero();
    bodies.push_back(&s);
  }
  w.bodies = std::move(bodies);
  w.movingStale = true;
  w.overlaps.clear();
  w.touching.clear();
}

void PhysicsWorld::setGravity(const Vec3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(toBt(g));
  // Bullet skips sleeping bodies; every body that uses gravity follows the change.
  for (BodyState* s : impl_->bodies)
    if (s->kind == BodyKind::Dynamic && s->rigidbody->useGravity()) s->body->setGravity(toBt(g));
}

bool PhysicsWorld::layersCollide(int a, int b) const {
  return (impl_->maskOf(a) >> (unsigned(b) & 31u)) & 1u;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  Impl& w = *impl_;
  const unsigned la = unsigned(a) & 31u, lb = unsigned(b) & 31u;
  if (collide) {
    w.layerMasks[la] |= 1u << lb;
    w.layerMasks[lb] |= 1u << la;
  } else {
    w.layerMasks[la] &= ~(1u << lb);
    w.layerMasks[lb] &= ~(1u << la);
  }
  // New proxies find their pairs at once, so re-adding applies the matrix to resting bodies too.
  for (BodyState* s : w.bodies)
    if (unsigned(s->layer) == la || unsigned(s->layer) == lb) w.refresh(*s->collider);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
  BodyState* sa = a.state();
  BodyState* sb = b.state();
  if (!sa || !sb || !sa->world || !sb->world || sa == sb) return;
  impl_->setIgnored(*sa, *sb, ignore);
}

}  // namespace engine
