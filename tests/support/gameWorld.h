#pragma once
// The whole game on the headless backends: generated content (made once per test run), the
// authored scene and interface, and the controller.
#include "game/mainScript.h"
#include "scene/content/content.h"
#include "startup/gameStartup.h"
#include "headlessWorld.h"

namespace testing_support {

inline const content::GeneratedContent& sharedContent() {
  static const content::GeneratedContent generated = content::generateAll();
  return generated;
}

struct GameWorld : HeadlessWorld {
  mainScript* game = nullptr;

  GameWorld() {
    startup::buildGame(scene, sharedContent());
    game = scene.find("gola")->getComponent<mainScript>();
  }
  // Runs frames until the condition holds or the game time limit passes; true if it held.
  template <class Condition>
  bool runUntil(Condition condition, double seconds, double dt = 1.0 / 60.0) {
    for (double t = 0; t < seconds; t += dt) {
      if (condition()) return true;
      frame(dt);
    }
    return condition();
  }
};

}  // namespace testing_support
