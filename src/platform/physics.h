#pragma once
// Rigid-body physics for scene objects. Components describe bodies and shapes; the world
// (implemented over Bullet) simulates them in fixed steps and reports events.
#include <memory>
#include <vector>

#include "platform/component.h"
#include "platform/maths.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct BodyState;  // backend data of one collider

enum class ShapeType { Sphere, Box, Cylinder, Capsule };

// One shape of a collider; several make a compound. Cylinders and capsules stand along local y.
struct ShapePart {
  ShapeType type = ShapeType::Sphere;
  // Sphere: x = radius; Box: half extents; Cylinder, Capsule: x = radius, y = half height (a
  // capsule's includes its caps), times the lossy scale (a sphere's by its largest axis).
  Vec3 size{0.5f};
  Vec3 center{0.0f};
  Quat rotation{1, 0, 0, 0};
};

// Two touching materials combine as the mean of each value.
struct PhysicsMaterial {
  float friction = 0.5f;
  float restitution = 0.0f;
  float rollingFriction = 0.0f;
};

// A collider without a Rigidbody on its object or an ancestor is static. The first collider on
// the Rigidbody's own object is the body; other colliders on it or below it ride along as
// kinematic parts (they push others and report events to the Rigidbody's object too).
// Triggers report enter and leave from real shape overlap; no leave is sent when either side
// is disabled or destroyed, and no event ever names a collider that left the world. Two spheres
// overlap in a step when they do at one of its evenly spaced instants (at least four, and one
// before the fastest body has moved a quarter unit), however the step is divided inside.
class Collider : public Behaviour<Collider> {
 public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  void setSphere(float radius, const Vec3& center = Vec3(0.0f));
  void setBox(const Vec3& halfExtents, const Vec3& center = Vec3(0.0f));
  void setCylinder(float radius, float halfHeight, const Vec3& center = Vec3(0.0f));
  void setCapsule(float radius, float halfHeight, const Vec3& center = Vec3(0.0f));
  void setParts(std::vector<ShapePart> parts);  // compound
  const std::vector<ShapePart>& parts() const { return parts_; }

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);
  const PhysicsMaterial& material() const { return material_; }
  void setMaterial(const PhysicsMaterial& material);
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  BodyState* state() const { return state_.get(); }

 private:
  friend class PhysicsWorld;
  void rebuild();
  std::vector<ShapePart> parts_;
  bool trigger_ = false;
  PhysicsMaterial material_;
  std::unique_ptr<BodyState> state_;
};

enum Constraints : unsigned {
  kFreezeNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
};

class Rigidbody : public Behaviour<Rigidbody> {
 public:
  float mass() const { return mass_; }
  void setMass(float mass);
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool kinematic);
  unsigned constraints() const { return constraints_; }
  void setConstraints(unsigned constraints);
  float linearDamping() const { return linearDamping_; }
  void setLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void setAngularDamping(float damping);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool use);
  // Moves the body at once (no sweep), keeping its velocity.
  void teleport(const Vec3& position);
  void wakeUp();
  bool isSleeping() const;

  void onEnable() override;
  void onDisable() override;

  // The body this drives while it is in the world, else null.
  BodyState* state() const { return driven_.state; }

 private:
  friend void bindDrivenBody(Rigidbody& rigidbody, BodyState* state);
  // A copy drives no body until it is added itself.
  struct Link {
    BodyState* state = nullptr;
    Link() = default;
    Link(const Link&) {}
  } driven_;
  float mass_ = 1.0f;
  Vec3 velocity_{0.0f}, angularVelocity_{0.0f};  // kept while the body is out of the world
  bool kinematic_ = false;
  unsigned constraints_ = kFreezeNone;
  float linearDamping_ = 0.0f, angularDamping_ = 0.05f;
  bool useGravity_ = true;
};

struct ContactPoint {
  Vec3 point{0.0f};   // midway between the two surfaces
  Vec3 normal{0.0f};  // points from the other collider toward this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0.0f;  // negative while the shapes interpenetrate
};

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // the other's, if any
  Vec3 relativeVelocity{0.0f};     // this body's velocity minus the other's, just before touching
  std::vector<ContactPoint> contacts;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};      // out of the hit surface
  float distance = 0.0f;  // travelled by the ray origin or the sphere's centre
};

inline constexpr unsigned kAllLayers = 0xffffffffu;
enum class Triggers { Hit, Ignore };

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Vec3 gravity = Vec3(0.0f, -9.81f, 0.0f));
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step (with internal substeps and CCD), then the step's trigger and contact
  // events to the components of the objects involved: trigger enters, trigger leaves, then
  // contact begins; pairs in the order their colliders entered the world, and within a pair
  // the earlier collider hears first.
  void step(float dt);

  // Steps and queries first take up transforms the game has moved (a kinematic body is moved
  // there over the step; any other is put there, keeping its velocity).
  // Queries see colliders whose object's layer is in layerMask, whatever the layer matrix says.
  // A ray does not hit a collider it starts inside. A sphere cast ignores colliders the sphere
  // already penetrates at its start and surfaces it only slides along or leaves; its hit point
  // is on the hit surface and its distance is the centre's travel.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, unsigned layerMask,
               RaycastHit& hit, Triggers triggers = Triggers::Hit) const;
  bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                  unsigned layerMask, RaycastHit& hit, Triggers triggers = Triggers::Hit) const;
  std::vector<Collider*> overlapSphere(const Vec3& center, float radius, unsigned layerMask,
                                       Triggers triggers = Triggers::Hit) const;
  std::vector<Collider*> overlapCapsule(const Vec3& a, const Vec3& b, float radius,
                                        unsigned layerMask,
                                        Triggers triggers = Triggers::Hit) const;

  // Stops (or restores) collisions between two colliders, also while they touch. Lasts while
  // both stay in the world.
  void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
  // Layers as collision groups: bodies on two layers collide unless this was turned off.
  void setLayersCollide(int layerA, int layerB, bool collide);
  bool layersCollide(int layerA, int layerB) const;

  Vec3 gravity() const;
  void setGravity(const Vec3& g);
  // A body is awake and moving, or a kinematic one is being moved.
  bool anyBodyMoving() const;

  // Drops every contact, pair and event the world remembers between steps and puts the bodies
  // back in one order, so bodies put somewhere new start as if the world were fresh: a position
  // played again plays out the same, whatever this world played before.
  void forgetContacts();

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
