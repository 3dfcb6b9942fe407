/*
 * Keeps a tree of objects whose poses are stored relative to their parents, with world values
 * worked out on demand. A query for a matrix, rotation or stamp climbs the parent chain and keeps
 * its result at each step; a local change takes a new stamp from the scene and forgets the results
 * kept below it. Moving an object between parents passes its ownership along and counts as such a
 * change. Activation runs down the same tree, telling components only when their effective state
 * flips.
 */
#include "platform/gameObject.h"

#include <algorithm>
#include <cassert>

#include "platform/scene.h"

namespace engine {

// ---- Transform -------------------------------------------------------------

Transform::Transform(GameObject& owner)
    : owner_(owner), localStamp_(owner.scene().nextPoseStamp()) {}

Transform* Transform::parent() const {
  return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

size_t Transform::childCount() const { return owner_.childPtrs_.size(); }

// An index past the last child throws std::out_of_range.
Transform& Transform::child(size_t index) const { return owner_.childPtrs_.at(index)->transform_; }

Transform* Transform::find(std::string_view path) const {
  GameObject* found = owner_.find(path);
  return found ? &found->transform_ : nullptr;
}

// A null parent means the scene's root. Without keepWorldPose the local values stay as they are,
// so the object moves along with its new parent.
void Transform::setParent(Transform* parent, bool keepWorldPose) {
  GameObject* newParent = parent ? &parent->owner_ : &owner_.scene().root();
  if (newParent == owner_.parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_) assert(p != &owner_ && "cycle in scene graph");
  // Read before the release below, which clears the parent: from then on these would return the
  // local values.
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  const bool wasActive = owner_.activeInHierarchy();
  newParent->adoptChild(owner_.parent_->releaseChild(&owner_));
  if (keepWorldPose) {
    setPosition(worldPos);
    setRotation(worldRot);
    // Axis by axis: a world scale of 2 under a parent scaled by 4 becomes a local 0.5. The lower
    // bound keeps a parent scale of zero from dividing by zero.
    const Vec3 ps = newParent->transform_.lossyScale();
    setLocalScale(worldScale / glm::max(ps, Vec3(1e-12f)));
  }
  // The new ancestors may differ in activity from the old ones, so components are told only if the
  // effective state flipped.
  const bool isActive = owner_.activeInHierarchy();
  if (wasActive != isActive) owner_.propagateActivation(isActive);
}

void Transform::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  changed();
}

void Transform::setLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  changed();
}

void Transform::setLocalPose(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  changed();
}

// Both conversions read only the parent chain, which this change leaves alone, so one stamp and
// one invalidation serve for both.
void Transform::setPose(const Vec3& p, const Quat& q) {
  setLocalPose(localPositionFor(p), localRotationFor(q));
}

void Transform::setLocalScale(const Vec3& s) {
  localScale_ = s;
  changed();
}

void Transform::changed() {
  localStamp_ = owner_.scene().nextPoseStamp();
  invalidateWorld();
}

void Transform::invalidateWorld() {
  // Stopping here also makes repeated moves cheap: until something asks for a world value again,
  // the subtree is not walked a second time.
  if (!worldKept_ && !rotationKept_ && !stampKept_) return;  // nothing below keeps one either
  worldKept_ = rotationKept_ = stampKept_ = false;
  for (GameObject* child : owner_.childPtrs_) child->transform_.invalidateWorld();
}

// Stamps only grow, so the chain's newest change tells whether any part of it changed.
std::uint64_t Transform::takeWorldStamp() const {
  const Transform* p = parent();
  // With a local stamp of 5 under a parent at 9 the result is 9; a later local change stamped 10
  // makes it 10.
  worldStamp_ = p ? std::max(localStamp_, p->worldStamp()) : localStamp_;
  stampKept_ = true;
  return worldStamp_;
}

Mat4 Transform::localToWorld() const {
  if (worldKept_) return world_;
  // Translation * rotation * scale, written out: the same values without two matrix products.
  Mat4 local = glm::mat4_cast(localRotation_);
  // Scaling the rotation's columns applies the scale before the rotation, along the object's own
  // axes.
  for (int i = 0; i < 3; ++i) local[i] *= localScale_[i];
  local[3] = Vec4(localPosition_, 1.0f);
  const Transform* p = parent();
  world_ = p ? p->localToWorld() * local : local;
  worldKept_ = true;
  return world_;
}

