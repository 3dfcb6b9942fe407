/*
 * Changes the players' control scheme and hand, and opens the control and help screens. The
 * settings routes set helpOpenedFromSettings, which the back key later reads to return from help
 * to the settings.
 */
#include "game/mainScript.h"

// Works as a latch: the first choice is stored and later calls return at once.
void mainScript::markControlsChosen() {
  if (userSelControlDone) return;
  store().setInt("userSelControlDone", 1);
  userSelControlDone = true;
}

void mainScript::onClickControlSelection(int player) {
  CONTROLS& scheme = controlMode[size_t(player)];
  // The remainder wraps the last scheme round to the first.
  scheme = CONTROLS((scheme + 1) % int(controlNames.size()));
  markControlsChosen();
  saveSettings();
}

void mainScript::onClickHandModeSelect(int player) {
  HAND_MODE& hand = handMode[size_t(player)];
  hand = hand == Right ? Left : Right;
  saveSettings();
}

// From the name entry: the back key of the settings screen returns there.
void mainScript::goToIndivisualControlSelection() {
  goToSettings();
  cameFromEnterNameToSettings = true;
}

void mainScript::goToControlChoiceFromSettings() {
  helpOpenedFromSettings = true;
  cameraRenderTextureUI->setActive(false);
  switchScreen(Screen::SelectControl);
}

void mainScript::goToHelpFromSettings() {
  helpOpenedFromSettings = true;
  cameraRenderTextureUI->setActive(false);
  switchScreen(Screen::Help);
}

// Gives both players the same scheme in memory; onClickSelControlContinue is what stores it.
void mainScript::onClickSelControlBtns(int scheme) { controlMode.fill(CONTROLS(scheme)); }

void mainScript::onClickSelControlContinue() {
  store().setInt("controlMode0", controlMode[0]);
  store().setInt("controlMode1", controlMode[1]);
  markControlsChosen();
  switchScreen(Screen::Help);
}
