#pragma once
// Scene graph: objects with a transform, components and children.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/maths.h"

namespace engine {

class Scene;
class GameObject;

// Pose of an object relative to its parent. World values are derived through the parent chain.
class Transform {
 public:
  explicit Transform(GameObject& owner);

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  void setParent(Transform* parent, bool keepWorldPose = true);
  size_t childCount() const;
  Transform& child(size_t index) const;
  // Path of names separated by '/', relative to this object ("group/setPos/stick0").
  Transform* find(std::string_view path) const;

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(const Vec3& p);
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(const Quat& q);
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(quatFromEuler(e)); }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(const Vec3& s);

  Vec3 position() const;
  void setPosition(const Vec3& p);
  Quat rotation() const;
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(quatFromEuler(e)); }
  Vec3 lossyScale() const;
  // Position and rotation together, as the two setters would leave them, in one change.
  void setLocalPose(const Vec3& p, const Quat& q);
  void setPose(const Vec3& p, const Quat& q);  // world

  Vec3 forward() const { return forwardOf(rotation()); }
  Vec3 right() const { return rightOf(rotation()); }
  Vec3 up() const { return upOf(rotation()); }
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = kUp);
  // Turns by Euler angles about the object's own axes (selfSpace) or the world axes.
  void rotate(const Vec3& eulerDegrees, bool selfSpace = true);

  Mat4 localToWorld() const;
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

  // Changes whenever the world pose may have: a change of this transform's or an ancestor's
  // local pose or parent gives a value never seen before in the scene. Lets backends skip
  // unchanged objects without walking their chains.
  std::uint64_t worldStamp() const { return stampKept_ ? worldStamp_ : takeWorldStamp(); }

 private:
  friend class GameObject;
  // Forgets the world pose kept here and below, after a change of pose or parent.
  void invalidateWorld();
  // A local change: a new stamp here and the kept world values forgotten below.
  void changed();
  std::uint64_t takeWorldStamp() const;
  // The local values that put this transform at a world position or rotation.
  Vec3 localPositionFor(const Vec3& world) const;
  Quat localRotationFor(const Quat& world) const;

  GameObject& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  std::uint64_t localStamp_ = 0;  // of the last local change
  // The world pose and stamp as last computed; a kept one implies a kept one on the parent.
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable std::uint64_t worldStamp_ = 0;
  mutable bool worldKept_ = false, rotationKept_ = false, stampKept_ = false;
};

class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // True when this object and every ancestor are active.
  bool activeInHierarchy() const;
  void setActive(bool active);

  // A root object kept when another scene replaces this one (see SceneLoader).
  bool keptAcrossSceneChanges() const { return kept_; }
  void keepAcrossSceneChanges() { kept_ = true; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return childPtrs_; }
  GameObject* find(std::string_view path) const;  // below this object

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (auto* t = getComponent<T>()) return t;
    for (auto* child : childPtrs_)
      if (auto* t = child->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : childPtrs_) child->getComponentsInChildren(out);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class Scene;
  void attach(std::unique_ptr<Component> component);
  void adoptChild(std::unique_ptr<GameObject> child);
  std::unique_ptr<GameObject> releaseChild(GameObject* child);
  // Notifies components below when the effective active state flips.
  void propagateActivation(bool becameActive);

  Scene& scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool kept_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<GameObject*> childPtrs_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

}  // namespace engine
