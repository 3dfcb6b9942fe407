#include "game/mainScript.h"

// Call sites of the rules of play.
void mainScript::holesTriggerOnEnter(int) {}
void mainScript::strikerPocketed() {}
void mainScript::onBallStand() {}
void mainScript::returnPieceToBoard(int) {}
