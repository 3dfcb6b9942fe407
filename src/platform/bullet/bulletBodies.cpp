// Colliders and rigidbodies as Bullet bodies: shapes, kinds, adding and removing.
#include <algorithm>

#include "platform/bullet/bulletWorld.h"
#include "platform/gameObject.h"
#include "platform/scene.h"

namespace engine {

namespace {

// Resting pieces may sleep; below these speeds for a while a body stops for good.
constexpr float kSleepLinear = 0.1f, kSleepAngular = 0.1f;

float minOf(const Vec3& v) { return std::min({v.x, v.y, v.z}); }

// Bullet keeps a box's or cylinder's margin inside its extents; tiny shapes need a smaller one.
template <class Shape>
std::unique_ptr<btCollisionShape> withFittedMargin(std::unique_ptr<Shape> shape, float smallest) {
  // Both sizes passed in are half extents. With a margin of 0.04, a half extent of 0.05 is below
  // 0.08, so the margin drops to 0.025. Setting it through the shape leaves the outer size as it
  // was.
  if (smallest < 2 * shape->getMargin()) shape->setMargin(smallest * 0.5f);
  return shape;
}

// The scale is baked into the dimensions, so a rescaled object needs new shapes: pushGameChanges
// compares builtScale and refreshes the body.
std::unique_ptr<btCollisionShape> primitive(const ShapePart& p, const Vec3& scale) {
  // A mirrored object has a negative scale; extents and radii must stay positive.
  const Vec3 s = glm::abs(scale);
  // Bullet's round shapes have a circular cross-section, so the larger of the two scales wins:
  // size 0.5 under scale (2, 1, 3) gives radius 1.5.
  const float radius = p.size.x * std::max(s.x, s.z);
  switch (p.type) {
    case ShapeType::Sphere:
      return std::make_unique<btSphereShape>(p.size.x * std::max({s.x, s.y, s.z}));
    case ShapeType::Box:
      return withFittedMargin(std::make_unique<btBoxShape>(toBt(p.size * s)), minOf(p.size * s));
    case ShapeType::Cylinder: {
      const float half = p.size.y * s.y;
      return withFittedMargin(std::make_unique<btCylinderShape>(btVector3(radius, half, radius)),
                              std::min(radius, half));
    }
    case ShapeType::Capsule: {
      // A capsule shorter than its own caps becomes a sphere: radius 0.5 with half height 0.3 is
      // raised to 0.5, leaving a middle part of 0. With half height 1.25 the middle part is 1.5.
      const float half = std::max(p.size.y * s.y, radius);  // includes the caps
      return std::make_unique<btCapsuleShape>(radius, 2 * (half - radius));
    }
  }
  return nullptr;
}

// Radius of a sphere that fits inside the part: what a CCD sweep may use.
float inscribedRadius(const ShapePart& p, const Vec3& scale) {
  const Vec3 s = glm::abs(scale);
  switch (p.type) {
    case ShapeType::Sphere:
      return p.size.x * std::max({s.x, s.y, s.z});
    case ShapeType::Box:
      return minOf(p.size * s);
    case ShapeType::Cylinder:
      return std::min(p.size.x * std::max(s.x, s.z), p.size.y * s.y);
    case ShapeType::Capsule:
      // No need to look at the height: primitive raises the half height to at least this radius.
      return p.size.x * std::max(s.x, s.z);
  }
  return 0.0f;
}

// The comparison is exact. A part that is off by a hair goes into a compound, which still places
// it correctly but gives up the closed-form sweeps and the CCD of a lone primitive.
bool isCentred(const ShapePart& p) {
  return p.center == Vec3(0.0f) && p.rotation == Quat(1, 0, 0, 0);
}

// The last entry of s.shapes is the shape the body uses. In front of it stand a compound's
// children, which the compound points to but does not own, so they must live as long as it does.
void buildShapes(BodyState& s, const std::vector<ShapePart>& parts, const Vec3& scale) {
  s.shapes.clear();
  if (parts.size() == 1 && isCentred(parts[0])) {
    s.shapes.push_back(primitive(parts[0], scale));
    return;
  }
  auto compound = std::make_unique<btCompoundShape>(false, int(parts.size()));
  for (const ShapePart& p : parts) {
    s.shapes.push_back(primitive(p, scale));
    // The offset takes the signed scale, so mirroring moves a part to the other side even though
    // its own size ignores the sign.
    compound->addChildShape(btTransform(toBt(p.rotation), toBt(p.center * scale)),
                            s.shapes.back().get());
  }
  s.shapes.push_back(std::move(compound));
}

// The search starts at the collider's own object and climbs. A disabled rigidbody is passed over,
// so one further up can take its place.
Rigidbody* nearestRigidbody(const Collider& c) {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent())
    if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// Without an active rigidbody the collider is static and both pointers are null. With one, owner
// is set, but driver is set just for the collider that moves the body; a null driver marks a
// collider that rides along as kinematic.
void classify(const Collider& c, BodyKind& kind, Rigidbody*& driver, Rigidbody*& owner) {
  driver = nullptr;
  kind = BodyKind::Static;
  Rigidbody* rb = owner = nearestRigidbody(c);
  if (!rb) return;
  kind = BodyKind::Kinematic;  // a collider below (or beside) the body's own rides along
  // One collider per rigidbody may drive it. Two dynamic bodies on the same object would both
  // write their pose to its transform.
  if (&rb->gameObject() != &c.gameObject() || c.gameObject().getComponent<Collider>() != &c) return;
  driver = rb;
  if (!rb->isKinematic()) kind = BodyKind::Dynamic;
}

void applyMaterial(btRigidBody& body, const PhysicsMaterial& m) {
  body.setFriction(m.friction);
  body.setRestitution(m.restitution);
  body.setRollingFriction(m.rollingFriction);
}

// A factor of 0 freezes the axis and 1 leaves it free; velocities are multiplied by the result.
btVector3 factors(unsigned constraints, unsigned x, unsigned y, unsigned z) {
  return btVector3(constraints & x ? 0 : 1, constraints & y ? 0 : 1, constraints & z ? 0 : 1);
}

// Mass, constraints, damping and gravity onto a live dynamic body.
void reapply(const Rigidbody& rb) {
  // A rigidbody without a live dynamic body needs nothing here: insertBody reads the stored
  // settings when it makes one.
  if (BodyState* s = rb.state(); s && s->kind == BodyKind::Dynamic) s->world->applyRigidbody(*s);
}

// Runs when a rigidbody is switched on, off or to kinematic. Colliders whose kind, driver and
// owner come out the same keep their body and contacts; the others are rebuilt.
void reclassifyColliders(Rigidbody& rb) {
  std::vector<Collider*> colliders;
  rb.gameObject().getComponentsInChildren(colliders);
  for (Collider* c : colliders) {
    BodyState* s = c->state();
    if (!s || !s->world) continue;
    BodyKind kind;
    Rigidbody *driver, *owner;
    classify(*c, kind, driver, owner);
    if (kind != s->kind || driver != s->rigidbody || owner != s->owner) s->world->refresh(*c);
  }
}

}  // namespace

// ---- Impl: bodies in and out of the world ----------------------------------------

void PhysicsWorld::Impl::insertBody(BodyState& s) {
  Collider& c = *s.collider;
  GameObject& object = c.gameObject();
  // Comes first, because the flags, the velocities and the binding below depend on the kind and
  // the driver.
  classify(c, s.kind, s.rigidbody, s.owner);
  s.layer = object.layer();
  s.builtScale = object.transform().lossyScale();
  buildShapes(s, c.parts(), s.builtScale);
  const btTransform pose = worldPoseOf(object);
  // Mass 0 makes the body static for now; applyRigidbody gives a dynamic one its mass. There is no
  // motion state, since pullPoses reads the world transform itself.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, s.shapes.back().get());
  info.m_startWorldTransform = pose;
  s.body = std::make_unique<btRigidBody>(info);
  // Lets stateOf get from a Bullet object back to its collider, which the events, filters and
  // queries rely on.
  s.body->setUserPointer(&s);
  applyMaterial(*s.body, c.material());
  // Contacts with a trigger are still found, and gatherSubstep turns them into overlaps, but they
  // push nothing.
  if (c.isTrigger())
    s.body->setCollisionFlags(s.body->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (s.kind == BodyKind::Kinematic) {
    s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    s.body->setActivationState(DISABLE_DEACTIVATION);
  }
  // Ignored pairs are remembered by collider while Bullet keeps them per body, so a new body has
  // to be told again, on both sides. A partner that is out of the world does the same when it
  // comes in.
  for (auto& [x, y] : ignored) {
    BodyState* other = x == &c ? y->state() : y == &c ? x->state() : nullptr;
    if (!other || !other->world) continue;
    s.body->setIgnoreCollisionCheck(other->body.get(), true);
    other->body->setIgnoreCollisionCheck(s.body.get(), true);
  }
  // Read while the body is still out of the world: what the Rigidbody kept.
  const Vec3 velocity = s.rigidbody ? s.rigidbody->velocity() : Vec3(0.0f);
  const Vec3 angular = s.rigidbody ? s.rigidbody->angularVelocity() : Vec3(0.0f);
  if (s.kind == BodyKind::Dynamic) {
    applyRigidbody(s);  // before adding: Bullet files a body as static or not when it is added
    // Frozen axes start at zero: the factors were set just above.
    s.body->setLinearVelocity(toBt(velocity) * s.body->getLinearFactor());
    s.body->setAngularVelocity(toBt(angular) * s.body->getAngularFactor());
  }
  // The layer becomes a single group bit, so layer 3 is group 8. Masking with 31 keeps the shift
  // within the 32 bits.
  world.addRigidBody(s.body.get(), int(1u << (unsigned(s.layer) & 31u)), int(maskOf(s.layer)));
  s.world = this;
  // From here on the Rigidbody reads its velocity from this body, so its kept values had to be
  // fetched earlier.
  if (s.rigidbody) bindDrivenBody(*s.rigidbody, &s);
  // With stamp and poses recorded, the next step sees neither a move by the game nor a pose to
  // write back, and a kinematic body has no way to travel.
  s.poseStamp = object.transform().worldStamp();
  s.written = s.stepStart = s.target = pose;
  s.stepVelocity.setZero();
}

void PhysicsWorld::Impl::removeBody(BodyState& s) {
  const btVector3 velocity = s.body->getLinearVelocity();
  const btVector3 angular = s.body->getAngularVelocity();
  // The partners hold a pointer to the body that is about to be destroyed. The list itself stays,
  // so that insertBody can restore the pairs after a refresh.
  for (auto& [x, y] : ignored) {
    BodyState* other = x == s.collider ? y->state() : y == s.collider ? x->state() : nullptr;
    if (other && other->world) other->body->setIgnoreCollisionCheck(s.body.get(), false);
  }
  world.removeRigidBody(s.body.get());
  s.world = nullptr;
  // Unbinding comes before the velocities are handed back, so they land in the Rigidbody's own
  // fields. If another collider has already taken over as driver, its binding is left alone.
  if (s.rigidbody && s.rigidbody->state() == &s) bindDrivenBody(*s.rigidbody, nullptr);
  if (s.kind == BodyKind::Dynamic) {
    s.rigidbody->setVelocity(toVec(velocity));
    s.rigidbody->setAngularVelocity(toVec(angular));
  }
  // The body points to its shape, so it goes first.
  s.body.reset();
  s.shapes.clear();
}

void PhysicsWorld::Impl::add(Collider& c) {
  BodyState& s = *c.state();
  if (s.world || c.parts().empty()) return;
  // Serials only grow here, which keeps bodies sorted by serial, as the binary search in live
  // needs.
  s.serial = nextSerial++;
  // Kept through later removals; forgetContacts puts bodies back in this order.
  if (!s.firstSerial) s.firstSerial = s.serial;
  insertBody(s);
  bodies.push_back(&s);
  if (s.jumped) jumpedBodies.push_back(&s);  // put somewhere while it was out
  movingStale = true;
}

void PhysicsWorld::Impl::remove(Collider& c) {
  BodyState& s = *c.state();
  if (!s.world) return;
  // Has to run before the ignored pairs are erased below, because it walks them to clean up the
  // partners.
  removeBody(s);
  std::erase(bodies, &s);
  std::erase(jumpedBodies, &s);
  movingStale = true;
  // No later event may name it; Unity-like, its overlaps end without a leave.
  const auto involves = [&s](const PairKey& k) { return k.a == s.serial || k.b == s.serial; };
  std::erase_if(overlaps, involves);
  std::erase_if(touching, involves);
  // A collider that leaves and returns therefore collides with everything its layer allows again,
  // unlike one that is merely refreshed.
  std::erase_if(ignored, [&c](const auto& p) { return p.first == &c || p.second == &c; });
}

// Swaps the Bullet body but keeps the serial and the place in bodies. Overlaps, touching pairs and
// ignored pairs carry over, so a pair that still overlaps after a rescale gets no second enter
// event.
void PhysicsWorld::Impl::refresh(Collider& c) {
  BodyState& s = *c.state();
  if (!s.world) return;
  if (c.parts().empty()) {
    remove(c);
    return;
  }
  removeBody(s);
  insertBody(s);
  movingStale = true;
}

void PhysicsWorld::Impl::syncFromTransform(BodyState& s, bool jump) {
  const GameObject& object = s.collider->gameObject();
  const btTransform pose = worldPoseOf(object);
  // Recording the pose as written stops pullPoses from sending it back, and the stamp stops
  // pushGameChanges from seeing the same move twice.
  s.poseStamp = object.transform().worldStamp();
  s.target = s.written = pose;
  // The flag keeps the list free of duplicates. Until finishStep clears it, restsOnFrozenFace
  // won't reuse an old contact of this body.
  if (!s.jumped) jumpedBodies.push_back(&s);
  s.jumped = true;
  // Queries see the new pose at once; a kinematic body still moves there over the next step.
  if (s.kind != BodyKind::Kinematic || jump) s.stepStart = pose;
  // For a kinematic body this lasts until simulate walks it from stepStart to target: going from x
  // = 0 to 1 in four substeps, it stands at 0.25, 0.5, 0.75 and 1.
  s.body->setWorldTransform(pose);
  // Bounds span this pose and the current one, so a stale value would stretch them across the
  // whole jump.
  s.body->setInterpolationWorldTransform(pose);
  // Static bodies get no regular bounds update, so a moved one must be re-filed here.
  world.updateSingleAabb(s.body.get());
  if (s.kind == BodyKind::Dynamic) s.body->activate(true);
}

void PhysicsWorld::Impl::applyRigidbody(BodyState& s) {
  const Rigidbody& rb = *s.rigidbody;
  btRigidBody& b = *s.body;
  // Bullet takes a mass of zero for a static body, so a dynamic one gets a tiny mass at least.
  const float mass = std::max(rb.mass(), 1e-6f);
  btVector3 inertia(0, 0, 0);
  b.getCollisionShape()->calculateLocalInertia(mass, inertia);
  b.setMassProps(mass, inertia);
  b.updateInertiaTensor();
  const unsigned c = rb.constraints();
  b.setLinearFactor(factors(c, kFreezePositionX, kFreezePositionY, kFreezePositionZ));
  b.setAngularFactor(factors(c, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
  // The factors limit later impulses but leave present motion alone: with y newly frozen, (3, 1,
  // 2) must become (3, 0, 2) here.
  b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
  b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
  b.setDamping(rb.linearDamping(), rb.angularDamping());
  // No gyroscopic term: it costs a solve per body and does nothing for the round pieces.
  const int flags =
      b.getFlags() & ~(BT_DISABLE_WORLD_GRAVITY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  b.setFlags(rb.useGravity() ? flags : flags | BT_DISABLE_WORLD_GRAVITY);
  // Bullet turns the acceleration into a force using the body's mass, so this must follow
  // setMassProps.
  b.setGravity(rb.useGravity() ? toBt(gravity) : btVector3(0, 0, 0));
  b.setSleepingThresholds(kSleepLinear, kSleepAngular);
  const std::vector<ShapePart>& parts = s.collider->parts();
  // A compound is not convex, so a convex shape means a single part and parts[0] describes it.
  // Compounds get radius 0, which leaves the CCD sweep off.
  const bool convex = b.getCollisionShape()->isConvex();
  const float sweep = convex ? inscribedRadius(parts[0], s.builtScale) : 0.0f;
  b.setCcdSweptSphereRadius(sweep);
  // A sphere of radius 0.5 is swept once it moves more than 0.25 in a substep.
  b.setCcdMotionThreshold(sweep * 0.5f);
  b.activate(true);
}

// Both bodies must be in the world, as ignoreCollision checks, since their broadphase handles are
// used. The pair is stored once, in whichever order it came.
void PhysicsWorld::Impl::setIgnored(BodyState& a, BodyState& b, bool ignore) {
  Collider* ca = a.collider;
  Collider* cb = b.collider;
  auto it = std::find_if(ignored.begin(), ignored.end(), [&](const auto& p) {
    return (p.first == ca && p.second == cb) || (p.first == cb && p.second == ca);
  });
  // Set before the pair cache is touched: PairFilter asks these flags when a pair is added back.
  a.body->setIgnoreCollisionCheck(b.body.get(), ignore);
  b.body->setIgnoreCollisionCheck(a.body.get(), ignore);
  btOverlappingPairCache* pairs = broadphase.getOverlappingPairCache();
  btBroadphaseProxy* pa = a.body->getBroadphaseHandle();
  btBroadphaseProxy* pb = b.body->getBroadphaseHandle();
  if (ignore) {
    if (it == ignored.end()) ignored.emplace_back(ca, cb);
    // Drop the pair and its manifold now, so a resting contact ends this very step.
    if (btBroadphasePair* pair = pairs->findPair(pa, pb)) {
      if (pair->m_algorithm) {
        btManifoldArray manifolds;
        pair->m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) dispatcher.clearManifold(manifolds[i]);
      }
      pairs->removeOverlappingPair(pa, pb, &dispatcher);
    }
  } else {
    if (it != ignored.end()) ignored.erase(it);
    // A resting pair would not be found again until one of them moves.
    if (TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
      pairs->addOverlappingPair(pa, pb);
  }
  // A sleeping body would not notice the change, for instance that its support no longer holds it.
  for (BodyState* s : {&a, &b})
    if (s->kind == BodyKind::Dynamic) s->body->activate(true);
}

// ---- Collider ------------------------------------------------------------------

Collider::Collider() : parts_{ShapePart{}} {}

// The copy takes the settings but no BodyState; it gets its own when it is enabled.
Collider::Collider(const Collider& other)
    : Behaviour(other),
      parts_(other.parts_),
      trigger_(other.trigger_),
      material_(other.material_) {}

Collider::~Collider() {
  if (state_ && state_->world) state_->world->remove(*this);
}

void Collider::setSphere(float radius, const Vec3& center) {
  setParts({ShapePart{ShapeType::Sphere, Vec3(radius), center}});
}

void Collider::setBox(const Vec3& halfExtents, const Vec3& center) {
  setParts({ShapePart{ShapeType::Box, halfExtents, center}});
}

void Collider::setCylinder(float radius, float halfHeight, const Vec3& center) {
  setParts({ShapePart{ShapeType::Cylinder, Vec3(radius, halfHeight, radius), center}});
}

// The half height includes the caps: radius 0.5 and half height 1 make a capsule 2 units tall with
// a straight part of 1.
void Collider::setCapsule(float radius, float halfHeight, const Vec3& center) {
  setParts({ShapePart{ShapeType::Capsule, Vec3(radius, halfHeight, radius), center}});
}

void Collider::setParts(std::vector<ShapePart> parts) {
  parts_ = std::move(parts);
  rebuild();
}

void Collider::setTrigger(bool trigger) {
  trigger_ = trigger;
  rebuild();
}

void Collider::setMaterial(const PhysicsMaterial& material) {
  material_ = material;
  if (state_ && state_->world) applyMaterial(*state_->body, material_);
}

Rigidbody* Collider::attachedRigidbody() const {
  // A body in the world was classified against the current hierarchy: any change re-adds it.
  return state_ && state_->world ? state_->owner : nearestRigidbody(*this);
}

// The state outlives a disable, so the first serial and a pending jump are still there when the
// collider comes back.
void Collider::onEnable() {
  if (!state_) {
    state_ = std::make_unique<BodyState>();
    state_->collider = this;
  }
  if (parts_.empty()) return;
  scene().physics().impl().add(*this);
}

void Collider::onDisable() {
  if (state_ && state_->world) state_->world->remove(*this);
}

void Collider::onDestroy() { onDisable(); }

void Collider::rebuild() {
  if (state_ && state_->world) {
    state_->world->refresh(*this);
  } else if (state_ && isActiveAndEnabled()) {
    scene().physics().impl().add(*this);  // it had no shape until now
  }
}

// ---- Rigidbody ---------------------------------------------------------------------

void bindDrivenBody(Rigidbody& rigidbody, BodyState* state) { rigidbody.driven_.state = state; }

void Rigidbody::setMass(float mass) {
  mass_ = mass;
  reapply(*this);
}

// While a body is bound it holds the true velocity; the field may lag behind until removeBody
// writes it back.
Vec3 Rigidbody::velocity() const {
  BodyState* s = state();
  return s ? toVec(s->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
  velocity_ = v;
  if (BodyState* s = state()) {
    s->body->setLinearVelocity(toBt(v) * s->body->getLinearFactor());
    // A sleeping body stands still: the rest rule's zero leaves it asleep.
    if (v != Vec3(0.0f) || s->body->isActive()) s->body->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  BodyState* s = state();
  return s ? toVec(s->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (BodyState* s = state()) {
    s->body->setAngularVelocity(toBt(w) * s->body->getAngularFactor());
    // Unlike setVelocity, this wakes the body even for a zero spin.
    s->body->activate(true);
  }
}

// The change of kind rebuilds the driving body. Its velocity is saved on turning kinematic and
// given back on turning dynamic, unless it was set in between.
void Rigidbody::setKinematic(bool kinematic) {
  kinematic_ = kinematic;
  reclassifyColliders(*this);
}

void Rigidbody::setConstraints(unsigned constraints) {
  constraints_ = constraints;
  reapply(*this);
}

void Rigidbody::setLinearDamping(float damping) {
  linearDamping_ = damping;
  reapply(*this);
}

void Rigidbody::setAngularDamping(float damping) {
  angularDamping_ = damping;
  reapply(*this);
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  reapply(*this);
}

// Syncing at once with a jump makes a kinematic body appear at the new place instead of sweeping
// there over the next step. The velocity is kept.
void Rigidbody::teleport(const Vec3& position) {
  transform().setPosition(position);
  if (BodyState* s = state()) s->world->syncFromTransform(*s, true);
}

void Rigidbody::wakeUp() {
  if (BodyState* s = state()) s->body->activate(true);
}

bool Rigidbody::isSleeping() const {
  BodyState* s = state();
  return s && s->body->getActivationState() == ISLAND_SLEEPING;
}

// The rigidbody search skips disabled ones, so switching this one moves its colliders between it,
// a rigidbody further up and being static.
void Rigidbody::onEnable() { reclassifyColliders(*this); }

void Rigidbody::onDisable() { reclassifyColliders(*this); }

}  // namespace engine
