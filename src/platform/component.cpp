/*
 * Tracks when a component becomes active or inactive and passes its delayed calls and sequences to
 * the scene's scheduler, with itself as their owner. Operations are kept by name, and a name is
 * checked before it is called or scheduled. What happens to unknown names is state of the world,
 * so scenes do not affect each other. Most methods reach the scene through the owning object and
 * need the component to be attached.
 */
#include "platform/component.h"

#include <cstdio>
#include <cstdlib>
#include <set>

#include "platform/gameObject.h"
#include "platform/scene.h"

namespace engine {

namespace {

// How one world answers a name nothing registered.
struct UnknownCalls {
#ifdef NDEBUG
  bool fatal = false;
#else
  bool fatal = true;
#endif
  std::set<std::string> reported;
};

}  // namespace

void setUnknownCallsFatal(const Scene& world, bool fatal) {
  world.worldState<UnknownCalls>().fatal = fatal;
}

void Component::requireCall(const std::string& name) const {
  if (hasCall(name)) return;
  UnknownCalls& unknown = scene().worldState<UnknownCalls>();
  // In a non-fatal world insert fails for a name already reported, so each is logged once.
  if (!unknown.fatal && !unknown.reported.insert(name).second) return;
  std::fprintf(stderr, "carrom: nothing is registered under the name '%s'\n", name.c_str());
  if (unknown.fatal) std::abort();
}

// A copy belongs to no object yet and registers its own calls when it wakes.
Component::Component(const Component& other) : enabled_(other.enabled_) {}

Component::~Component() = default;

// An override must not call this base version, which would mark the type as having no fixed
// update.
void Component::fixedUpdate() {
  noFixedUpdate_ = true;
  if (object_) scene().tickListsChanged();
}

void Component::update() {
  noUpdate_ = true;
  if (object_) scene().tickListsChanged();
}

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  if (object_) scene().structureChanged();
  const bool on = isActiveAndEnabled();
  // Enabling a component whose object is inactive ends here without a callback.
  if (on == wasActive_) return;
  // Recorded before the callbacks, so a setEnabled made inside one compares against the new state.
  wasActive_ = on;
  if (on) {
    onEnable();
  } else {
    scene().scheduler().stopAll(*this);
    onDisable();
  }
}

void Component::registerCall(const std::string& name, std::function<void()> operation) {
  calls_[name] = std::move(operation);
}

void Component::callByName(const std::string& name) {
  requireCall(name);
  auto it = calls_.find(name);
  // An unknown name gets this far in a non-fatal world and does nothing.
  if (it != calls_.end()) it->second();
}

void Component::invoke(const std::string& name, float delay) {
  requireCall(name);
  scene().scheduler().invoke(*this, name, delay);
}

void Component::invokeRepeating(const std::string& name, float firstDelay, float interval) {
  requireCall(name);
  scene().scheduler().invoke(*this, name, firstDelay, interval);
}

void Component::cancelInvoke(const std::string& name) { scene().scheduler().cancel(*this, name); }

void Component::cancelInvoke() { scene().scheduler().cancelAll(*this); }

bool Component::isInvoking(const std::string& name) const {
  return scene().scheduler().isPending(*this, name);
}

SequenceId Component::startSequence(Sequence sequence) {
  return scene().scheduler().start(*this, std::move(sequence));
}

void Component::stopSequence(SequenceId id) { scene().scheduler().stop(id); }

void Component::stopAllSequences() { scene().scheduler().stopAll(*this); }

}  // namespace engine
