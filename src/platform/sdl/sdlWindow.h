#pragma once
// The game's window with its OpenGL ES 3.0 context, and the renderer used until the GL one exists.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/maths.h"
#include "platform/runner.h"

namespace engine::sdl {

// A warm wood, shown until the board itself is drawn.
inline constexpr Vec3 kBoardColour{0.87f, 0.72f, 0.50f};

struct WindowSettings {
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool offscreen = false;  // SDL's offscreen video driver: GL without a display
};

class SdlWindow {
 public:
  // Null with SDL's reason in `error` when there is no display or no GLES 3 context.
  static std::unique_ptr<SdlWindow> open(const WindowSettings& settings, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* handle() const { return window_; }
  Vec2 windowSize() const;    // screen coordinates, as SDL's mouse events use
  Vec2 drawableSize() const;  // pixels
  bool vsync() const { return vsync_; }
  void swap();

 private:
  SdlWindow() = default;
  bool createWindow(const WindowSettings& settings, bool multisampled);
  bool createContext();
  void closeWindow();

  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool vsync_ = false;
};

// Clears the drawable to the board colour.
class ClearRenderer : public Renderer {
 public:
  explicit ClearRenderer(const SdlWindow& window) : window_(window) {}
  void render(Scene& scene) override;

 private:
  const SdlWindow& window_;
};

}  // namespace engine::sdl
