#pragma once
// Scenes by name, loaded in the background with their activation held until allowed. The
// heavy half of a load (generating pictures and sounds) runs on a worker thread; the game
// thread installs its result, uploads the textures ahead a slice per drawn frame, and builds
// the scene's objects when it activates. Root objects kept across scene changes stay.
#include <functional>
#include <future>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Scene;
struct Texture;

struct SceneRecipe {
  // Worker thread, sharing nothing with the game: returns what installs its result.
  std::function<std::function<void(Scene&)>()> prepare;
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
  bool loading() const { return future_.valid() || pending_.size(); }

  // Textures wanted on the GPU before the change (only when frames are drawn).
  void setUploadsAhead(bool ahead) { uploadsAhead_ = ahead; }
  // The next texture to upload ahead, or null when none waits.
  const Texture* nextUpload();
  // A virtual clock must not run ahead of the worker, nor a recording or replay depend on its
  // speed: an allowed activation then waits for the worker instead of frames going on.
  void setWaitForWorker(bool wait) { waitForWorker_ = wait; }
  // Real seconds the last worker took.
  double workerSeconds() const { return workerSeconds_; }

  // Game thread, at the end of a frame: true when the loaded scene is to replace this one now.
  bool poll(Scene& scene);
  // Builds the loaded scene (after the old one's objects are gone).
  void activate(Scene& scene);

 private:
  std::map<std::string, SceneRecipe> recipes_;
  std::string active_, pending_;
  SceneLoad load_;
  struct Prepared {
    std::function<void(Scene&)> install;
    double seconds = 0.0;
  };
  void install(Scene& scene, Prepared prepared);

  std::future<Prepared> future_;
  std::vector<const Texture*> uploads_;
  bool uploadsAhead_ = false, waitForWorker_ = false;
  int deferredPolls_ = 0;  // polls since a load without a worker thread began
  double workerSeconds_ = 0.0;
};

}  // namespace engine
