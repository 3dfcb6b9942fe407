#include "game/mainScript.h"

// Pocketed (inactive) pieces are left alone; every caller passes 99, which excepts none.
void mainScript::setAllBallKinematic(bool val, int exception) {
  for (int i = 0; i < TOTAL_BALLS_COUNT; ++i)
    if (i != exception && ballsArray[size_t(i)]->activeSelf())
      ballsRigidbodyArray[size_t(i)]->setKinematic(val);
}
