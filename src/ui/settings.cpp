#include "game/mainScript.h"

// Filled in with the settings screen.
void mainScript::setupSettings() {}

void mainScript::activateSelectedRoom() {
  room1->setActive(roomEnabled);
  room0->setActive(!roomEnabled);
  saveSettings();
}
