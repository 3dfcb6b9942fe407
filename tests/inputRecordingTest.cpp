/*
 * Checks that recorded input plays back unchanged and that the frame loop keeps its order, pace
 * and limits. Input frames are sent through the text form and back, then through a recorder and a
 * replay, where a component logs what the game saw so that two runs can be compared. Fake
 * platforms supply events and frame times in place of a window, and fake renderers report draws,
 * often into one shared log whose order is the result. Other tests run whole headless sessions
 * from a config and look at exit code, error output and files. The fakes only point to their logs,
 * so a log must outlive the frames that write to it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "automation/scriptRunner.h"
#include "platform/framePace.h"
#include "platform/frameStats.h"
#include "platform/headless/headlessBackend.h"
#include "platform/inputRecording.h"
#include "platform/runner.h"
#include "platform/scene.h"

using namespace engine;
using T = InputEvent::Type;
namespace fs = std::filesystem;

namespace {

// The defaults let each kind of event name only the values it uses; the rest stay zero or empty
// and still take part in comparisons.
InputEvent event(T type, int id = 0, Vec2 position = Vec2(0.0f), float amount = 0.0f,
                 std::string text = {}) {
  InputEvent e;
  e.type = type;
  e.id = id;
  e.position = position;
  e.amount = amount;
  e.text = std::move(text);
  return e;
}

InputEvent typed(std::string text) { return event(T::Text, 0, Vec2(0.0f), 0.0f, std::move(text)); }

// Compares with plain equality and no tolerance, because a replay must reproduce the very same
// numbers. The two size checks are ASSERTs so that a shorter list ends the helper before it is
// indexed past its end.
void expectSameFrames(const std::vector<InputFrame>& a, const std::vector<InputFrame>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t f = 0; f < a.size(); ++f) {
    EXPECT_EQ(a[f].realDelta, b[f].realDelta) << "frame " << f;
    ASSERT_EQ(a[f].events.size(), b[f].events.size()) << "frame " << f;
    for (size_t i = 0; i < a[f].events.size(); ++i) {
      const InputEvent &x = a[f].events[i], &y = b[f].events[i];
      EXPECT_EQ(x.type, y.type) << "frame " << f << " event " << i;
      EXPECT_EQ(x.id, y.id) << "frame " << f << " event " << i;
      EXPECT_EQ(x.position, y.position) << "frame " << f << " event " << i;
      EXPECT_EQ(x.amount, y.amount) << "frame " << f << " event " << i;
      EXPECT_EQ(x.text, y.text) << "frame " << f << " event " << i;
    }
  }
}

// Frames with every kind of event and values that only survive as exact text.
std::vector<InputFrame> sampleFrames() {
  // A third and 1e-7f show up lost digits. The frame without events and the empty text must not
  // vanish on the way. Line breaks, quotes, backslashes and control characters would break a
  // line-based format unless escaped, and the accented letter is two bytes in UTF-8.
  return {
      {1.0 / 60.0,
       {event(T::PointerDown, 0, {0.1f, 719.99994f}), event(T::Resize, 0, {1920, 1080})}},
      {0.0, {}},
      {1.0 / 3.0,
       {event(T::PointerMove, 0, {1e-7f, -3.5f}), event(T::PointerDown, 2, {640, 360}),
        event(T::PointerCancel, 2, {641.25f, 359.5f}), event(T::PointerUp, 0, {16384, 0})}},
      {0.016,
       {event(T::Wheel, 0, {320.5f, 200}, -1.25f), event(T::BackDown), event(T::BackUp),
        event(T::Quit)}},
      {12.5,
       {typed("two words "), typed("\n"), typed("back\\slash"), typed("\"quoted\""),
        typed("\b\t\r\x01\x7f"), typed("caf\xc3\xa9"), typed(" "), typed("")}},
  };
}

// The process id keeps test programs running at the same time out of each other's files. Within
// one process the same name gives the same path again, which the missing-file case below relies
// on.
std::string tempPath(const std::string& name) {
  return (fs::temp_directory_path() / ("carrom-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

// Binary mode leaves line endings alone, so comparing two results compares the files byte for
// byte.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Live input per frame and a fixed clock, as a window would deliver them.
class ScriptedPlatform : public FramePlatform {
 public:
  ScriptedPlatform(std::vector<std::vector<InputEvent>> live, double delta)
      : live_(std::move(live)), delta_(delta) {}
  // The frame counter goes on after the list has run out, so a loop may run longer than the script
  // and simply gets no more input.
  void pollEvents(InputQueue& queue) override {
    if (frame_ < live_.size())
      for (const auto& e : live_[frame_]) queue.push(e);
    ++frame_;
  }
  // Each call returns one millisecond more than the last, so no two recorded frames share a delta
  // and a replay that swaps or repeats one gives itself away.
  double frameDelta() override { return delta_ += 0.001; }
  void present() override {}

 private:
  std::vector<std::vector<InputEvent>> live_;
  double delta_;
  size_t frame_ = 0;
};

// What the game saw of the input each frame.
struct TouchLog : Behaviour<TouchLog> {
  std::vector<std::string>* log = nullptr;
  explicit TouchLog(std::vector<std::string>* l) : log(l) {}
  // Writes one line per frame with everything compared later: time, held state, back key, text,
  // and each touch with its movement. Time is a running sum, so a delta lost in one frame shows in
  // later lines too.
  void update() override {
    std::ostringstream line;
    const Input& in = scene().input();
    line << scene().time().unscaledTime() << " held " << in.pointerHeld() << " back "
         << in.backReleased() << " text '" << in.typedText() << "'";
    for (const Touch& t : in.touches())
      line << " | " << t.fingerId << " " << int(t.phase) << " " << t.position.x << ","
           << t.position.y << " d " << t.deltaPosition.x << "," << t.deltaPosition.y << " "
           << t.deltaTime;
    log->push_back(line.str());
  }
};

// The component keeps the address of the log member, so an object of this type has to stay where
// it was built and must not be copied or moved.
struct LoggedRun {
  RecordingAudio audio;
  HeadlessApp app;
  Scene scene{Services{&audio, &app}};
  std::vector<std::string> log;
  LoggedRun() { scene.createObject("log").addComponent<TouchLog>(&log); }
};

// Eight frames of awkward input: two moves within one frame, a frame with nothing new while a
// finger is held, a tap whose press and release share a frame, and a last press that is not
// released.
std::vector<std::vector<InputEvent>> dragAndTaps() {
  return {
      {event(T::PointerDown, 0, {100, 100})},
      {event(T::PointerMove, 0, {110, 104}), event(T::PointerMove, 0, {130, 120})},
      {},
      {event(T::PointerUp, 0, {130, 120}), event(T::PointerDown, 1, {500, 300}),
       event(T::PointerUp, 1, {500, 300})},
      {typed("a b"), event(T::BackDown), event(T::BackUp), event(T::Wheel, 0, {400, 200}, 2.0f)},
      {},
      {},
      {event(T::PointerDown, 0, {50, 60})},
  };
}

}  // namespace

TEST(InputRecording, FramesSurviveTheTextFormExactly) {
  // The seed is the largest unsigned 64-bit value, so reading it through a signed or floating type
  // would spoil it.
  Recording original{{18446744073709551615ull, {1366, 768}}, sampleFrames()};
  std::stringstream text;
  writeHeader(text, original.header);
  for (const auto& f : original.frames) writeFrame(text, f);

  Recording back;
  // An empty result means success; otherwise it carries the line, counted from 1, and the message.
  const auto error = parseRecording(text, back);
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  EXPECT_EQ(back.header.seed, original.header.seed);
  EXPECT_EQ(back.header.screen, original.header.screen);
  expectSameFrames(back.frames, original.frames);
}

TEST(InputRecording, MalformedFilesNameTheLine) {
  const std::string header = "carrom-input 1 seed 5 screen 1280 720\n";
  struct Case {
    std::string text;
    int line;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", 1, "empty file"},
      {"frame 0.1\n", 1, "not an input recording"},
      {"carrom-input 2 seed 5 screen 1280 720\n", 1, "format version '2' is not supported"},
      {"carrom-input 1 seed 5\n", 1, "expected 'carrom-input 1 seed N screen W H'"},
      {"carrom-input 1 seed -5 screen 1280 720\n", 1, "bad number '-5'"},
      {header + "down 0 1 2\n", 2, "event before the first frame"},
      {header + "frame 0.1\njump 1 2\n", 3, "unknown line 'jump'"},
      {header + "frame\n", 2, "'frame' needs its real delta in seconds, got 0 values"},
      {header + "frame -0.5\n", 2, "negative frame delta"},
      {header + "frame 0.1s\n", 2, "bad number '0.1s'"},
      {header + "frame nan\n", 2, "bad number 'nan'"},
      {header + "frame 0.1\n\ndown 0 1\n", 4, "'down' needs finger x y, got 2 values"},
      {header + "frame 0.1\nmove 0 1 inf\n", 3, "bad number 'inf'"},
      {header + "frame 0.1\nup 1.5 1 2\n", 3, "bad number '1.5'"},
      {header + "frame 0.1\nwheel 1 2\n", 3, "'wheel' needs x y notches"},
      {header + "frame 0.1\nquit now\n", 3, "'quit' needs no values, got 1 values"},
      {header + "frame 0.1\nresize 800\n", 3, "'resize' needs width height"},
      {header + "frame 0.1\ntext hello\n", 3, "text needs one quoted string"},
      {header + "frame 0.1\ntext\n", 3, "text needs one quoted string"},
      {header + "frame 0.1\ntext \"open\n", 3, "text needs one quoted string"},
      {header + "frame 0.1\ntext \"a\"b\"\n", 3, "unescaped '\"' inside text"},
      {header + "frame 0.1\ntext \"\\q\"\n", 3, "unknown escape '\\q'"},
      {header + "frame 0.1\ntext \"\\x4\"\n", 3, "\\x needs two hex digits"},
      {header + "frame 0.1\ntext \"ends\\\"\n", 3, "text ends inside an escape"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.text);
    Recording r;
    const auto error = parseRecording(in, r);
    ASSERT_TRUE(error) << c.text;
    EXPECT_EQ(error->line, c.line) << c.text;
    // Only a part of the message has to match, so rows can give the telling words and leave out
    // the rest.
    EXPECT_NE(error->message.find(c.message), std::string::npos)
        << c.text << " gave: " << error->message;
  }
}

TEST(InputRecording, HandWrittenFilesMayUseCrlfBlankLinesAndSpaces) {
  // Extra spaces, a tab and an indent between words are skipped, while the spaces inside the
  // quotes belong to the text and must survive.
  std::istringstream in(
      "carrom-input 1 seed 9 screen 800 600\r\n\r\nframe  0.5\r\n  down\t3 10 20\r\n"
      "text   \" padded \"\r\n");
  Recording r;
  ASSERT_FALSE(parseRecording(in, r));
  expectSameFrames(r.frames, {{0.5, {event(T::PointerDown, 3, {10, 20}), typed(" padded ")}}});
}

TEST(InputRecording, ReplayGivesTheGameTheSameInputAsTheRecordedRun) {
  const std::string path = tempPath("replay.txt");
  std::string error;
  auto recorder = InputRecorder::create(path, error);
  ASSERT_TRUE(recorder) << error;
  // The header with seed and screen size goes in before the first frame is recorded.
  recorder->begin({3, {1280, 720}});

  LoggedRun original;
  ScriptedPlatform live(dragAndTaps(), 1.0 / 60.0);
  FrameLoop recording(original.scene, live, nullptr);
  recording.setRecorder(recorder.get());
  // Ten frames for eight scripted ones: the last two have no events but a finger still down, so a
  // held touch is recorded and replayed as well.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(recording.runFrame());
  // The recording must be finished before the same file is loaded below.
  ASSERT_TRUE(recorder->finish());

  Recording loaded;
  ASSERT_FALSE(loadRecording(path, loaded));
  ASSERT_EQ(loaded.frames.size(), 10u);

  // Other live input and another clock: the replay must ignore both.
  LoggedRun replayed;
  ScriptedPlatform distraction({{event(T::PointerDown, 0, {9, 9})}, {typed("x")}}, 0.25);
  FrameLoop replay(replayed.scene, distraction, nullptr);
  replay.setReplay(&loaded.frames);
  // No frame limit is set, so only the end of the recording can stop this run.
  replay.run();

  EXPECT_EQ(replay.framesRun(), 10) << "the replay ends with its last frame";
  EXPECT_EQ(replayed.log, original.log);
  fs::remove(path);
}

TEST(InputRecording, ClosingTheWindowStopsAReplay) {
  // Twenty recorded frames without a quit: if the loop stops early, the live window must be the
  // cause.
  std::vector<InputFrame> frames(20, InputFrame{1.0 / 60.0, {}});
  LoggedRun run;
  ScriptedPlatform live({{}, {}, {event(T::Quit)}}, 1.0 / 60.0);
  FrameLoop loop(run.scene, live, nullptr);
  loop.setReplay(&frames);
  loop.run();
  // Live input is otherwise ignored during a replay, but a quit still counts. It arrives with the
  // third poll, and that frame is not counted as run.
  EXPECT_EQ(loop.framesRun(), 2);
}

TEST(InputRecording, SessionsRefuseBadFilesBeforeRunning) {
  const std::string bad = tempPath("bad.txt");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before a session opens it.
  std::ofstream(bad) << "carrom-input 1 seed 1 screen 640 480\nframe 0.1\nsmile\n";
  struct Case {
    std::string replay, record;
    int exitCode;
    std::string message;
  };
  // A replay file that cannot be used gives exit code 2, a recording that cannot be written gives
  // 1.
  const std::vector<Case> cases = {
      {bad, "", 2, "carrom: " + bad + ":3: unknown line 'smile'\n"},
      {tempPath("missing.txt"), "", 2,
       "carrom: cannot read '" + tempPath("missing.txt") + "': No such file or directory\n"},
      {"", "/nonexistent-dir/rec.txt", 1,
       "carrom: cannot write '/nonexistent-dir/rec.txt': No such file or directory\n"},
  };
  for (const auto& c : cases) {
    RunConfig config;
    config.mode = RunConfig::Mode::Headless;
    config.frames = 5;
    config.replayPath = c.replay;
    config.recordPath = c.record;
    bool setUp = false;
    // The capture must be ended by fetching its text before the next row starts another. The whole
    // text is compared, so a session may print nothing besides the one message.
    testing::internal::CaptureStderr();
    const int code = runSession(config, [&](Scene&) { setUp = true; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
    EXPECT_EQ(code, c.exitCode);
    EXPECT_FALSE(setUp) << "no scene is built for a session that cannot run";
  }
  fs::remove(bad);
}

// Replaying while recording again writes the very same file: seed, screen, deltas and events.
TEST(InputRecording, AHeadlessReplayReRecordsTheSameFile) {
  const std::string first = tempPath("first.txt"), second = tempPath("second.txt");
  {
    // The inner block closes the file before the session below reads it.
    std::ofstream out(first);
    writeHeader(out, {77, {1024, 600}});
    for (const auto& f : sampleFrames()) writeFrame(out, f);
  }
  RunConfig config;
  config.mode = RunConfig::Mode::Headless;
  config.seed = 5;  // the replay's seed wins
  config.replayPath = first;
  config.recordPath = second;
  uint64_t firstRandom = 0;
  Vec2 screen{0.0f};
  EXPECT_EQ(runSession(config,
                       [&](Scene& s) {
                         firstRandom = s.app().random().next();
                         screen = s.app().screenSize();
                       }),
            0);
  // The fourth sample frame contains a quit and the fifth must still be written, so a recorded
  // quit does not end a replay the way one from the live window does.
  EXPECT_EQ(readFile(second), readFile(first));
  // The number was drawn in the set-up callback, so the seed and the screen size from the
  // recording must be in force before the game is built.
  EXPECT_EQ(firstRandom, Random(77).next());
  EXPECT_EQ(screen, Vec2(1024, 600));
  fs::remove(first);
  fs::remove(second);
}

TEST(InputRecording, FrameLimitAndQuitEndAHeadlessSession) {
  struct Case {
    long long frames;
    int quitAt;  // the game quits in this frame; 0: never
    int expectedFrames;
  };
  // The rows try the limit alone, the quit alone with 0 as no limit, and both together, where the
  // earlier one wins. The frame in which the game quits still counts, so quitting in frame 4 gives
  // 4.
  for (const Case& c : {Case{7, 0, 7}, Case{0, 4, 4}, Case{10, 3, 3}}) {
    RunConfig config;
    config.mode = RunConfig::Mode::Headless;
    config.frames = c.frames;
    int frames = 0;
    struct Counter : Behaviour<Counter> {
      // Points to the test's own variable, as the scene belongs to the session and cannot be asked
      // once that has returned.
      int* frames;
      int quitAt;
      Counter(int* f, int q) : frames(f), quitAt(q) {}
      void update() override {
        // The count is raised before it is compared, so it starts at 1 and a quitAt of 0 does not
        // match.
        if (++*frames == quitAt) scene().app().quit();
      }
    };
    EXPECT_EQ(
        runSession(config,
                   [&](Scene& s) { s.createObject("c").addComponent<Counter>(&frames, c.quitAt); }),
        0);
    EXPECT_EQ(frames, c.expectedFrames) << "limit " << c.frames << " quit " << c.quitAt;
  }
}

namespace {

// Writes each step of the loop into one shared log.
struct StepLog {
  std::vector<std::string> steps;
};

struct LoggingPlatform : FramePlatform {
  StepLog& log;
  explicit LoggingPlatform(StepLog& l) : log(l) {}
  void pollEvents(InputQueue& queue) override {
    log.steps.push_back("poll");
    // The same finger is pressed again in the next frame without a release between; the updater
    // must still see just one touch.
    queue.push(event(T::PointerDown, 0, {1, 2}));
  }
  double frameDelta() override {
    log.steps.push_back("clock");
    return 0.05;
  }
  void present() override { log.steps.push_back("present"); }
};

struct LoggingRenderer : Renderer {
  StepLog& log;
  explicit LoggingRenderer(StepLog& l) : log(l) {}
  // Looks for the doomed object at drawing time, which shows whether destruction has already taken
  // place in this frame.
  void render(Scene& scene) override {
    log.steps.push_back(std::string("render, doomed object ") +
                        (scene.find("doomed") ? "still there" : "gone"));
  }
};

struct Updater : Behaviour<Updater> {
  StepLog* log;
  explicit Updater(StepLog* l) : log(l) {}
  void update() override {
    const Input& in = scene().input();
    log->steps.push_back("update at " + std::to_string(in.touchCount()) + " touch, dt " +
                         std::to_string(scene().time().unscaledDeltaTime()));
    // The object is given up for destruction in the first update. The test expects it to be found
    // by that frame's drawing and to be gone by the next, so removal has to wait until the frame
    // ends.
    if (GameObject* doomed = scene().find("doomed")) scene().destroy(*doomed);
  }
};

}  // namespace

TEST(FrameLoop, EachFramePollsRunsDrawsPresentsThenEnds) {
  StepLog log;
  RecordingAudio audio;
  HeadlessApp app;
  Scene scene(Services{&audio, &app});
  scene.createObject("updater").addComponent<Updater>(&log);
  scene.createObject("doomed");
  LoggingPlatform platform(log);
  LoggingRenderer renderer(log);
  FrameLoop loop(scene, platform, &renderer);
  loop.setFrameLimit(2);
  loop.run();
  // The delta is a float in the scene, so the expected text is made from 0.05f; both print as
  // 0.050000.
  const std::string update = "update at 1 touch, dt " + std::to_string(0.05f);
  EXPECT_EQ(log.steps, (std::vector<std::string>{
                           "poll", "clock", update, "render, doomed object still there", "present",
                           "poll", "clock", update, "render, doomed object gone", "present"}));
  EXPECT_EQ(loop.framesRun(), 2);
  // The limit must also stop a direct call for a third frame, not just the loop inside run.
  EXPECT_FALSE(loop.runFrame()) << "the limit holds";
}

namespace {

// A live window: input only on the frames asked for; logs what the loop draws and how it waits.
struct PacedPlatform : FramePlatform {
  std::set<int> inputFrames;
  int frame = 0;
  std::vector<std::string> log;
  void pollEvents(InputQueue& queue) override {
    // Frames count from 0, one for each poll, and the renderer below counts the same way so that
    // both sets of numbers mean the same frames.
    if (inputFrames.count(frame++)) queue.push(event(T::PointerDown, 0, {1, 2}));
  }
  double frameDelta() override { return 1.0 / 60.0; }
  void present() override { log.push_back("present"); }
  // Turns the wait asked for into words by exact comparison with the loop's own constants. An
  // unexpected length is logged as a number, so a failing test shows what it was.
  void idle(double seconds) override {
    log.push_back(seconds == 0.0                 ? "no wait"
                  : seconds == kSlowFrameSeconds ? "wait for the slow frame"
                  : seconds == kIdleFrameSeconds ? "wait while still"
                                                 : "wait " + std::to_string(seconds));
  }
};

// Says the picture changed on the frames asked for.
struct ChangingRenderer : Renderer {
  // Frame numbers for a drawn change and for a change still too small to draw. A number in both
  // sets counts as drawn, since changes is looked up first.
  std::set<int> changes, pending;
  std::vector<std::string>* log;
  int frame = 0;
  explicit ChangingRenderer(std::vector<std::string>* l) : log(l) {}
  void render(Scene&) override {
    ++frame;
    log->push_back("draw");
  }
  // The counter must go up exactly once per frame: render does it on the drawn path, the last line
  // does it otherwise. Counting twice would shift all later frame numbers.
  Redraw renderIfChanged(Scene& scene) override {
    if (changes.count(frame)) {
      render(scene);
      return Redraw::Drawn;
    }
    return pending.count(frame++) ? Redraw::Pending : Redraw::Unchanged;
  }
};

// A scene in a live window's loop, the loop's waits and draws in `platform.log`.
struct PacedLoop {
  RecordingAudio audio;
  HeadlessApp app;
  Scene scene{Services{&audio, &app}};
  PacedPlatform platform;
  // Takes the address of the platform's log, so the platform must be declared first; the loop in
  // turn needs all three members before it.
  ChangingRenderer renderer{&platform.log};
  FrameLoop loop{scene, platform, &renderer};
};

}  // namespace

TEST(FrameLoop, ALiveSessionDrawsOnlyNewPicturesAtTheRateOfWhatMoves) {
  PacedLoop w;
  // The press in frame 3 has no release, so the finger is still down in frame 4. Neither frame is
  // listed as changed, yet both must be drawn: while there is input the loop draws without asking
  // the renderer.
  w.platform.inputFrames = {3};
  w.renderer.pending = {1};
  w.renderer.changes = {2};
  for (int i = 0; i < 5; ++i) w.loop.runFrame();
  EXPECT_EQ(w.platform.log,
            (std::vector<std::string>{"wait while still",         // 0: unchanged
                                      "wait for the slow frame",  // 1: changed too little
                                      "draw", "present", "wait for the slow frame",  // 2: changed
                                      "draw", "present", "no wait",                  // 3: input
                                      "draw", "present", "no wait"}))  // 4: finger down
      << "a held finger keeps the display's rate";
}

TEST(FrameLoop, CountedRunsDrawEveryFrame) {
  PacedLoop w;
  // No changes are listed, so a live session would draw nothing here. A frame limit alone makes
  // the loop draw each frame.
  w.loop.setFrameLimit(2);
  w.loop.run();
  EXPECT_EQ(w.platform.log,
            (std::vector<std::string>{"draw", "present", "wait for the slow frame", "draw",
                                      "present", "wait for the slow frame"}));
}

namespace {

// A machine so loaded that every frame comes seconds late.
struct StalledPlatform : FramePlatform {
  void pollEvents(InputQueue&) override {}
  double frameDelta() override { return 2.5; }
  void present() override {}
};

// Does nothing at all; being set as the driver is enough to make a frame count as driven.
struct IdleDriver : FrameDriver {
  bool feed(Scene&, InputQueue&) override { return true; }
  void drawn(Scene&, const FrameReader&) override {}
};

}  // namespace

TEST(FrameLoop, ADrivenFrameCountsAtMostATenthOfASecondALiveOneAsItCame) {
  RecordingAudio audio;
  HeadlessApp app;
  Scene scene(Services{&audio, &app});
  StalledPlatform platform;
  FrameLoop loop(scene, platform, nullptr);
  // No driver is set yet, so the full 2.5 s must reach the scene.
  loop.runFrame();
  EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime(), 2.5f) << "a player's clock is real";
  IdleDriver driver;
  loop.setDriver(&driver);
  loop.runFrame();
  EXPECT_FLOAT_EQ(scene.time().unscaledDeltaTime(), float(kLongestDrivenFrame));
  // The total is the uncut live frame plus one capped frame, not the 5 s that the platform
  // reported.
  EXPECT_DOUBLE_EQ(scene.time().unscaledTime(), 2.5 + kLongestDrivenFrame);
}

// A script that ends in `live` leaves a session paced as a player's: a still screen is not
// drawn again, and the loop goes on until the game quits.
TEST(FrameLoop, AScriptHandingOverLeavesTheLoopPacedAsForAPlayer) {
  PacedLoop w;
  std::ostringstream out, err;
  // At 1/60 s a frame the wait of 0.05 s takes three frames, after which the script hands the loop
  // over.
  automation::ScriptRunner script(automation::parseScript("wait 0.05\nlive\n").commands, out, err);
  w.loop.setDriver(&script);
  // The loop must keep running in the two frames after the script's last command, so handing over
  // may not be taken for the end of the session.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(w.loop.runFrame()) << "frame " << i;
  std::vector<std::string> expected;
  for (int driven = 0; driven < 3; ++driven)
    expected.insert(expected.end(), {"draw", "present", "wait for the slow frame"});
  // Two copies of one entry: after the handover the unchanged picture is no longer drawn.
  expected.insert(expected.end(), 2, "wait while still");
  EXPECT_EQ(w.platform.log, expected) << "a driven frame is always drawn, a live one if it changed";
  EXPECT_TRUE(script.handedOver());
  EXPECT_EQ(script.exitCode(), kExitOk);
  EXPECT_EQ(err.str(), "");
}

TEST(FrameStats, CountsTheFramesDrawnInEachPeriod) {
  std::ostringstream out;
  FrameStats stats(out, 0.0);  // a line after every frame
  stats.frame(true);
  // A frame that was not drawn still ends a period, and its line must read 0, so the count starts
  // afresh with each line.
  stats.frame(false);
  std::istringstream printed(out.str());
  std::vector<std::string> lines;
  for (std::string line; std::getline(printed, line);)  // without the times
    lines.push_back(line.substr(0, line.find(" in ")));
  EXPECT_EQ(lines, (std::vector<std::string>{"1 frames drawn", "0 frames drawn"}));
}
