#include "game/mainScript.h"

// Call sites of the match end and the solo racks.
void mainScript::gameCompleteEvent() {}
void mainScript::soloModesNextRack() {}
void mainScript::updateScore(int) {}
