#include "platform/sceneLoading.h"

#include <chrono>

#include "platform/scene.h"

namespace engine {

namespace {

// A browser build has no threads: the worker's half then runs on the game thread, in a poll once
// the loading screen has been shown.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kWorker = std::launch::deferred;
#else
constexpr std::launch kWorker = std::launch::async;
#endif

}  // namespace

// A load still running when the game quits is waited for: the future's end joins the worker.
SceneLoader::~SceneLoader() = default;

void SceneLoader::add(const std::string& name, SceneRecipe recipe) {
  recipes_[name] = std::move(recipe);
}

SceneLoad& SceneLoader::loadSceneAsync(const std::string& name) {
  load_ = SceneLoad();
  pending_ = name;
  uploads_.clear();
  auto it = recipes_.find(name);
  std::function<std::function<void(Scene&)>()> prepare;
  if (it != recipes_.end()) prepare = it->second.prepare;
  deferredPolls_ = 0;
  future_ = std::async(kWorker, [prepare = std::move(prepare)] {
    const auto start = std::chrono::steady_clock::now();
    Prepared p;
    if (prepare) p.install = prepare();
    p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return p;
  });
  return load_;
}

const Texture* SceneLoader::nextUpload() {
  if (uploads_.empty()) return nullptr;
  const Texture* t = uploads_.back();
  uploads_.pop_back();
  return t;
}

void SceneLoader::install(Scene& scene, Prepared prepared) {
  workerSeconds_ = prepared.seconds;
  if (prepared.install) prepared.install(scene);
  load_.ready_ = true;
  if (uploadsAhead_) uploads_ = scene.textures().all();
}

bool SceneLoader::poll(Scene& scene) {
  if (pending_.empty()) return false;
  if (future_.valid()) {
    const bool wait = waitForWorker_ && load_.allowSceneActivation;
    const std::future_status status = future_.wait_for(std::chrono::seconds(0));
    // Deferred work starts on the second poll: the first frame, drawn, shows the loading screen.
    if (!wait && status == std::future_status::deferred && ++deferredPolls_ < 2) return false;
    if (!wait && status == std::future_status::timeout) return false;
    install(scene, future_.get());
  }
  return load_.allowSceneActivation && (waitForWorker_ || uploads_.empty());
}

void SceneLoader::activate(Scene& scene) {
  const auto it = recipes_.find(pending_);
  active_ = std::move(pending_);
  pending_.clear();
  uploads_.clear();
  if (it != recipes_.end() && it->second.build) it->second.build(scene);
  load_.activated_ = true;
}

}  // namespace engine
