#pragma once
// Silences the process's stderr for a scope. Libraries SDL probes (libwayland, alsa-lib) print
// their own diagnostics there; SDL_GetError() already holds what the player needs to know.

namespace engine::sdl {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace engine::sdl
