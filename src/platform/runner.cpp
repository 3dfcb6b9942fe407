/*
 * Runs a session from its configuration to an exit code: windowed, headless or as a benchmark.
 * runSession opens the replay and record files and picks the backends; play then builds the scene
 * on them, wires up a FrameLoop and runs it. Each turn of the loop takes one InputFrame from live
 * input, a driver or a replay, records it, steps the scene, draws as needed and idles. The
 * backends are created before the scene and outlive it, because the scene is given pointers to
 * them.
 */
#include "platform/runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "platform/framePace.h"
#include "platform/frameStats.h"
#include "platform/gl/screenshot.h"
#include "platform/headless/headlessBackend.h"
#include "platform/heapTuning.h"
#include "platform/inputRecording.h"
#include "platform/scene.h"
#include "platform/sdl/sdlPlatform.h"
#include "platform/startupTimings.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace engine {

FrameLoop::FrameLoop(Scene& scene, FramePlatform& platform, Renderer* renderer)
    : scene_(scene), platform_(platform), renderer_(renderer) {}

// The window's close button ends the run whatever the game is doing (a replay watches its
// live input for that itself and plays a recorded close as it was).
bool FrameLoop::done() const {
  return (frameLimit_ > 0 && framesRun_ >= frameLimit_) || scene_.app().quitRequested() ||
         (!replay_ && scene_.input().quitRequested());
}

// Fills the next frame's input, or returns false to end the run before the scene sees that frame.
// Live events are polled and taken from the queue during a replay too, which is how closing the
// window can stop one.
bool FrameLoop::nextFrame(InputFrame& frame) {
  platform_.pollEvents(queue_);
  if (driver_ && !driver_->feed(scene_, queue_)) return false;
  // Dropped before the delta is chosen, so the frame on which the driver hands over already runs
  // at the uncapped live delta.
  if (driver_ && driver_->handedOver()) driver_ = nullptr;
  const double delta = platform_.frameDelta();
  // The cap keeps one slow frame from becoming a large time step in a scripted run.
  frame = queue_.takeFrame(driver_ ? std::min(delta, kLongestDrivenFrame) : delta);
  if (!replay_) return true;
  liveQuit_ = liveQuit_ || std::any_of(frame.events.begin(), frame.events.end(),
                                       [](auto& e) { return e.type == InputEvent::Type::Quit; });
  if (liveQuit_ || replayNext_ >= replay_->size()) return false;
  // The recorded frame replaces the live one whole, its delta included, so playback does not
  // depend on this machine's speed.
  frame = (*replay_)[replayNext_++];
  return true;
}

// Scripts, replays and counted runs see, save and time every frame.
Redraw FrameLoop::draw(bool everyFrame) {
  // Without a renderer a frame counts as drawn, so a headless run never falls into the idle wait
  // for unchanged pictures.
  if (!renderer_) return Redraw::Drawn;
  if (everyFrame || platform_.takeRedraw()) {
    renderer_->render(scene_);
    return Redraw::Drawn;
  }
  return renderer_->renderIfChanged(scene_);
}

bool FrameLoop::runFrame() {
  InputFrame frame;
  if (done() || !nextFrame(frame)) return false;
  // This comes after any replay has put in its own frame, so recording during a replay writes the
  // replayed input. A frame that ends the run in nextFrame is not written.
  if (recorder_) recorder_->write(frame);
  scene_.runFrame(frame);
  const FramePace pace = paceOf(scene_, frame);
  const Redraw redraw = draw(pace == FramePace::Display || driver_ || replay_ || frameLimit_ > 0);
  const bool drawn = redraw == Redraw::Drawn;
  // The driver reads pixels before present, since a back buffer's contents are undefined after a
  // swap.
  if (driver_) driver_->drawn(scene_, renderer_ ? readFrame_ : nullptr);
  if (drawn) platform_.present();
  if (stats_) stats_->frame(drawn);
  // A picture changing by less than shows is looked at again at the slow rate.
  platform_.idle(redraw == Redraw::Unchanged ? kIdleFrameSeconds
                 : pace == FramePace::Slow   ? kSlowFrameSeconds
                                             : 0.0);
  scene_.endFrame();
  ++framesRun_;
  if (timings_) {
    if (drawn && renderer_) renderer_->finish();  // a frame counts once shown, not queued
    timings_->frameDone(scene_);
  }
  return true;
}

