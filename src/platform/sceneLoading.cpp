#include "platform/sceneLoading.h"

#include <chrono>
#include <utility>

#include "platform/scene.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Without threads, what a frame gives the steps: with its drawing, within a loading frame's
// budget of 50 ms.
constexpr double kStepSliceSeconds = 0.02;
// And what it gives the audio device to ready the scene's clips once they are installed.
constexpr double kClipSliceSeconds = 0.008;

}  // namespace

// A load still running when the game quits is waited for: the future's end joins the worker.
SceneLoader::~SceneLoader() = default;

void SceneLoader::add(const std::string& name, SceneRecipe recipe) {
  recipes_[name] = std::move(recipe);
}

SceneLoader::Prepared SceneLoader::runSteps(const Steps& steps) {
  const auto start = Clock::now();
  Prepared p;
  for (const auto& step : steps) p.installs.push_back(step());
  p.seconds = secondsSince(start);
  return p;
}

SceneLoad& SceneLoader::loadSceneAsync(const std::string& name) {
  load_ = SceneLoad();
  pending_ = name;
  uploads_.clear();
  meshUploads_.clear();
  clips_.clear();
  auto it = recipes_.find(name);
  Steps steps;
  if (it != recipes_.end()) steps = it->second.prepare;
  stepped_ = {};
  stepsDone_ = 0;
  shown_ = false;
  if (threaded_)
    future_ =
        std::async(std::launch::async, [steps = std::move(steps)] { return runSteps(steps); });
  else
    steps_ = std::move(steps);
  return load_;
}

const Texture* SceneLoader::nextUpload() {
  if (uploads_.empty()) return nullptr;
  const Texture* t = uploads_.back();
  uploads_.pop_back();
  return t;
}

std::shared_ptr<const Mesh> SceneLoader::nextMeshUpload() {
  if (meshUploads_.empty()) return nullptr;
  std::shared_ptr<const Mesh> m = std::move(meshUploads_.back());
  meshUploads_.pop_back();
  return m;
}

bool SceneLoader::stepOnGameThread(bool all) {
  const auto start = Clock::now();
  while (stepsDone_ < steps_.size() && (all || secondsSince(start) < kStepSliceSeconds))
    stepped_.installs.push_back(steps_[stepsDone_++]());
  stepped_.seconds += secondsSince(start);
  return stepsDone_ == steps_.size();
}

void SceneLoader::install(Scene& scene, Prepared prepared) {
  workerSeconds_ = prepared.seconds;
  for (auto& part : prepared.installs)
    if (part) part(scene);
  load_.ready_ = true;
  if (uploadsAhead_) {
    uploads_ = scene.textures().all();
    meshUploads_ = scene.meshes().all();
  }
  if (scene.hasAudio()) clips_ = scene.clips().all();
}

// The clips readied ahead, so the game's first sounds (a minute of music) start at once. A
// clip not ready yet has had the rest of the slice.
void SceneLoader::prepareClips(AudioDevice& audio) {
  const auto start = Clock::now();
  while (!clips_.empty()) {
    const double left = kClipSliceSeconds - secondsSince(start);
    if (left <= 0.0 || !audio.prepare(*clips_.back(), left)) return;
    clips_.pop_back();
  }
}

bool SceneLoader::poll(Scene& scene) {
  if (pending_.empty()) return false;
  const bool wait = waitForWorker_ && load_.allowSceneActivation;
  if (future_.valid()) {
    if (!wait && future_.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
      return false;
    install(scene, future_.get());
  } else if (!load_.ready_) {
    // The first frame, drawn before any step, shows the loading screen.
    if (!wait && !std::exchange(shown_, true)) return false;
    if (!stepOnGameThread(wait)) return false;
    steps_.clear();
    install(scene, std::move(stepped_));
  }
  if (waitForWorker_) return load_.allowSceneActivation;
  if (!clips_.empty()) prepareClips(scene.audio());
  return load_.allowSceneActivation && uploads_.empty() && meshUploads_.empty() && clips_.empty();
}

void SceneLoader::activate(Scene& scene) {
  const auto it = recipes_.find(pending_);
  active_ = std::move(pending_);
  pending_.clear();
  uploads_.clear();
  meshUploads_.clear();
  clips_.clear();
  if (it != recipes_.end() && it->second.build) it->second.build(scene);
  load_.activated_ = true;
}

}  // namespace engine
