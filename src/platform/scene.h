#pragma once
// The scene: the object tree and the services its components use, run frame by frame.
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/appServices.h"
#include "platform/audio.h"
#include "platform/gameObject.h"
#include "platform/gameTime.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/sceneLoading.h"
#include "platform/scheduler.h"

namespace engine {

class Advertising;
class Camera;
class SettingsStore;

// Backends a scene runs on; the headless bundle or the SDL one provides them.
struct Services {
  AudioDevice* audio = nullptr;
  AppServices* app = nullptr;
  SettingsStore* settings = nullptr;
  Advertising* ads = nullptr;  // none: no advertisements at all
};

class Scene {
 public:
  explicit Scene(Services services);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  GameObject& root() { return *root_; }
  // A new active object under `parent` (the root when null).
  GameObject& createObject(std::string name, GameObject* parent = nullptr);
  // Path of names from the root: "ballsParent/7/ballMesh". Null when any step is missing.
  GameObject* find(std::string_view path) const;
  // A deep copy with components, placed under `parent` (the original's parent when null).
  GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Removed at the end of the frame; inactive at once.
  void destroy(GameObject& object);

  GameTime& time() { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  PhysicsWorld& physics() { return physics_; }
  Input& input() { return input_; }
  AudioClips& clips() { return clips_; }
  Textures& textures() { return textures_; }
  Meshes& meshes() { return meshes_; }
  RenderSettings& renderSettings() { return renderSettings_; }
  AudioDevice& audio() const { return *services_.audio; }
  bool hasAudio() const { return services_.audio != nullptr; }
  AppServices& app() const { return *services_.app; }
  SettingsStore& settings() const { return *services_.settings; }
  Advertising* advertising() const { return services_.ads; }
  SceneLoader& loader() { return loader_; }
  const SceneLoader& loader() const { return loader_; }
  Camera* mainCamera() const { return mainCamera_; }
  void setMainCamera(Camera* camera) { mainCamera_ = camera; }

  // The frame, in order: input; game time and the fixed physics steps (each: per-step
  // handlers, simulation, its events); frame ticks; due delayed calls, then sequences; the
  // advertising SDK's events.
  // Drawing and endFrame() follow; a loaded scene replaces this one at the end of a frame.
  void runFrame(const InputFrame& frame);
  void endFrame();

  // Active, enabled components of the whole tree, in frame-tick order. Kept between frames
  // and rebuilt only after the tree, an active flag or an enabled flag changed.
  const std::vector<Component*>& activeComponents();
  // Called by objects and components whenever what activeComponents() lists may change.
  void structureChanged() { ++structureVersion_; }
  // Changes whenever structureChanged() was called: lets others keep lists of their own.
  unsigned structureVersion() const { return structureVersion_; }
  // Asks for this frame to be followed at the display's rate (a screen transition runs);
  // otherwise a live session paces by what moves.
  void requestFullRate() { fullRate_ = true; }
  bool fullRateRequested() const { return fullRate_; }

  // Ever growing, for Transform::worldStamp(): one scene's objects are changed by one thread.
  std::uint64_t nextPoseStamp() { return ++poseStamps_; }

  // What a game keeps for this world apart from its objects: one T per scene, made on first
  // use, kept across scene changes and destroyed with the scene, so two worlds share nothing.
  template <class T>
  T& worldState() const {
    static const char key = 0;  // one address per type
    for (const auto& [owner, state] : worldStates_)
      if (owner == &key) return *static_cast<T*>(state.get());
    worldStates_.emplace_back(&key, std::make_shared<T>());
    return *static_cast<T*>(worldStates_.back().second.get());
  }

 private:
  friend class Component;
  void tickListsChanged() { ticksListed_ = false; }
  void listTicks();
  void takeActive();
  bool stillActive(const Component& c) const;
  void startPending();
  void runFixedStep();
  void removeDestroyed();
  void changeScene();

  Services services_;
  std::uint64_t poseStamps_ = 0;
  mutable std::vector<std::pair<const void*, std::shared_ptr<void>>> worldStates_;
  GameTime time_;
  Scheduler scheduler_{time_};
  PhysicsWorld physics_;
  Input input_;
  AudioClips clips_;
  Textures textures_;
  Meshes meshes_;
  RenderSettings renderSettings_;
  SceneLoader loader_;
  Camera* mainCamera_ = nullptr;
  std::unique_ptr<GameObject> root_;
  std::vector<GameObject*> doomed_;
  unsigned structureVersion_ = 1, listedVersion_ = 0, takenVersion_ = 0;
  bool fullRate_ = false;
  std::vector<Component*> listed_;  // activeComponents() as of listedVersion_
  std::vector<Component*> active_;  // the list the frame walks, taken at takenVersion_
  // Of active_, those whose fixedUpdate or update is more than the empty default.
  std::vector<Component*> fixedTicks_, ticks_;
  bool ticksListed_ = false, allStarted_ = false;
};

// Finding objects by path, from the scene's root or below an object. An authored path is
// required: a missing object or component is a programming error, reported with its path, and
// the program stops. A path that may be absent is looked up, and null is an answer.
[[noreturn]] void missingAtPath(std::string_view path, std::string_view what);  // aborts

template <class Where>
GameObject& require(const Where& where, std::string_view path) {
  GameObject* object = where.find(path);
  if (!object) missingAtPath(path, "no object");
  return *object;
}

template <class T, class Where>
T& require(const Where& where, std::string_view path) {
  T* component = require(where, path).template getComponent<T>();
  if (!component) missingAtPath(path, "not the expected component");
  return *component;
}

template <class T = GameObject, class Where>
T* lookUp(const Where& where, std::string_view path) {
  GameObject* object = where.find(path);
  if constexpr (std::is_same_v<T, GameObject>)
    return object;
  else
    return object ? object->template getComponent<T>() : nullptr;
}

}  // namespace engine