// A browser cannot block: it calls for each frame, and the loop never returns.
void FrameLoop::run() {
#ifdef __EMSCRIPTEN__
  web::runEachAnimationFrame([this] { return runFrame(); });
#else
  while (runFrame()) {
  }
#endif
}

namespace {

// Virtual time: every frame is exactly 1/60 s, and frames run as fast as the machine allows.
class HeadlessPlatform : public FramePlatform {
 public:
  // There is no live input here; events can come only from a driver or a replay.
  void pollEvents(InputQueue&) override {}
  double frameDelta() override { return 1.0 / 60.0; }
  void present() override {}
};

// The files of a session: the replay it plays and the recording it writes.
struct SessionFiles {
  Recording replay;
  bool replaying = false;
  std::unique_ptr<InputRecorder> recorder;
};

// Reads the replay and creates the record file before any window opens; 0 when both are fine.
int openFiles(RunConfig& config, SessionFiles& files) {
  if (!config.replayPath.empty()) {
    if (auto error = loadRecording(config.replayPath, files.replay)) {
      std::cerr << "carrom: " << *error << "\n";
      return kExitBadInput;
    }
    files.replaying = true;
    // The recorded seed and screen override the requested ones: random draws and touch positions
    // match the recording only under the same values.
    config.seed = files.replay.header.seed;
    config.width = int(files.replay.header.screen.x);
    config.height = int(files.replay.header.screen.y);
  }
  // The replay is already in memory by now, so creating the record file cannot cut short what is
  // about to be played.
  if (!config.recordPath.empty()) {
    std::string error;
    files.recorder = InputRecorder::create(config.recordPath, error);
    if (!files.recorder) {
      std::cerr << "carrom: " << error << "\n";
      return kExitFailed;
    }
  }
  return kExitOk;
}

// Borrowed for the length of play. audio and silent may be the same object, as in a headless run;
// a null renderer means nothing is drawn.
struct Backends {
  AudioDevice& audio;
  RecordingAudio& silent;  // the fallback device, which needs the scene's clock
  AppServices& app;
  FramePlatform& platform;
  Renderer* renderer;
};

int play(const RunConfig& config, SessionFiles& files, Backends b, const SceneSetup& setup,
         FrameReader readFrame = nullptr) {
  Scene scene(Services{&b.audio, &b.app, config.settings, config.ads});
  scene.loader().setUploadsAhead(b.renderer != nullptr);
  // Set for runs that have to repeat, where results must not hang on how quickly a worker thread
  // gets its work done.
  scene.loader().setWaitForWorker(config.mode == RunConfig::Mode::Headless || files.recorder ||
                                  files.replaying);
  b.silent.setClock(&scene.time());
  // Seeding comes before setup, so random draws made while the scene is being built repeat as
  // well.
  b.app.random().setSeed(config.seed);
  // The header must precede the first frame. For a replay, config.seed already holds the replay's
  // seed, so the new recording carries it on.
  if (files.recorder) files.recorder->begin({config.seed, b.app.screenSize()});
  if (setup) setup(scene);

  FrameLoop loop(scene, b.platform, b.renderer);
  loop.setFrameLimit(config.frames);
  loop.setRecorder(files.recorder.get());
  if (files.replaying) loop.setReplay(&files.replay.frames);
  loop.setDriver(config.driver, std::move(readFrame));
  // The loop keeps pointers to timings and stats, so both are declared at this level rather than
  // inside the ifs, where they would die before run.
  StartupTimings timings(config.processStart);
  if (config.timings) loop.setTimings(&timings);
  std::optional<FrameStats> stats;
  if (config.timings) loop.setStats(&stats.emplace(std::cout));
  loop.run();

  if (files.recorder && !files.recorder->finish()) {
    std::cerr << "carrom: writing '" << files.recorder->path() << "' failed\n";
    return kExitFailed;
  }
  return kExitOk;
}

int playHeadless(const RunConfig& config, SessionFiles& files, const SceneSetup& setup) {
  RecordingAudio audio;
  HeadlessApp app(Vec2(float(config.width), float(config.height)));
  app.setInternetReachable(config.online);
  HeadlessPlatform platform;
  return play(config, files, {audio, audio, app, platform, nullptr}, setup);
}

// Nearest-rank percentile, sorting its own copy. With 100 values and p = 0.95, 0.95 * 99 + 0.5 =
// 94.55 picks index 94; p = 1 picks the last. values must not be empty, or size() - 1 wraps
// around.
double percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[size_t(p * double(values.size() - 1) + 0.5)];
}

