#include "game/mainScript.h"

// The advertisement manager comes with the start-up work; until then no break in play shows one.
void mainScript::requestInterstitialAdvertisement() {}
