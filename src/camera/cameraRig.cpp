#include "game/mainScript.h"

// Call sites of the camera rigs and their motion; they come with the camera work.
void mainScript::cameraSwitchMode(CAMERA_MODE) {}
void mainScript::resetCueAndCamDirection() {}
void mainScript::updateCameraRigRotation() {}
void mainScript::updateCameraRig() {}