void printFigures(const char* what, const std::vector<double>& ms) {
  std::printf("%-34s median %6.2f ms   p95 %6.2f ms   p99 %6.2f ms   max %6.2f ms\n", what,
              percentile(ms, 0.5), percentile(ms, 0.95), percentile(ms, 0.99), percentile(ms, 1.0));
}

// Frames at a fixed 60 fps step, each waited for with glFinish, timed part by part.
int benchmarkFrames(const RunConfig& config, sdl::SdlBackends& sdl, const SceneSetup& setup) {
  // The benchmark steps the scene itself instead of using FrameLoop, so no idling, recording or
  // replay enters the figures.
  Scene scene(Services{&sdl.audio(), &sdl.app, config.settings, config.ads});
  sdl.silent.setClock(&scene.time());
  sdl.app.random().setSeed(config.seed);
  if (setup) setup(scene);
  std::vector<double> frame, cpu, game;
  using Clock = std::chrono::steady_clock;
  for (long long i = 0; i < config.benchFrames; ++i) {
    const auto start = Clock::now();
    scene.runFrame(InputFrame{1.0 / 60.0, {}});
    const double gameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const gl::FrameTiming drawn = sdl.renderer->timeFrames(scene, 1).front();
    scene.endFrame();
    game.push_back(gameMs);
    // Game time is part of all three figures, while endFrame falls outside every measurement.
    cpu.push_back(gameMs + drawn.prepareMs);
    frame.push_back(gameMs + drawn.frameMs);
  }
  const Vec2 size = sdl.app.screenSize();
  std::printf("%lld frames at %dx%d\n", config.benchFrames, int(size.x), int(size.y));
  printFigures("frame (until GL finished)", frame);
  printFigures("CPU outside the GL driver", cpu);
  printFigures("  of which game and physics", game);
  return kExitOk;
}

int playWindowed(const RunConfig& config, SessionFiles& files, const SceneSetup& setup) {
  std::string error;
  auto sdl = sdl::SdlBackends::open(config, error);
  if (!sdl) {
    std::cerr << "carrom: " << error << "\n";
    return kExitFailed;
  }
  if (config.benchFrames > 0) return benchmarkFrames(config, *sdl, setup);
  // Requested before the loop starts; whether saving worked is known only afterwards, through
  // savedFrameProblem.
  if (!config.screenshotPath.empty()) sdl->platform.saveFrame(config.frames, config.screenshotPath);
  sdl::SdlWindow& window = *sdl->window;
  const int code =
      play(config, files, {sdl->audio(), sdl->silent, sdl->app, sdl->platform, sdl->renderer.get()},
           setup, [&window] { return gl::readFramebuffer(window.drawableSize()); });
  const auto problem = sdl->platform.savedFrameProblem();
  // A failure of the session itself takes precedence over a screenshot problem.
  if (code != kExitOk || !problem) return code;
  std::cerr << "carrom: " << *problem << "\n";
  return kExitFailed;
}

}  // namespace

int runSession(const RunConfig& requested, const SceneSetup& setup) {
  returnLargeFreedBlocks();
  // A copy, because openFiles may overwrite the seed and size with the replay's.
  RunConfig config = requested;
  SessionFiles files;
  if (int code = openFiles(config, files); code != kExitOk) return code;
  if (config.mode == RunConfig::Mode::Headless) return playHeadless(config, files, setup);
  return playWindowed(config, files, setup);
}

}  // namespace engine
