#pragma once
// The frame platform over SDL, and every SDL backend a session needs, opened together.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/gl/glRenderer.h"
#include "platform/headless/headlessBackend.h"
#include "platform/runner.h"
#include "platform/sdl/sdlApp.h"
#include "platform/sdl/sdlAudio.h"
#include "platform/sdl/sdlInput.h"
#include "platform/sdl/sdlWindow.h"

namespace engine::sdl {

class SdlPlatform : public FramePlatform {
 public:
  explicit SdlPlatform(SdlWindow& window);
  void pollEvents(InputQueue& queue) override;
  double frameDelta() override;  // the first frame counts as one at 60 fps
  // Saves any screenshot due (F12, or the frame asked for), then shows the frame.
  void present() override;
  // Sleeps in SDL's event wait, which returns as soon as input arrives.
  void idle(double frameSeconds) override;
  bool takeRedraw() override;

  // The frame presented as number `frame` (from 1) is saved as a PNG at `path`.
  void saveFrame(long long frame, std::string path);
  // Why that frame was not saved (not written, or never presented); nothing once it was.
  std::optional<std::string> savedFrameProblem() const;

 private:
  void saveScreenshots();

  SdlWindow& window_;
  SdlInputTranslator translator_;
  uint64_t frameStart_ = 0;
  long long presented_ = 0;
  bool redraw_ = true;       // the window was uncovered, resized or shown since the last frame
  std::string keyShotPath_;  // asked for by F12 since the last frame
  long long savedFrame_ = 0;
  std::string savedFramePath_;
  std::optional<std::string> savedFrameProblem_;
};

struct SdlBackends {
  // Null with a reason when no window opens or its renderer cannot start. Without a sound device
  // (or with `mute`) the session is silent; only a missing device is reported, on stderr.
  static std::unique_ptr<SdlBackends> open(const RunConfig& config, std::string& error);

  AudioDevice& audio() { return mixer ? static_cast<AudioDevice&>(*mixer) : silent; }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlMixerAudio> mixer;
  RecordingAudio silent;  // keeps clip lengths, so the game sees sounds end as they would
  SdlAppServices app;
  SdlPlatform platform;
  std::unique_ptr<gl::GlRenderer> renderer;

 private:
  SdlBackends(std::unique_ptr<SdlWindow> window, bool online);
};

}  // namespace engine::sdl
