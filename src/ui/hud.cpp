#include "game/mainScript.h"

// "4:00", "1:05", "0:09".
std::string mainScript::formatInGameTime(int seconds) {
  const int s = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (s < 10 ? "0" : "") + std::to_string(s);
}

// Call sites of pausing, leaving a match and the coin display; they come with the in-match HUD.
void mainScript::pauseGameFunction() {}
void mainScript::pauseUnpauseGame() {}
void mainScript::quitToMainMenu() {}
void mainScript::guiBallDisplay8BallInvoke() {}
