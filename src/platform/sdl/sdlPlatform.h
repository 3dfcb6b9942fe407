#pragma once
// The frame platform over SDL, and every SDL backend a session needs, opened together.
#include <cstdint>
#include <memory>
#include <string>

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
  void present() override;

 private:
  SdlWindow& window_;
  SdlInputTranslator translator_;
  uint64_t frameStart_ = 0;
};

struct SdlBackends {
  // Null with a reason when no window opens. Without a sound device (or with `mute`) the
  // session is silent; only a missing device is reported, on stderr.
  static std::unique_ptr<SdlBackends> open(const RunConfig& config, std::string& error);

  AudioDevice& audio() { return mixer ? static_cast<AudioDevice&>(*mixer) : silent; }

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlMixerAudio> mixer;
  RecordingAudio silent;  // keeps clip lengths, so the game sees sounds end as they would
  SdlAppServices app;
  SdlPlatform platform;
  ClearRenderer renderer;

 private:
  SdlBackends(std::unique_ptr<SdlWindow> window, bool online);
};

}  // namespace engine::sdl
