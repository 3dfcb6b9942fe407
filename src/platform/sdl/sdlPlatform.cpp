/*
 * Runs the SDL side of the frame loop and opens the backends. frameDelta marks the start of a
 * frame, and both present and idle measure their waiting from that mark, so it has to be called
 * before them. pollEvents feeds the translator and notes F12 and redraw requests, which present
 * and takeRedraw act on later. Opening needs a window and a renderer, while a missing audio device
 * only leaves the game silent.
 */
#include "platform/sdl/sdlPlatform.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <utility>

#include "platform/gl/glCommon.h"
#include "platform/gl/screenshot.h"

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
    if (e.type == SDL_WINDOWEVENT) {
      // Refreshed before the event is translated, so a Resize event carries the new drawable size.
      translator_.setSizes(window_.windowSize(), window_.drawableSize());
      redraw_ = true;
    }
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F12 && !e.key.repeat)
      keyShotPath_ = gl::screenshotName(std::time(nullptr));
    translator_.translate(e, queue);
  }
}

double SdlPlatform::frameDelta() {
  const uint64_t now = SDL_GetPerformanceCounter();
  // The first call has no earlier mark and reports 1/60 s.
  const double delta = frameStart_ ? secondsSince(frameStart_) : kPacedFrame;
  frameStart_ = now;
  return delta;
}

// Vsync paces the loop; when it is off or did not wait (a hidden window), sleep so that
// menus do not spin a core. A browser paces by its animation frames, and cannot sleep.
void SdlPlatform::present() {
  // Counted before the screenshots, so the number compared with savedFrame_ includes the frame
  // about to be shown.
  ++presented_;
  saveScreenshots();
  window_.swap();
#ifndef __EMSCRIPTEN__
  const double elapsed = secondsSince(frameStart_);
  // With vsync off and 4 ms used, 12.67 ms remain, cut to a 12 ms sleep. With vsync on, the same 4
  // ms means the swap did wait, and there is no sleep.
  if ((!window_.vsync() || elapsed < 0.001) && elapsed < kPacedFrame)
    SDL_Delay(Uint32((kPacedFrame - elapsed) * 1000.0));
#endif
}

void SdlPlatform::idle(double frameSeconds) {
  const double left = frameSeconds - secondsSince(frameStart_);
  // An event ends the wait early; with a null pointer it stays queued for pollEvents. Less than 1
  // ms would round to no wait at all.
  if (left >= 0.001) SDL_WaitEventTimeout(nullptr, int(left * 1000.0));
}

bool SdlPlatform::takeRedraw() { return std::exchange(redraw_, false); }

void SdlPlatform::saveFrame(long long frame, std::string path) {
  savedFrame_ = frame;
  savedFramePath_ = std::move(path);
  // Set in advance as the outcome if the frame never comes; saveScreenshots clears it when the
  // frame is reached, or replaces it with the write error.
  savedFrameProblem_ = "the session ended before frame " + std::to_string(frame) + ", so '" +
                       savedFramePath_ + "' was not written";
}

std::optional<std::string> SdlPlatform::savedFrameProblem() const { return savedFrameProblem_; }

// Before the swap, while the back buffer still holds the frame.
void SdlPlatform::saveScreenshots() {
  std::string error;
  if (!keyShotPath_.empty()) {
    if (gl::saveScreenshot(keyShotPath_, window_.drawableSize(), error))
      std::cout << "carrom: screenshot saved to "
                << std::filesystem::absolute(keyShotPath_).string() << std::endl;
    else
      std::cerr << "carrom: " << error << "\n";
    keyShotPath_.clear();
  }
  if (presented_ != savedFrame_ || savedFramePath_.empty()) return;
  savedFrameProblem_.reset();
  if (!gl::saveScreenshot(savedFramePath_, window_.drawableSize(), error))
    savedFrameProblem_ = error;
}

SdlBackends::SdlBackends(std::unique_ptr<SdlWindow> w, bool online)
    : window(std::move(w)), app(*window, online), platform(*window) {}

std::unique_ptr<SdlBackends> SdlBackends::open(const RunConfig& config, std::string& error) {
  WindowSettings settings{config.width, config.height, config.fullscreen,
                          config.mode == RunConfig::Mode::Offscreen};
  auto window = SdlWindow::open(settings, error);
  if (!window) {
    error = "cannot open a window: " + error;
    return nullptr;
  }
  std::unique_ptr<SdlBackends> b(new SdlBackends(std::move(window), config.online));
  // The size is asked for through a function, so the renderer can get the current one after a
  // resize.
  b->renderer = gl::GlRenderer::create([w = b->window.get()] { return w->drawableSize(); }, error,
                                       gl::qualityFor(gl::softwareRasterizer()));
  if (!b->renderer) {
    error = "cannot start the renderer: " + error;
    return nullptr;
  }
  b->renderer->releasePixelsAfterUpload();
  // When muted, the mixer stays null, just as when no device opens.
  if (config.mute) return b;
  std::string audioError;
  b->mixer = SdlMixerAudio::open(audioError);
  if (!b->mixer)
    std::cerr << "carrom: no audio device (" << audioError << "); the game runs silent\n";
  return b;
}

}  // namespace engine::sdl
