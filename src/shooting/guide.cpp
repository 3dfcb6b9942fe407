#include "game/mainScript.h"

// Call sites of the contact prediction and the aiming guide; they come with the shooting work.
void mainScript::showGuideWithType(GUIDE_TYPE) {}
void mainScript::updateGuide() {}
