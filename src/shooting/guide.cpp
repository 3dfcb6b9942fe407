#include "game/mainScript.h"

// Call sites of the aiming guide; they come with the guide drawing.
void mainScript::showGuideWithType(GUIDE_TYPE) {}

// The contact prediction, then the guide drawn from it.
void mainScript::updateGuide() { predictContact(); }
