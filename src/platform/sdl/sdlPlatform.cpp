#include "platform/sdl/sdlPlatform.h"

#include <iostream>

namespace engine::sdl {

namespace {

constexpr double kPacedFrame = 1.0 / 60.0;

double secondsSince(uint64_t start) {
  return double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlPlatform::SdlPlatform(SdlWindow& window) : window_(window) {
  translator_.setSizes(window.windowSize(), window.drawableSize());
}

void SdlPlatform::pollEvents(InputQueue& queue) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_WINDOWEVENT)
      translator_.setSizes(window_.windowSize(), window_.drawableSize());
    translator_.translate(e, queue);
  }
}

double SdlPlatform::frameDelta() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const double delta = frameStart_ ? secondsSince(frameStart_) : kPacedFrame;
  frameStart_ = now;
  return delta;
}

// Vsync paces the loop; when it is off or did not wait (a hidden window), sleep so that
// menus do not spin a core.
void SdlPlatform::present() {
  window_.swap();
  const double elapsed = secondsSince(frameStart_);
  if ((!window_.vsync() || elapsed < 0.001) && elapsed < kPacedFrame)
    SDL_Delay(Uint32((kPacedFrame - elapsed) * 1000.0));
}

SdlBackends::SdlBackends(std::unique_ptr<SdlWindow> w, bool online)
    : window(std::move(w)), app(*window, online), platform(*window), renderer(*window) {}

std::unique_ptr<SdlBackends> SdlBackends::open(const RunConfig& config, std::string& error) {
  WindowSettings settings{config.width, config.height, config.fullscreen,
                          config.mode == RunConfig::Mode::Offscreen};
  auto window = SdlWindow::open(settings, error);
  if (!window) return nullptr;
  std::unique_ptr<SdlBackends> b(new SdlBackends(std::move(window), config.online));
  if (config.mute) return b;
  std::string audioError;
  b->mixer = SdlMixerAudio::open(audioError);
  if (!b->mixer)
    std::cerr << "carrom: no audio device (" << audioError << "); the game runs silent\n";
  return b;
}

}  // namespace engine::sdl
