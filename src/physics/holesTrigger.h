#pragma once
// On a pocket's report volume: tells the controller which piece fell, or, on a sound-only
// volume, plays the pocket sound.
#include "platform/physics.h"

class mainScript;

class holesTrigger : public engine::Behaviour<holesTrigger> {
 public:
  mainScript* mainScriptScript = nullptr;
  bool onlyForSound = false;
  // What this volume has passed on to the controller.
  int reportsMade = 0;
  int lastReportedPiece = 0;

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;
};
