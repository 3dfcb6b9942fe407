/*
 * Exercises the SDL window, input, audio and session code with no screen or sound card. Hand-built
 * SDL events go through a translator into an InputQueue, and the InputEvents taken from it are
 * compared field by field with a table. SdlBackend tests share a fixture that opens an offscreen
 * window and skips where that fails; MixerAudio tests open SDL_mixer on the dummy driver and read
 * channel 0 through SDL_mixer's own calls to see what the backend did with a voice. The last test
 * records a session and replays it, comparing the two files.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/inputRecording.h"
#include "platform/scene.h"
#include "platform/sdl/sdlPlatform.h"

using namespace engine;
using namespace engine::sdl;
using T = InputEvent::Type;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320, kHeight = 200;

std::unique_ptr<SdlWindow> openOffscreen(std::string& error) {
  return SdlWindow::open({kWidth, kHeight, false, true}, error);
}

// A row names only the fields that matter, but expectEvents compares all of them, so a default is
// a claim too: {T::BackDown} also demands id 0, position zero, amount 0 and empty text.
struct Expected {
  Expected(T t, int i = 0, Vec2 p = Vec2(0.0f), float a = 0.0f, std::string s = {})
      : type(t), id(i), position(p), amount(a), text(std::move(s)) {}
  T type;
  int id;
  Vec2 position;
  float amount;
  std::string text;
};

void expectEvents(const std::vector<InputEvent>& got, const std::vector<Expected>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].type, want[i].type) << "event " << i;
    EXPECT_EQ(got[i].id, want[i].id) << "event " << i;
    EXPECT_EQ(got[i].position, want[i].position) << "event " << i;
    EXPECT_EQ(got[i].amount, want[i].amount) << "event " << i;
    EXPECT_EQ(got[i].text, want[i].text) << "event " << i;
  }
}

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// The turn goes into preciseY alone and the whole-number y stays 0, so a fraction such as 0.5 gets
// through only if the translator reads the precise field.
SDL_Event wheel(int x, int y, float notches, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  e.wheel.preciseY = notches;
  e.wheel.direction = direction;
  return e;
}

SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

SDL_Event textInput(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, text, sizeof e.text.text);
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// SDL gives touch positions as fractions of the window, from 0 to 1. A finger is told apart by its
// id together with its device, so the device can be set.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// The queue is new for each call but the translator belongs to the caller, so held buttons, finger
// ids and sizes carry over from one call to the next.
std::vector<InputEvent> translated(SdlInputTranslator& t, const std::vector<SDL_Event>& events) {
  InputQueue queue;
  for (const auto& e : events) t.translate(e, queue);
  return queue.takeFrame(0.0).events;
}

// Each test gets its own window. A skip in SetUp also keeps the test body from running, so bodies
// may use window_ without checking it for null.
class SdlBackend : public testing::Test {
 protected:
  void SetUp() override {
    window_ = openOffscreen(error_);
    // The offscreen driver renders through EGL on Mesa's software rasteriser; a machine
    // without it has no way to make a GLES context at all.
    if (!window_) GTEST_SKIP() << "no offscreen GLES 3 context: " << error_;
  }
  std::string error_;
  std::unique_ptr<SdlWindow> window_;
};

}  // namespace

TEST_F(SdlBackend, OpensAGles3ContextAndClearsToTheBoardColour) {
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  EXPECT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
  EXPECT_EQ(window_->drawableSize(), Vec2(kWidth, kHeight));
  EXPECT_STREQ(SDL_GetWindowTitle(window_->handle()), "Carrom");

  // Clears to blue first, so the board colour read back below can come only from ClearRenderer.
  // The two opposite corners show that the clear reaches both ends of the drawable, and the
  // tolerance of 1 allows for rounding to 8 bits.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  HeadlessApp app;
  Scene scene(Services{nullptr, &app});
  ClearRenderer(*window_).render(scene);
  for (auto [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, kHeight - 1}}) {
    unsigned char pixel[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], kBoardColour.x * 255.0f, 1.0f);
    EXPECT_NEAR(pixel[1], kBoardColour.y * 255.0f, 1.0f);
    EXPECT_NEAR(pixel[2], kBoardColour.z * 255.0f, 1.0f);
    EXPECT_EQ(pixel[3], 255);
  }
}

TEST_F(SdlBackend, PushedSdlEventsBecomeGameInput) {
  SdlPlatform platform(*window_);
  InputQueue drop;
  platform.pollEvents(drop);  // whatever the window itself announced on opening

  // SDL counts y down from the top, the game up from the bottom: a press at 50 in a window 200
  // high arrives at 150.
  const float h = kHeight;
  // Twenty events, with the quit below, give fourteen rows. Dropped are the two moves with no
  // button held, the right button, the move made up from touch, the repeated Escape and the letter
  // key. A repeated Backspace is kept, so holding it goes on deleting. A flipped wheel changes
  // sign, 0.5 to -0.5, and a back key released without a press still gives BackUp. Closing the
  // window and SDL_QUIT give a Quit each.
  std::vector<SDL_Event> events = {
      mouseMotion(5, 5),  // not held: no finger
      mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50),
      mouseMotion(120, 60),
      mouseButton(SDL_MOUSEBUTTONDOWN, 120, 60, SDL_BUTTON_RIGHT),
      mouseMotion(300, 190, SDL_TOUCH_MOUSEID),
      mouseButton(SDL_MOUSEBUTTONUP, 130, 70),
      mouseMotion(140, 80),
      wheel(30, 40, 2.0f),
      wheel(30, 40, 0.5f, SDL_MOUSEWHEEL_FLIPPED),
      key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE),
      key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true),
      key(SDL_KEYUP, SDL_SCANCODE_ESCAPE),
      key(SDL_KEYUP, SDL_SCANCODE_AC_BACK),
      textInput("h\xc3\xa9 llo"),
      key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE),
      key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, true),
      key(SDL_KEYDOWN, SDL_SCANCODE_RETURN),
      key(SDL_KEYDOWN, SDL_SCANCODE_A),
      windowEvent(SDL_WINDOWEVENT_CLOSE),
  };
  for (auto& e : events) ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);

  InputQueue queue;
  platform.pollEvents(queue);
  expectEvents(queue.takeFrame(0.0).events, {
                                                {T::PointerDown, 0, {100, h - 50}},
                                                {T::PointerMove, 0, {120, h - 60}},
                                                {T::PointerUp, 0, {130, h - 70}},
                                                {T::Wheel, 0, {30, h - 40}, 2.0f},
                                                {T::Wheel, 0, {30, h - 40}, -0.5f},
                                                {T::BackDown},
                                                {T::BackUp},
                                                {T::BackUp},
                                                {T::Text, 0, {}, 0, "h\xc3\xa9 llo"},
                                                {T::Text, 0, {}, 0, "\b"},
                                                {T::Text, 0, {}, 0, "\b"},
                                                {T::Text, 0, {}, 0, "\n"},
                                                {T::Quit},
                                                {T::Quit},
                                            });
}

TEST(SdlInput, HighDpiWindowsScaleToDrawablePixels) {
  SdlInputTranslator t;
  // The drawable is twice the window in both directions. The press at (320, 90) becomes (640,
  // 180), then 720 - 180 = 540 from the bottom. The finger's fractions apply to the drawable
  // directly: 0.25 * 1280 = 320 and 720 - 0.75 * 720 = 180.
  t.setSizes({640, 360}, {1280, 720});
  expectEvents(translated(t, {mouseButton(SDL_MOUSEBUTTONDOWN, 320, 90), wheel(0, 0, 1.0f),
                              windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED),
                              finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f)}),
               {{T::PointerDown, 0, {640, 540}},
                {T::Wheel, 0, {0, 720}, 1.0f},
                {T::Resize, 0, {1280, 720}},
                {T::PointerDown, 1, {320, 180}}});
}

TEST(SdlInput, TouchesGetSmallFingerIdsAndMadeUpEventsAreDropped) {
  SdlInputTranslator t;
  t.setSizes({100, 100}, {100, 100});
  // The mouse is pointer 0 and fingers take free ids from 1 up. Finger 501 on another device is a
  // separate finger and gets 3; lifting the first 501 frees 1, which 503 then takes. Events SDL
  // makes up, touch from mouse or mouse from touch, are dropped, as they would count one press
  // twice. The fractions are exact in binary, so positions can be compared for equality: 0.125
  // gives 12.5, and 100 - 12.5 = 87.5.
  expectEvents(
      translated(t,
                 {
                     finger(SDL_FINGERDOWN, 501, 0.125f, 0.125f),
                     finger(SDL_FINGERDOWN, 502, 0.25f, 0.25f),
                     finger(SDL_FINGERDOWN, 501, 0.125f, 0.125f, 2),  // another screen
                     finger(SDL_FINGERMOTION, 502, 0.375f, 0.25f),
                     finger(SDL_FINGERUP, 501, 0.125f, 0.5f),
                     finger(SDL_FINGERDOWN, 503, 0.875f, 0.875f),  // reuses id 1
                     finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f),    // never went down
                     finger(SDL_FINGERUP, 999, 0.5f, 0.5f),
                     finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
                     mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                     wheel(10, 10, 1.0f),
                 }),
      {{T::PointerDown, 1, {12.5f, 87.5f}},
       {T::PointerDown, 2, {25, 75}},
       {T::PointerDown, 3, {12.5f, 87.5f}},
       {T::PointerMove, 2, {37.5f, 75}},
       {T::PointerUp, 1, {12.5f, 50}},
       {T::PointerDown, 1, {87.5f, 12.5f}},
       {T::Wheel, 0, {10, 90}, 1.0f}});
}

TEST(SdlInput, LosingFocusCancelsHeldPointers) {
  SdlInputTranslator t;
  t.setSizes({100, 100}, {100, 100});
  // Leaves the mouse and one finger held, with their last positions known to the translator; the
  // cancels below are sent from there, (15, 75) and (62.5, 50). The releases that follow give
  // nothing, since neither pointer is held any more.
  translated(t, {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(15, 25),
                 finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f), finger(SDL_FINGERMOTION, 8, 0.625f, 0.5f)});
  expectEvents(translated(t, {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                              mouseButton(SDL_MOUSEBUTTONUP, 15, 25),
                              finger(SDL_FINGERUP, 8, 0.625f, 0.5f)}),
               {{T::PointerCancel, 0, {15, 75}}, {T::PointerCancel, 1, {62.5f, 50}}});
}

TEST_F(SdlBackend, AppServicesReportTheDrawableAndScreenSleep) {
  SdlAppServices app(*window_, true);
  EXPECT_EQ(app.screenSize(), Vec2(kWidth, kHeight));
  EXPECT_TRUE(app.internetReachable());
  EXPECT_FALSE(SdlAppServices(*window_, false).internetReachable());
  app.setScreenSleep(false);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  app.setScreenSleep(true);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  EXPECT_FALSE(app.quitRequested());
  app.quit();
  EXPECT_TRUE(app.quitRequested());
}

namespace {

using EnvValues = std::vector<std::pair<std::string, const char*>>;

// Sets (or with null, removes) environment variables for a scope.
class ScopedEnv {
 public:
  explicit ScopedEnv(const EnvValues& values) {
    for (const auto& [name, value] : values) {
      // The old value is copied before the change, since setenv may invalidate the pointer getenv
      // gave. A variable that was not set is kept as nullopt, so the destructor removes it again
      // instead of leaving it empty.
      const char* old = std::getenv(name.c_str());
      saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
      value ? setenv(name.c_str(), value, 1) : unsetenv(name.c_str());
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_)
      value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST(SdlWindowOpen, NoDisplayIsAnErrorNotACrashOrAnInvisibleWindow) {
  struct Case {
    EnvValues env;
    std::string reason;
  };
  // With SDL_VIDEODRIVER unset SDL picks a driver itself; the empty DISPLAY and missing
  // WAYLAND_DISPLAY leave it no display to connect to. The error text must match exactly.
  const std::vector<Case> cases = {
      {{{"SDL_VIDEODRIVER", "nonexistent"}}, "nonexistent not available"},
      {{{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", nullptr}},
       "no display found (--offscreen renders without one)"},
  };
  for (const auto& c : cases) {
    ScopedEnv env(c.env);
    std::string error;
    EXPECT_EQ(SdlWindow::open({}, error), nullptr) << c.reason;
    EXPECT_EQ(error, c.reason);
  }
  // Asked for by name, the offscreen driver is what the caller wants.
  ScopedEnv env(EnvValues{{"SDL_VIDEODRIVER", "offscreen"}});
  std::string error;
  EXPECT_NE(SdlWindow::open({kWidth, kHeight}, error), nullptr) << error;
}

namespace {

AudioClip tone(std::string path, int rate, int channels, size_t frames, int16_t value = 1000) {
  AudioClip clip;
  clip.path = std::move(path);
  clip.sampleRate = rate;
  clip.channels = channels;
  clip.samples.assign(frames * size_t(channels), value);
  return clip;
}

class MixerAudio : public testing::Test {
 protected:
  void SetUp() override {
    // No sound card in tests: SDL's dummy driver plays in real time into nothing.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // One channel only: a voice that plays is on channel 0, which is where the tests look, and a
    // second voice finds no room.
    audio_ = SdlMixerAudio::open(error_, 1);
    ASSERT_TRUE(audio_) << error_;
  }
  std::string error_;
  std::unique_ptr<SdlMixerAudio> audio_;
  AudioClip long_ = tone("Sounds/loop", 22050, 1, 22050);
};

}  // namespace

TEST_F(MixerAudio, VoicesMapToChannelsWithoutStaleIds) {
  const int a = audio_->play({&long_, "board", 0.5f, true});
  EXPECT_TRUE(audio_->isPlaying(a));
  EXPECT_EQ(Mix_Volume(0, -1), 64) << "volume 0.5 of 128";
  audio_->setVolume(a, 2.0f);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);

  // A refused play still returns an id, one that differs from the playing voice's and reports as
  // not playing.
  const int busy = audio_->play({&long_, "board", 1.0f, false});
  EXPECT_NE(busy, a);
  EXPECT_FALSE(audio_->isPlaying(busy)) << "the only channel is taken";
  EXPECT_TRUE(audio_->isPlaying(a));

  audio_->stop(a);
  EXPECT_FALSE(audio_->isPlaying(a));
  const int c = audio_->play({&long_, "board", 1.0f, true});
  EXPECT_TRUE(audio_->isPlaying(c));
  EXPECT_FALSE(audio_->isPlaying(a)) << "channel 0 now plays another voice";
  EXPECT_FALSE(audio_->isPlaying(-1));
  EXPECT_FALSE(audio_->isPlaying(12345));

  AudioClip empty = tone("Sounds/empty", 44100, 1, 0);
  // The only channel is freed first, so the two plays below are refused for their missing samples
  // or clip and not for lack of room.
  audio_->stop(c);
  EXPECT_FALSE(audio_->isPlaying(audio_->play({&empty, "board", 1.0f, false})));
  EXPECT_FALSE(audio_->isPlaying(audio_->play({nullptr, "board", 1.0f, false})));
}

TEST_F(MixerAudio, ClipsConvertToTheDeviceFormat) {
  const OutputFormat stereo44{44100, AUDIO_S16SYS, 2};
  struct Case {
    int rate, channels;
    size_t frames;
  };
  // The cases cover resampling up with mono to stereo, mono to stereo alone, resampling down, the
  // device format unchanged, and a long clip. Output frames are 4 bytes, two 16-bit channels: 2205
  // frames at 22050 Hz last 0.1 seconds and become about 4410 frames.
  for (const Case& c : {Case{22050, 1, 2205}, Case{44100, 1, 4410}, Case{48000, 2, 4800},
                        Case{44100, 2, 441}, Case{22050, 1, 220500}}) {
    const AudioClip clip = tone("Sounds/tone", c.rate, c.channels, c.frames);
    const std::vector<uint8_t> pcm = convertClip(clip, stereo44);
    const double seconds = double(c.frames) / c.rate;
    const double outFrames = double(pcm.size()) / 4.0;
    EXPECT_NEAR(outFrames, seconds * 44100.0, 44100.0 * 0.01)
        << c.rate << " Hz, " << c.channels << " channels";
    // A constant tone stays constant on both sides, away from the resampler's edges.
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.data());
    // pcm.size() / 4 is half the number of 16-bit samples; dividing and multiplying by 2 makes it
    // even, so it lands on a left sample with its right one next. 1764 bytes give 441, then 440.
    const size_t middle = pcm.size() / 4 / 2 * 2;
    EXPECT_NEAR(samples[middle], 1000, 20);
    EXPECT_NEAR(samples[middle + 1], 1000, 20);
    // Kept for as long as the clip: no room left over from the conversion.
    EXPECT_LT(pcm.capacity(), pcm.size() + 16384);
  }
}

// Loading frames convert the music a slice at a time: with no time left a slice a call, then
// ready, and what plays is the clip converted in full.
TEST_F(MixerAudio, AClipIsReadiedASliceAtATimeAndThenPlaysWhole) {
  AudioClip sweep = tone("Sounds/sweep", 22050, 1, 3 * ClipConversion::kSliceFrames);
  for (size_t i = 0; i < sweep.samples.size(); ++i)
    sweep.samples[i] = int16_t(8000.0 * std::sin(double(i) * double(i) * 1e-6));
  // Starts at 1 to count the call that returns true as well. Three slices of clip with no time to
  // spare therefore need at least three calls.
  int calls = 1;
  while (!audio_->prepare(sweep, 0.0)) ++calls;
  EXPECT_GE(calls, 3) << "no time left: a slice a call";
  EXPECT_TRUE(audio_->prepare(sweep, 0.0)) << "ready stays ready";
  EXPECT_TRUE(audio_->isPlaying(audio_->play({&sweep, "board", 1.0f, false})));
  // The device may have been opened in another format than asked for, so it is queried; the chunk
  // on channel 0 must have the length of the whole conversion in that format.
  OutputFormat device;
  Mix_QuerySpec(&device.frequency, &device.format, &device.channels);
  EXPECT_EQ(size_t(Mix_GetChunk(0)->alen), convertClip(sweep, device).size());
}

// Read in buffers of the mixer's size, a streamed clip is the clip converted whole; one that
// loops goes on with its start, one that does not with silence.
TEST(ClipStreaming, GivesTheClipConvertedThenItsStartAgainOrSilence) {
  const OutputFormat stereo44{44100, AUDIO_S16SYS, 2};
  for (const auto& [rate, channels] : {std::pair{22050, 1}, std::pair{48000, 2}}) {
    // The clip's pitch keeps rising, so a stretch that is lost, doubled or out of place shows up
    // in the comparison.
    AudioClip clip = tone("Musics/sweep", rate, channels, size_t(rate) / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i)
      clip.samples[i] = int16_t(8000.0 * std::sin(double(i) * double(i) * 1e-6));
    const std::vector<uint8_t> whole = convertClip(clip, stereo44);
    for (bool loop : {false, true}) {
      ClipStream stream(clip, stereo44, loop);
      // Room for three turns: the first is compared sample by sample and the third by its energy.
      // A turn at 44100 Hz stereo is about 88200 bytes, no multiple of 4096, so the clip ends in
      // the middle of a read.
      std::vector<uint8_t> read(3 * whole.size());
      constexpr size_t kBuffer = 4096;
      for (size_t at = 0; at < read.size(); at += kBuffer)
        stream.read(read.data() + at, std::min(kBuffer, read.size() - at));
      SCOPED_TRACE(testing::Message() << rate << " Hz, " << channels << " channels, loop " << loop);
      // Up to the end less the resampler's reach, which sees the clip's start (or silence).
      const size_t reach = 256;
      const auto* expected = reinterpret_cast<const int16_t*>(whole.data());
      const auto* got = reinterpret_cast<const int16_t*>(read.data());
      int worst = 0;
      for (size_t i = 0; i < (whole.size() - reach) / 2; ++i)
        worst = std::max(worst, std::abs(expected[i] - got[i]));
      EXPECT_LE(worst, 1) << "rounding at most";
      // Its third turn (the resampler rounds each turn's length, so not sample for sample).
      auto energy = [&read](size_t from, size_t bytes) {
        const auto* pcm = reinterpret_cast<const int16_t*>(read.data() + from);
        double sum = 0.0;
        for (size_t i = 0; i < bytes / 2; ++i) sum += double(pcm[i]) * pcm[i];
        return sum;
      };
      // Leaves out 256 bytes at both ends of a turn, where the resampler also sees what comes
      // before or after. Energy is a sum of squares, hardly changed by a shift of a sample or so,
      // which suits turns of rounded length.
      const size_t turn = whole.size() - 2 * reach;
      const double first = energy(reach, turn), third = energy(2 * whole.size() + reach, turn);
      if (loop)
        EXPECT_NEAR(third / first, 1.0, 0.02);
      else
        EXPECT_EQ(third, 0.0);
    }
  }
}

// The music is longer than a streamed clip's bound: it plays from a short silent chunk whose
// channel an effect fills, with the voice's volume and stop as for any clip.
TEST_F(MixerAudio, ALongClipPlaysWithoutAConvertedCopy) {
  const AudioClip music =
      tone("Musics/208", 22050, 1, size_t(22050 * (SdlMixerAudio::kStreamedSeconds + 1)));
  EXPECT_TRUE(audio_->prepare(music, 0.0)) << "nothing to convert ahead";
  const int voice = audio_->play({&music, "music", 0.5f, true});
  ASSERT_TRUE(audio_->isPlaying(voice));
  EXPECT_LT(size_t(Mix_GetChunk(0)->alen), 64u * 1024) << "against 1.9 MB converted";
  EXPECT_EQ(Mix_Volume(0, -1), 64);
  audio_->stop(voice);
  EXPECT_FALSE(audio_->isPlaying(voice));
  const int once = audio_->play({&music, "music", 1.0f, false});
  EXPECT_TRUE(audio_->isPlaying(once)) << "a channel freed by stop plays the next";
}

TEST_F(MixerAudio, ASceneEndingStopsTheSoundsOfItsClipsBeforeTheyGo) {
  // The one-channel mixer is closed before the next opens; a plain assignment would open the new
  // one while the old still runs.
  audio_.reset();
  audio_ = SdlMixerAudio::open(error_, 2);
  ASSERT_TRUE(audio_) << error_;
  {
    Scene scene(Services{audio_.get()});
    AudioSource& music = scene.createObject("music").addComponent<AudioSource>();
    const size_t frames = size_t(22050 * (SdlMixerAudio::kStreamedSeconds + 1));
    music.clip = &scene.clips().add(tone("Musics/208", 22050, 1, frames));
    music.loop = true;
    music.play();
    AudioSource& hit = scene.createObject("hit").addComponent<AudioSource>();
    hit.playOneShot(scene.clips().add(tone("Sounds/hit", 22050, 1, 22050)));
    // Both must be playing here, or the zero after the block would prove nothing.
    ASSERT_EQ(Mix_Playing(-1), 2);
  }
  // A streamed clip is read on the audio thread: still playing, it would read freed samples.
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(SdlSession, OffscreenRecordingReplaysHeadlessToTheSameFile) {
  const std::string base =
      (fs::temp_directory_path() / "carrom-sdl-").string() + std::to_string(::getpid());
  const std::string first = base + "-first.txt", second = base + "-second.txt";
  RunConfig config;
  config.mode = RunConfig::Mode::Offscreen;
  config.width = kWidth;
  config.height = kHeight;
  config.mute = true;
  config.frames = 4;
  config.seed = 11;
  config.recordPath = first;
  ASSERT_EQ(runSession(config, nullptr), 0);

  Recording recorded;
  ASSERT_FALSE(loadRecording(first, recorded));
  EXPECT_EQ(recorded.frames.size(), 4u);
  EXPECT_EQ(recorded.header.seed, 11u);
  EXPECT_EQ(recorded.header.screen, Vec2(kWidth, kHeight));

  // Sets no size, seed or frame count: to write the same file, the replay has to take them from
  // the recording.
  RunConfig replay;
  replay.mode = RunConfig::Mode::Headless;
  replay.replayPath = first;
  replay.recordPath = second;
  ASSERT_EQ(runSession(replay, nullptr), 0);
  std::ifstream a(first), b(second);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
            std::string(std::istreambuf_iterator<char>(b), {}));
  fs::remove(first);
  fs::remove(second);
}
