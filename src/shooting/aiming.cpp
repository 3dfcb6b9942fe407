#include "game/mainScript.h"

// Call sites of the aiming input, the control schemes and the cue; they come with the aiming work.
void mainScript::switchControls() {}
void mainScript::showPowerMeter(bool) {}
void mainScript::toggleSelectedCue(bool) {}
void mainScript::powerMeterUpdateDragCue() {}
void mainScript::updateTouchInput() {}
void mainScript::updateFlingInertia() {}
void mainScript::updateAim() {}
void mainScript::updateCueAnimation() {}
