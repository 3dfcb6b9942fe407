#include "game/mainScript.h"

// Call sites of the striker placement; they come with the placement work.
void mainScript::onClickPlaceCueOkBtn() {}
void mainScript::updateStrikerPickUp() {}
void mainScript::updatePlacement() {}
void mainScript::updateStrikerModelGlide() {}
void mainScript::updateErrorMarker() {}
