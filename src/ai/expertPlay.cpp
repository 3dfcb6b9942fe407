#include <cmath>

#include "ai/expertPlanner.h"
#include "game/mainScript.h"

namespace {

constexpr float kPlaceDelay = 0.5f;  // as the other levels place the striker
constexpr float kTurnFirstDelay = 0.1f, kTurnInterval = 0.01f;
constexpr float kTurnStep = 1.5f;  // degrees per turning step
constexpr float kAimError = 0.3f;  // degrees either way, so the level can be beaten

}  // namespace

// At the match start, so no frame of the computer's turn builds the private copy.
void mainScript::aiExpertPrepare() {
  if (!aiExpert)
    aiExpert = std::make_shared<ai::ExpertPlanner>(
        aiExpertWorkers >= 0 ? aiExpertWorkers : ai::ShotJudge::defaultWorkers());
  aiExpert->prepare();
}

void mainScript::aiExpertStart() {
  aiExpertPrepare();
  aiExpert->start(*this);
  aiThinkStartTime = scene().time().time();
  invokeRepeating("aiExpertThink", 0.0f, kTurnInterval);
}

// A slice of the planning each frame; once every candidate is judged, the best is placed and
// turned to. With no candidate at all the level-2 planning plays.
void mainScript::aiExpertThink() {
  if (!aiExpert->think(aiThinkSliceSeconds)) return;
  if (scene().time().time() - aiThinkStartTime < kPlaceDelay) return;
  cancelInvoke("aiExpertThink");
  if (!aiExpert->found()) {
    aiPlaceBall();
    aiStepCueBallTarget();
    return;
  }
  const ai::Shot& shot = aiExpert->best().shot;
  cueBallMeshTrans->setParent(nullptr);
  aiPutStrikerAt(shot.strikerX);
  cueRotValueX = cueParentObj->transform().eulerAngles().y;
  aiExpertYaw = shot.yaw + scene().app().random().range(-kAimError, kAimError);
  aiHitForce = shot.force;
  aiTurningSteps = 0;
  invokeRepeating("aiExpertTurn", kTurnFirstDelay, kTurnInterval);
}

void mainScript::aiExpertTurn() {
  const float left = std::remainder(aiExpertYaw - cueRotValueX, 360.0f);
  if (std::abs(left) <= kTurnStep || ++aiTurningSteps >= aiMaxTurningSteps) {
    cueRotValueX = aiExpertYaw;
    aiAimAtYaw(cueRotValueX);
    cancelInvoke("aiExpertTurn");
    aiCueAnimStart();
    return;
  }
  cueRotValueX += std::copysign(kTurnStep, left);
  aiAimAtYaw(cueRotValueX);
}
