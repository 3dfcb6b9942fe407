#pragma once
// The whole game on the headless backends: generated content (made once per test run), the
// authored scene and interface, and the controller.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mainScript.h"
#include "headlessWorld.h"
#include "platform/ui/canvas.h"
#include "scene/content/content.h"
#include "startup/gameStartup.h"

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

  // ---- Matches --------------------------------------------------------------------------
  // Adam against Kali, racked by startGame, until the first shot may be taken. Other choices
  // (the rules, the computer's level) are made on the game before.
  bool startMatch(mainScript::GAME_MODE mode, mainScript::MODE_TYPE type, double dt,
                  double seconds = 15.0) {
    game->playerNames = {"Adam", "Kali"};
    game->gameMode = mode;
    game->modeType = type;
    game->startGame();
    return runUntil([&] { return game->tossDone && gameState(scene).ballIsStanding; }, seconds, dt);
  }
  // A shot's pocket events in order, by piece number; kStrikerDrops for the striker.
  static constexpr int kStrikerDrops = 0;
  void pocket(const std::vector<int>& numbers) {
    for (int number : numbers) {
      if (number == kStrikerDrops)
        game->strikerPocketed();
      else
        game->holesTriggerOnEnter(number);
    }
  }

  // ---- Menus ----------------------------------------------------------------------------
  // Until the screen's appearing animation has finished.
  bool screenSettled(double seconds = 3.0) {
    return runUntil([&] { return gameState(scene).btnAnimValue == game->btnAnimTarget; }, seconds);
  }
  // The screen on display with its switch come to rest, within `seconds` of frames.
  bool showsScreen(Screen screen, double seconds = 5.0, double dt = 1.0 / 60.0) {
    return runUntil(
        [&] {
          return gameState(scene).curScreen == screen &&
                 game->screenToGoAfterMenuAnim == Screen::None &&
                 gameState(scene).btnAnimValue == game->btnAnimTarget;
        },
        seconds, dt);
  }
  // Switches to the screen as a control of the interface would, and waits until it shows.
  void openScreen(Screen screen) {
    game->switchScreen(screen);
    ASSERT_TRUE(showsScreen(screen)) << screen;
  }
  // A press and release on the middle of the element at `path`, then one more frame.
  bool tapAt(const std::string& path, double dt = 1.0 / 60.0) {
    const auto at = engine::ui::screenCentreOf(scene, path);
    if (!at) return false;
    using T = engine::InputEvent::Type;
    frame(dt, {engine::InputEvent::pointer(T::PointerDown, 0, *at),
               engine::InputEvent::pointer(T::PointerUp, 0, *at)});
    frame(dt);
    return true;
  }
  // The same, failing the test when nothing is there to tap.
  void tap(const std::string& path, double dt = 1.0 / 60.0) {
    ASSERT_TRUE(tapAt(path, dt)) << "nothing to tap at " << path;
  }
};

}  // namespace testing_support
