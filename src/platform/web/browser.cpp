#include "platform/web/browser.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace engine::web {

namespace {

std::function<bool()>& frameFunction() {
  static std::function<bool()> frame;
  return frame;
}

void runFrame() {
  static bool first = true;
  const double start = emscripten_get_now();
  const bool more = frameFunction()();
  // The milliseconds each frame took to run and draw, the last few hundred, for measurements.
  EM_ASM(
      {
        var work = Module.frameWork || (Module.frameWork = []);
        work.push($0);
        if (work.length > 600) work.shift();
      },
      emscripten_get_now() - start);
  if (first) {
    first = false;
    // The page stops showing its loading bar; a test reads when this happened.
    EM_ASM({
      Module.firstFrameAt = performance.now();
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (more) return;
  emscripten_cancel_main_loop();
  // The page says the game has closed; a reload starts it again.
  EM_ASM({
    if (Module.onGameClosed) Module.onGameClosed();
  });
}

}  // namespace

void runEachAnimationFrame(std::function<bool()> frame) {
  frameFunction() = std::move(frame);
  // Frame rate 0: the browser's animation frames pace the loop, as vsync does on a desktop.
  emscripten_set_main_loop(runFrame, 0, 1);
  __builtin_unreachable();
}

void persistFiles() {
  // The page's pre-run code mounted the browser's storage and defined the sync.
  EM_ASM({
    if (Module.persistFiles) Module.persistFiles();
  });
}

}  // namespace engine::web
