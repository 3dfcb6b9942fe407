#include "game/mainScript.h"

// Call sites of the rest handling and the match end; they come with the rules of play.
void mainScript::onBallStand() {}
void mainScript::gameCompleteEvent() {}
void mainScript::updateScore(int) {}
