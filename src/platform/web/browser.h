#pragma once
// What the game needs from the browser it runs in (WebAssembly builds only).
#include <functional>

namespace engine::web {

// Runs `frame` once per animation frame of the page until it returns false. Never returns:
// the caller's locals stay alive for the frames that follow.
[[noreturn]] void runEachAnimationFrame(std::function<bool()> frame);

// Copies the data folder to the browser's storage. The copy runs in the background; a write
// made while one runs is copied once it ends.
void persistFiles();

}  // namespace engine::web
