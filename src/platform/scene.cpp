#include "platform/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/advertising.h"
#include "platform/camera.h"

namespace engine {

Scene::Scene(Services services) : services_(services) {
  root_ = std::make_unique<GameObject>(*this, "");
}

Scene::~Scene() { root_.reset(); }

void missingAtPath(std::string_view path, std::string_view what) {
  std::fprintf(stderr, "carrom: the scene has %.*s at %.*s\n", int(what.size()), what.data(),
               int(path.size()), path.data());
  std::abort();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  (parent ? parent : root_.get())->adoptChild(std::move(object));
  return ref;
}

GameObject* Scene::find(std::string_view path) const {
  if (path.empty()) return nullptr;
  return root_->find(path);
}

namespace {
void copyInto(const GameObject& from, GameObject& to, Scene& scene) {
  to.setTag(from.tag());
  to.setLayer(from.layer());
  to.transform().setLocalPosition(from.transform().localPosition());
  to.transform().setLocalRotation(from.transform().localRotation());
  to.transform().setLocalScale(from.transform().localScale());
  for (auto* child : from.children()) {
    GameObject& copy = scene.createObject(child->name(), &to);
    copy.setActive(false);  // components wake inactive, then the copy takes the original's flag
    copyInto(*child, copy, scene);
    copy.setActive(child->activeSelf());
  }
}
}  // namespace

GameObject& Scene::instantiate(const GameObject& original, GameObject* parent) {
  GameObject& copy = createObject(original.name(), parent ? parent : original.parent());
  copy.setActive(false);
  copyInto(original, copy, *this);
  // Components after the whole tree exists, so each finds its children when it wakes.
  std::vector<std::pair<const GameObject*, GameObject*>> pairs{{&original, &copy}};
  for (size_t i = 0; i < pairs.size(); ++i) {
    auto [from, to] = pairs[i];
    for (auto& c : from->components()) to->attach(c->clone());
    for (size_t k = 0; k < from->children().size(); ++k)
      pairs.emplace_back(from->children()[k], to->children()[k]);
  }
  copy.setActive(original.activeSelf());
  return copy;
}

void Scene::destroy(GameObject& object) {
  if (&object == root_.get()) return;
  object.setActive(false);
  if (std::find(doomed_.begin(), doomed_.end(), &object) == doomed_.end())
    doomed_.push_back(&object);
}

void Scene::removeDestroyed() {
  for (size_t i = 0; i < doomed_.size(); ++i) {
    GameObject* o = doomed_[i];
    // A doomed ancestor takes its doomed descendants with it.
    bool ancestorDoomed = false;
    for (GameObject* p = o->parent(); p; p = p->parent())
      if (std::find(doomed_.begin(), doomed_.end(), p) != doomed_.end()) ancestorDoomed = true;
    if (!ancestorDoomed) o->parent()->releaseChild(o).reset();
  }
  doomed_.clear();
}

const std::vector<Component*>& Scene::activeComponents() {
  if (listedVersion_ == structureVersion_) return listed_;
  // Sorted by a key read once per component: its tick priority, then its place in the tree.
  std::vector<std::pair<int, Component*>> keyed;
  keyed.reserve(listed_.size());
  std::vector<const GameObject*> stack{root_.get()};
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf()) continue;
    for (auto& c : o->components())
      if (c->enabled()) keyed.emplace_back(c->executionOrder(), c.get());
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  listed_.clear();
  for (const auto& [order, c] : keyed) listed_.push_back(c);
  listedVersion_ = structureVersion_;
  return listed_;
}

// A copy for the frame to walk: the game may switch objects on or off while it runs.
void Scene::takeActive() {
  if (takenVersion_ != structureVersion_) {
    active_ = activeComponents();
    takenVersion_ = structureVersion_;
    ticksListed_ = allStarted_ = false;
  }
  if (!ticksListed_) listTicks();
}

// Leaving out a component whose tick is the empty default changes nothing but the calls.
void Scene::listTicks() {
  fixedTicks_.clear();
  ticks_.clear();
  for (Component* c : active_) {
    if (!c->noFixedUpdate_) fixedTicks_.push_back(c);
    if (!c->noUpdate_) ticks_.push_back(c);
  }
  ticksListed_ = true;
}

// Until something changes, everything taken is still active; only then ask each.
bool Scene::stillActive(const Component& c) const {
  return takenVersion_ == structureVersion_ || c.isActiveAndEnabled();
}

void Scene::startPending() {
  if (allStarted_) return;
  bool all = true;
  for (size_t i = 0; i < active_.size(); ++i) {
    Component* c = active_[i];
    if (c->started_) continue;
    if (!stillActive(*c)) {
      all = false;
      continue;
    }
    c->started_ = true;
    c->start();
  }
  // A start that changed the tree lists again before anything is known to have started.
  allStarted_ = all && takenVersion_ == structureVersion_;
}

void Scene::runFixedStep() {
  time_.beginFixedStep();
  for (Component* c : fixedTicks_)
    if (stillActive(*c)) c->fixedUpdate();
  physics_.step(float(GameTime::kFixedStep));
  time_.endFixedStep();
}

void Scene::runFrame(const InputFrame& frame) {
  fullRate_ = false;
  time_.advance(frame.realDelta);
  input_.beginFrame(frame, time_.unscaledTime());

  takeActive();
  startPending();
  while (time_.fixedStepDue()) {
    runFixedStep();
    takeActive();  // events may have switched objects on or off
  }
  for (Component* c : ticks_)
    if (c->started_ && stillActive(*c)) c->update();

  scheduler_.runDueCalls();
  scheduler_.runSequences();
  if (services_.ads) services_.ads->update(*this);
}

void Scene::endFrame() {
  scheduler_.runEndOfFrame();
  removeDestroyed();
  if (loader_.poll(*this)) changeScene();
}

// Every root object not kept goes before the new scene's objects are built.
void Scene::changeScene() {
  const std::vector<GameObject*> roots = root_->children();
  for (GameObject* o : roots)
    if (!o->keptAcrossSceneChanges()) destroy(*o);
  removeDestroyed();
  renderSettings_ = RenderSettings();
  loader_.activate(*this);
  time_.markLevelLoaded();
}

}  // namespace engine