// Needs the parent's matrix only, so this object's own one is not built for it.
Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->transformPoint(localPosition_) : localPosition_;
}

Vec3 Transform::localPositionFor(const Vec3& world) const {
  const Transform* p = parent();
  return p ? p->inverseTransformPoint(world) : world;
}

void Transform::setPosition(const Vec3& world) { setLocalPosition(localPositionFor(world)); }

Quat Transform::rotation() const {
  if (rotationKept_) return worldRotation_;
  const Transform* p = parent();
  worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
  rotationKept_ = true;
  return worldRotation_;
}

Quat Transform::localRotationFor(const Quat& world) const {
  const Transform* p = parent();
  return p ? glm::inverse(p->rotation()) * world : world;
}

void Transform::setRotation(const Quat& world) { setLocalRotation(localRotationFor(world)); }

// Multiplies the scales axis by axis and ignores the rotations between them, so under a turned,
// unevenly scaled parent it only approximates the matrix.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  // A target within about a millionth of a unit gives no usable direction; the rotation then
  // stays.
  if (glm::dot(dir, dir) > 1e-12f) setRotation(lookRotation(dir, worldUp));
}

void Transform::rotate(const Vec3& euler, bool selfSpace) {
  const Quat q = quatFromEuler(euler);
  if (selfSpace) {
    // Multiplied on the right, the turn happens in the object's own axes; on the left, as below,
    // in the world's.
    setLocalRotation(localRotation_ * q);
  } else {
    setRotation(q * rotation());
  }
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

// ---- GameObject ------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
  // Children first, then own components, so no component outlives what it may reference.
  children_.clear();
  childPtrs_.clear();
  for (auto& c : components_) {
    // Each component hears onDestroy while all of this object's components still exist; they are
    // freed together after the loop.
    c->onDestroy();
    scene_.scheduler().forget(*c);
  }
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

// Under an inactive ancestor only the flag changes: the effective state stays off and no component
// is told.
void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  scene_.structureChanged();
  const bool now = activeInHierarchy();
  if (was != now) propagateActivation(now);
}

void GameObject::propagateActivation(bool becameActive) {
  for (auto& c : components_) {
    const bool on = becameActive && c->enabled_;
    if (on == c->wasActive_) continue;
    // Records what the component was last told, and before the callback, so a nested activation
    // change does not repeat the same notice.
    c->wasActive_ = on;
    if (on) {
      c->onEnable();
    } else {
      scene_.scheduler().stopAll(*c);  // sequences end with their object
      c->onDisable();
    }
  }
  // A child switched off itself was inactive before and stays so, and with it everything below.
  for (auto* child : childPtrs_)
    if (child->activeSelf_) child->propagateActivation(becameActive);
}

// Takes one name per turn: "group/stick0" looks for "group" here, then "stick0" below it. Empty
// parts are skipped, so "a//b" equals "a/b" and an empty path returns this object. Among children
// of the same name the first added wins.
GameObject* GameObject::find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    auto it = std::find_if(at->childPtrs_.begin(), at->childPtrs_.end(),
                           [&](const GameObject* c) { return c->name_ == part; });
    at = it == at->childPtrs_.end() ? nullptr : *it;
  }
  return const_cast<GameObject*>(at);
}

// The component knows its object before awake() runs, and awake() comes before onEnable().
// Activity is read after awake(), which may have changed it.
void GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  scene_.structureChanged();
  c.awoken_ = true;
  c.awake();
  if (activeInHierarchy() && c.enabled_) {
    c.wasActive_ = true;
    c.onEnable();
  }
}

void GameObject::adoptChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  // Both lists take the child in the same order; the raw pointer is read before the move below
  // empties `child`.
  childPtrs_.push_back(child.get());
  scene_.structureChanged();
  children_.push_back(std::move(child));
}

// `child` must be a direct child. The caller receives its ownership, and dropping the result
// destroys the object.
std::unique_ptr<GameObject> GameObject::releaseChild(GameObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& c) { return c.get() == child; });
  assert(it != children_.end());
  std::unique_ptr<GameObject> owned = std::move(*it);
  children_.erase(it);
  std::erase(childPtrs_, child);
  owned->parent_ = nullptr;
  owned->transform_.changed();  // its world pose follows whoever adopts it
  scene_.structureChanged();
  return owned;
}

}  // namespace engine
