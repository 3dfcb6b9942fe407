#pragma once
// Base of every behaviour attached to a scene object.
#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;
class Sequence;
struct SequenceId {
  unsigned value = 0;
  explicit operator bool() const { return value != 0; }
};

// Lifecycle, in the order the scene calls it:
//   awake          once, when the component is added
//   onEnable       whenever it becomes active (object and all parents active, component enabled)
//   start          once, at the beginning of the first frame it is active
//   fixedUpdate    every physics step, before the simulation
//   onTrigger*/onCollisionEnter   after the simulation step that produced them
//   update         every frame, after the physics steps
//   onDisable      whenever it stops being active
//   onDestroy      when it or its object is destroyed
class Component {
 public:
  Component() = default;
  Component(const Component&);
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Frame-tick priority: lower runs first (the game controller runs before everything else).
  virtual int executionOrder() const { return 0; }
  // A copy for an object clone; references to other objects are kept as they are.
  virtual std::unique_ptr<Component> clone() const = 0;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The empty defaults tell the scene, which then stops calling them.
  virtual void fixedUpdate();
  virtual void update();
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

  // Delayed calls by name. An operation must be registered under its name first: a name
  // nothing registered is a programming error, which stops the program with the name where
  // its world makes unknown calls fatal (debug builds, tests; see setUnknownCallsFatal) and is
  // logged once per name and world otherwise.
  void registerCall(const std::string& name, std::function<void()> operation);
  bool hasCall(const std::string& name) const { return calls_.count(name) != 0; }
  void callByName(const std::string& name);
  void invoke(const std::string& name, float delay);
  void invokeRepeating(const std::string& name, float firstDelay, float interval);
  void cancelInvoke(const std::string& name);
  void cancelInvoke();
  bool isInvoking(const std::string& name) const;

  // Timed sequences (coroutines). Starting runs the sequence up to its first wait.
  SequenceId startSequence(Sequence sequence);
  void stopSequence(SequenceId id);
  void stopAllSequences();

 private:
  void requireCall(const std::string& name) const;
  friend class GameObject;
  friend class Scene;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool wasActive_ = false;                         // last state reported through onEnable/onDisable
  bool noFixedUpdate_ = false, noUpdate_ = false;  // the type keeps the empty default
  std::map<std::string, std::function<void()>> calls_;
};

// Whether a name nothing registered stops the program (the default of debug builds) or is
// logged once, for the components of one world only.
void setUnknownCallsFatal(const Scene& world, bool fatal);

// Adds clone() to a component type with a usable copy constructor.
template <class Derived, class Base = Component>
class Behaviour : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace engine
