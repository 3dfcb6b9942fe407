#pragma once
// Scenes by name, loaded in the background with their activation held until allowed. The
// heavy half of a load (generating pictures, sounds and meshes) runs in steps on a worker
// thread, or, where there are no threads, on the game thread a few steps a frame; the game
// thread installs the steps' results, uploads the textures and meshes and readies the clips
// ahead a slice a frame, and builds the scene's objects when it activates. Root objects kept
// across scene changes stay.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioDevice;
struct AudioClip;
struct Mesh;
class Scene;
struct Texture;

struct SceneRecipe {
  using Install = std::function<void(Scene&)>;
  // Each step shares nothing with the game and returns what installs its part (in order).
  std::vector<std::function<Install()>> prepare;
  // Game thread, as the scene activates: its objects.
  std::function<void(Scene&)> build;
};

// The handle of one background load.
class SceneLoad {
 public:
  bool allowSceneActivation = true;
  bool isDone() const { return activated_; }
  // 0.9 once ready and held, 1 once active (as platforms report it).
  float progress() const { return activated_ ? 1.0f : ready_ ? 0.9f : 0.0f; }

 private:
  friend class SceneLoader;
  bool ready_ = false, activated_ = false;
};

class SceneLoader {
 public:
  ~SceneLoader();
  void add(const std::string& name, SceneRecipe recipe);
  // One load at a time; a name never added activates an empty scene.
  SceneLoad& loadSceneAsync(const std::string& name);
  const std::string& activeScene() const { return active_; }
  void setActiveScene(std::string name) { active_ = std::move(name); }
  bool loading() const { return !pending_.empty(); }

  // Textures and meshes wanted on the GPU before the change (only when frames are drawn).
  void setUploadsAhead(bool ahead) { uploadsAhead_ = ahead; }
  // The next texture to upload ahead, or null when none waits.
  const Texture* nextUpload();
  // The next mesh to upload ahead, or null when none waits.
  std::shared_ptr<const Mesh> nextMeshUpload();
  // A virtual clock must not run ahead of the worker, nor a recording or replay depend on its
  // speed: an allowed activation then waits for the worker instead of frames going on.
  void setWaitForWorker(bool wait) { waitForWorker_ = wait; }
  // Real seconds the last load's steps took.
  double workerSeconds() const { return workerSeconds_; }
  // Without threads the steps run in the game thread's polls, as many as fit in a slice of
  // each frame (a browser build has none; tests choose).
  void setThreaded(bool threaded) { threaded_ = threaded; }

  // Game thread, at the end of a frame: true when the loaded scene is to replace this one now.
  bool poll(Scene& scene);
  // Builds the loaded scene (after the old one's objects are gone).
  void activate(Scene& scene);

 private:
  std::map<std::string, SceneRecipe> recipes_;
  std::string active_, pending_;
  SceneLoad load_;
  using Steps = std::vector<std::function<SceneRecipe::Install()>>;
  struct Prepared {
    std::vector<SceneRecipe::Install> installs;
    double seconds = 0.0;
  };
  static Prepared runSteps(const Steps& steps);
  // Steps in this poll's slice of the frame; true once none is left.
  bool stepOnGameThread(bool all);
  void install(Scene& scene, Prepared prepared);
  void prepareClips(AudioDevice& audio);

  std::future<Prepared> future_;
  Steps steps_;  // without threads: those not run yet, from stepsDone_ on
  size_t stepsDone_ = 0;
  Prepared stepped_;
  std::vector<const Texture*> uploads_;
  std::vector<std::shared_ptr<const Mesh>> meshUploads_;
  std::vector<const AudioClip*> clips_;  // for the audio device to ready before the change
  bool uploadsAhead_ = false, waitForWorker_ = false, threaded_ = kThreads;
  bool shown_ = false;  // without threads: the first poll only lets the loading screen show
  double workerSeconds_ = 0.0;

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr bool kThreads = false;
#else
  static constexpr bool kThreads = true;
#endif
};

}  // namespace engine
