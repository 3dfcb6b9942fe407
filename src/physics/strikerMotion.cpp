#include "game/mainScript.h"

// Call sites of the striker's physics step and contacts.
void mainScript::fixedUpdate() {}
void mainScript::onCollisionEnter(const engine::Collision&) {}
void mainScript::setCueBallNonKinematicInvoke() {}
void mainScript::holesSoundTriggerOnEnter() {}
