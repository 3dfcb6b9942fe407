#pragma once
// The frame loop and the sessions around it: a window, an offscreen surface, or headless.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"

namespace engine {

class Advertising;
class FrameStats;
class Scene;
class InputRecorder;
class SettingsStore;
class StartupTimings;

// What a renderer asked to draw only a changed picture did.
enum class Redraw {
  Drawn,
  Pending,    // not drawn: it changed too little to see yet, and may be changing on
  Unchanged,  // not drawn: the picture is the one drawn last
};

// Draws a scene after its frame has run.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void render(Scene& scene) = 0;
  // Draws only when the frame would look different from the one drawn last.
  virtual Redraw renderIfChanged(Scene& scene) {
    render(scene);
    return Redraw::Drawn;
  }
  // Returns once everything drawn so far is on the screen, not only queued.
  virtual void finish() {}
};

// Where a loop's events and time come from and where its frames go.
class FramePlatform {
 public:
  virtual ~FramePlatform() = default;
  virtual void pollEvents(InputQueue& queue) = 0;
  virtual double frameDelta() = 0;  // real seconds since the previous frame
  virtual void present() = 0;       // shows the drawn frame and paces the loop
  // Waits until this many seconds have passed since the frame began, or less if an event
  // arrives first (input is never kept waiting).
  virtual void idle(double /*frameSeconds*/) {}
  // The window needs drawing again whatever the scene shows (it was uncovered or resized).
  virtual bool takeRedraw() { return false; }
};

// Reads back the frame just drawn (RGBA8, rows bottom to top); null when nothing is drawn.
using FrameReader = std::function<Texture()>;

// Plays the player's part from elsewhere (an automation script): events go into the same
// queue live input does.
// A driven frame counts at most this long, however late it comes: on a loaded machine a
// script's gesture must not fold into one frame (the game limits each frame's turn of the aim)
// and its timeouts must not pass in a frame or two the game has not yet answered.
inline constexpr double kLongestDrivenFrame = 0.1;
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // Before a frame: pushes its events; false ends the loop.
  virtual bool feed(Scene& scene, InputQueue& queue) = 0;
  // After the frame is drawn, before it is shown.
  virtual void drawn(Scene& scene, const FrameReader& readFrame) = 0;
  // True once the driver gives the session to the player: from then on the loop no longer
  // asks it, and paces and draws as for a player (a still screen draws nothing).
  virtual bool handedOver() const { return false; }
};

// One frame as the design orders it: input, scene frame, drawing, presenting, end of frame.
class FrameLoop {
 public:
  FrameLoop(Scene& scene, FramePlatform& platform, Renderer* renderer = nullptr);

  void setFrameLimit(long long frames) { frameLimit_ = frames; }  // 0: no limit
  void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }
  // Frames fed instead of live input; the loop stops after the last. Live input is dropped,
  // except a quit (the window closed), which stops the loop.
  void setReplay(const std::vector<InputFrame>* frames) { replay_ = frames; }
  void setTimings(StartupTimings* timings) { timings_ = timings; }
  void setStats(FrameStats* stats) { stats_ = stats; }
  void setDriver(FrameDriver* driver, FrameReader readFrame = nullptr) {
    driver_ = driver;
    readFrame_ = std::move(readFrame);
  }

  // Runs one frame unless the loop is done; false once it is. A live session draws a frame only
  // when it shows something new, and paces by what moves (see framePace.h).
  bool runFrame();
  void run();
  long long framesRun() const { return framesRun_; }

 private:
  bool done() const;
  bool nextFrame(InputFrame& frame);
  Redraw draw(bool everyFrame);

  Scene& scene_;
  FramePlatform& platform_;
  Renderer* renderer_;
  InputQueue queue_;
  InputRecorder* recorder_ = nullptr;
  const std::vector<InputFrame>* replay_ = nullptr;
  FrameDriver* driver_ = nullptr;
  FrameReader readFrame_;
  StartupTimings* timings_ = nullptr;
  FrameStats* stats_ = nullptr;
  size_t replayNext_ = 0;
  long long frameLimit_ = 0, framesRun_ = 0;
  bool liveQuit_ = false;
};

// The sides a window or a recording's screen may have, in pixels.
inline constexpr int kMinScreenSide = 64, kMaxScreenSide = 16384;

struct RunConfig {
  enum class Mode { Window, Offscreen, Headless };
  Mode mode = Mode::Window;
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool mute = false;
  bool online = false;
  uint64_t seed = 0;     // a replay's own seed replaces it
  long long frames = 0;  // 0: until the game quits (or the replay ends)
  std::string recordPath, replayPath;
  std::string screenshotPath;         // with `frames`: the last frame is saved there as PNG
  SettingsStore* settings = nullptr;  // the game's saved data, opened by the caller
  long long benchFrames = 0;          // > 0: time that many frames and print the figures
  FrameDriver* driver = nullptr;      // plays the session instead of the player
  Advertising* ads = nullptr;         // the advertising SDK; none: no advertisements
  // Print the start-up figures, counted from processStart, then the frames drawn and CPU time.
  bool timings = false;
  std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();
};

// Fills a fresh scene once its backends exist.
using SceneSetup = std::function<void(Scene&)>;

// Exit codes of a session.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // no window, or the record file cannot be written
inline constexpr int kExitBadInput = 2;  // the replay file cannot be read or is malformed

// Runs the game until it quits; problems are one line on stderr and the returned exit code.
int runSession(const RunConfig& config, const SceneSetup& setup);

}  // namespace engine
