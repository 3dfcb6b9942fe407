#include "game/mainScript.h"

// Call sites of the contact prediction and the strike.
void mainScript::predictContact() {}
void mainScript::hitTheBall(float) {}
void mainScript::setInitialStrikePower() {}
