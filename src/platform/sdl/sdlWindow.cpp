#include "platform/sdl/sdlWindow.h"

#include <GLES3/gl3.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <string_view>

#include "platform/gl/glCommon.h"
#include "platform/sdl/quietStderr.h"

namespace engine::sdl {

namespace {

// Drivers that show nothing; SDL falls back to them when no display answers.
bool showsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

bool namedByEnvironment(std::string_view driver) {
  const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
  return wanted && driver == wanted;
}

// The driver is forced for this one start-up only, so a later start sees the environment again.
bool initVideo(bool offscreen) {
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  QuietStderr quiet;
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  return started;
}

bool startVideo(bool offscreen, std::string& error) {
  if (!initVideo(offscreen)) {
    error = SDL_GetError();
    return false;
  }
  const char* name = SDL_GetCurrentVideoDriver();
  const std::string_view driver = name ? name : "";
  std::string problem;
  if (offscreen && driver != "offscreen") problem = "the offscreen video driver is not available";
  if (!offscreen && showsNothing(driver) && !namedByEnvironment(driver))
    problem = "no display found (--offscreen renders without one)";
  if (problem.empty()) return true;
  error = problem;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return false;
}

// The GL driver, once loaded, stays for the process: closing the last window would unload it,
// and the next window would pay for loading it again. An unloaded driver also hides its
// globals from LeakSanitizer, which then takes what they held for leaks.
void keepLoadedLibraries() {
#ifndef __EMSCRIPTEN__
  static const bool kept = [] {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
          if (info->dlpi_name && *info->dlpi_name)
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
          return 0;
        },
        nullptr);
    return true;
  }();
  (void)kept;
#endif
}

// Each thread of Mesa's software rasteriser costs CPU in every frame whatever it draws: a menu
// frame at 1280x720 took about 35 ms of CPU with one thread per core (15) and 12 ms with four,
// which still draw it in time for the display. Read when the driver loads; a user's own
// setting stays.
void limitSoftwareRasterizerThreads() {
#ifndef __EMSCRIPTEN__
  setenv("LP_NUM_THREADS", "4", 0);
#endif
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string& error) {
  limitSoftwareRasterizerThreads();
  std::unique_ptr<SdlWindow> w(new SdlWindow());
  w->videoStarted_ = startVideo(settings.offscreen, error);
  if (!w->videoStarted_) return nullptr;
  bool multisampled = !settings.offscreen;
  if (!w->createWindow(settings, multisampled) || !w->createContext()) {
    error = SDL_GetError();
    return nullptr;
  }
  // Which rasteriser draws is known only once a context exists; a software one pays for every
  // sample on the CPU, so its window gets none, as the offscreen surface.
  if (multisampled && gl::softwareRasterizer()) {
    w->closeWindow();
    if (!w->createWindow(settings, false) || !w->createContext()) {
      error = SDL_GetError();
      return nullptr;
    }
  }
  return w;
}

void SdlWindow::closeWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

bool SdlWindow::createWindow(const WindowSettings& s, bool multisampled) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // 4x multisampling when the display offers it; else the renderer multisamples on its own.
  // Offscreen surfaces claim samples but read back without them, so they never get any.
  for (int samples : {multisampled ? 4 : 0, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    window_ = SDL_CreateWindow("Carrom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                               s.height, flags);
    if (window_) return true;
  }
  return false;
}

bool SdlWindow::createContext() {
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return false;
  keepLoadedLibraries();
#ifdef __EMSCRIPTEN__
  vsync_ = true;  // the page's animation frames pace the loop
#else
  // Plain vsync paces the loop; without it the platform sleeps instead.
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
#endif
  return true;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 SdlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Vec2(float(w), float(h));
}

Vec2 SdlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return Vec2(float(w), float(h));
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

void ClearRenderer::render(Scene&) {
  const Vec2 size = window_.drawableSize();
  glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
  glClearColor(kBoardColour.x, kBoardColour.y, kBoardColour.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine::sdl
