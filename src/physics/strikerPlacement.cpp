#include "game/mainScript.h"

// Call sites of the striker placement.
void mainScript::onTriggerEnter(engine::Collider&) {}
void mainScript::onTriggerExit(engine::Collider&) {}
void mainScript::limitBallInHand() {}
void mainScript::onClickPlaceCueOkBtn() {}
void mainScript::checkBallPlacementCollision() {}
void mainScript::updateStrikerPickUp() {}
void mainScript::updatePlacement() {}
void mainScript::updateStrikerModelGlide() {}
void mainScript::updateErrorMarker() {}
