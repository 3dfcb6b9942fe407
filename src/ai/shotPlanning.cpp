/*
 * Plans the computer's turn in classic mode, from the wait for a notification to the choice of
 * piece and hole. Below the expert level, timed calls place the striker and then plan; planning
 * casts spheres through the live scene to find open paths and rates holes by the angle at the
 * piece. A good angle leads to a cut, a poor one to a plain hit, none to a rebound search. The
 * chosen piece travels between the steps in aiBallNum, and the aim is then turned by repeating
 * calls that aiStopTurn can cancel.
 */
#include <algorithm>

#include "game/mainScript.h"
#include "scene/sceneNames.h"
#include "ui/notificationScript.h"

using engine::Vec3;

namespace {

constexpr int kCoinsPerColour = 9;
constexpr int kQueen = 18;
constexpr float kPlaceDelay = 0.5f, kPlanDelay = 1.0f;
constexpr float kTurnFirstDelay = 0.1f, kTurnInterval = 0.01f;
constexpr float kQueenPathMargin = 1.5f, kCoinPathMargin = 1.0f;
constexpr int kQueenDirectHitCoins = 7;  // coins down before a blocked queen is hit directly
// Level 0 and 1 stop cutting after this many pieces in one turn; level 2 never does.
constexpr int kCutsPerTurn[] = {2, 4};

Vec3 positionOf(const engine::GameObject* piece) { return piece->transform().position(); }

}  // namespace

// Pieces 0 to 8 are one colour, 9 to 17 are BLACK and 18 is the queen, so callers scan nine
// indices from here.
int mainScript::aiFirstOwnCoin() const {
  return ballsAssignment[size_t(gameState(scene()).currentTurn)] == BLACK ? kCoinsPerColour : 0;
}

void mainScript::aiStart() {
  aiPlaying = true;
  showBottomBlinkingText("Thinking...");
  cueDistance = 0.0f;
  // While a notification has text, only the flag is set; aiModeBasedCall clears it, so one wait
  // starts one plan.
  if (gameState(scene()).notification.notifText.empty()) {
    aiModeBasedCall();
  } else {
    scheduleAiModeBasedCallAfterNotif = true;
  }
}

void mainScript::aiModeBasedCall() {
  scheduleAiModeBasedCallAfterNotif = false;
  if (gameMode != CLASSIC) return;
  if (aiLevel() == aiExpertLevel) {
    aiExpertStart();
    return;
  }
  // The placing is due half a unit of time before the planning, which measures its paths from the
  // striker's position.
  invoke("aiPlaceBall", kPlaceDelay);
  invoke("aiStepCueBallTarget", kPlanDelay);
}

void mainScript::aiStepCueBallTarget() {
  if (aiPlaysForQueen()) {
    aiTargetQueen();
  } else {
    aiMainStep();
  }
}

// Nothing between the striker and the piece, short of it by `margin`.
bool mainScript::aiStrikerPathClear(int piece, float radius, float margin) {
  const Vec3 from = thisTransform->position();
  const Vec3 to = positionOf(ballsArray[size_t(piece)]) - from;
  const float length = glm::length(to) - margin;
  // A piece nearer than the margin leaves nothing to cast along: distance 1.2 less 1.5 is -0.3,
  // which counts as clear. Returning here also avoids normalising a zero vector.
  if (length <= 0.0f) return true;
  return !scene().physics().sphereCast(from, radius, glm::normalize(to), length,
                                       scene::masks::kBallLineLayerMask, lineHit);
}

void mainScript::aiTargetQueen() {
  aiBallNum = kQueen;
  if (aiStrikerPathClear(kQueen, sCastRadiusStriker, kQueenPathMargin)) {
    aiGetAllPossibleHoleAngles();
    const auto& angles = aiAllPossibleHoleAngles;
    const auto best = std::max_element(angles.begin(), angles.end());  // the lowest on ties
    if (*best > aiGoodPocketAngle) {
      aiShoot(int(best - angles.begin()));
      return;
    }
    if (*best > 0.0f) {
      const Vec3 p = positionOf(ballsArray[kQueen]);
      const Vec3 a = cueParentObj->transform().position();
      int hole = 0;
      // Starting below zero lets the first hole win at once. These angles are measured afresh
      // without casts, so geometry alone decides: 150, 170, 170 picks index 2.
      float widest = -1.0f;
      for (int h = 0; h < TOTAL_HOLES_COUNT; ++h) {
        const float angle = engine::angleBetween(a - p, holesTriggerPos[size_t(h)] - p);
        if (angle >= widest) {  // the highest on ties
          widest = angle;
          hole = h;
        }
      }
      aiShoot(hole);
      return;
    }
  }
  // Pieces down are counted by colour, so the turn is mapped to its colour first. Below seven the
  // turn goes to an own piece, and aiMainStep replaces the queen in aiBallNum.
  if (ballsPottedArray[size_t(ballsAssignment[size_t(gameState(scene()).currentTurn)])] >=
      kQueenDirectHitCoins) {
    aiJustHitTargetBall();
  } else {
    aiMainStep();
  }
}

void mainScript::aiMainStep() {
  // Zero doubles as "no shot": pieces off the board or behind others keep it, and if nothing
  // scores above it the rebound search follows.
  aiBestPossibleHoleNumPerBall.fill(0);
  aiBestPossibleHoleAnglePerBall.fill(0.0f);
  const int first = aiFirstOwnCoin();
  for (int c = first; c < first + kCoinsPerColour; ++c) {
    if (!ballsArray[size_t(c)]->activeSelf()) continue;
    if (!aiStrikerPathClear(c, sCastRadiusSm, kCoinPathMargin)) continue;
    aiBallNum = c;
    aiGetAllPossibleHoleAngles();
    const auto& angles = aiAllPossibleHoleAngles;
    int hole = 0;
    for (int h = 0; h < TOTAL_HOLES_COUNT; ++h)
      if (angles[size_t(h)] >= angles[size_t(hole)]) hole = h;  // the highest on ties
    aiBestPossibleHoleNumPerBall[size_t(c)] = hole;
    aiBestPossibleHoleAnglePerBall[size_t(c)] = angles[size_t(hole)];
  }
  const auto& best = aiBestPossibleHoleAnglePerBall;
  const float m = *std::max_element(best.begin(), best.end());
  if (m > aiGoodPocketAngle) {
    // Searching backwards picks the highest index on ties. base() points one past the match, hence
    // the -1: with the best at 3 and 5, it gives 6 and the result is 5.
    aiBallNum = int(std::find(best.rbegin(), best.rend(), m).base() - best.begin()) - 1;
    // The test for level 2 comes first and keeps the index within the two limits. At level 0, two
    // pieces down make 2 < 2 false, so the next is only hit, unless the queen must be covered.
    const bool cut = aiDifficulty >= 2 || aiMustCoverQueen() ||
                     aiBallsPottedInThisTurn < kCutsPerTurn[std::max(aiDifficulty, 0)];
    if (cut) {
      aiShoot(aiBestPossibleHoleNumPerBall[size_t(aiBallNum)]);
    } else {
      aiJustHitTargetBall();
    }
  } else if (m > 0.0f) {
    // Here ties go to the lowest index, the reverse of the good-angle case.
    aiBallNum = int(std::find(best.begin(), best.end(), m) - best.begin());
    aiJustHitTargetBall();
  } else {
    aiReboundShot();
  }
}

void mainScript::aiGetAllPossibleHoleAngles() {
  const Vec3 p = positionOf(ballsArray[size_t(aiBallNum)]);
  const Vec3 a = cueParentObj->transform().position();
  std::array<float, TOTAL_HOLES_COUNT> angles{};
  for (int h = 0; h < TOTAL_HOLES_COUNT; ++h) {
    const Vec3 toHole = holesTriggerPos[size_t(h)] - p;
    const Vec3 dir = glm::normalize(toHole);
    // The cast starts one unit from the piece's centre but keeps the full distance: for a hole 10
    // away it covers 1 to 11.
    const bool blocked = scene().physics().sphereCast(
        p + dir, sCastRadiusSm, dir, glm::length(toHole), scene::masks::kBallsLayerMask, lineHit);
    // With the aim's origin straight behind the piece the angle is widest; the more sideways the
    // cut, the narrower it gets.
    angles[size_t(h)] = blocked ? 0.0f : engine::angleBetween(a - p, toHole);
  }
  aiAllPossibleHoleAngles = angles;
}

void mainScript::aiShoot(int targetHole) {
  engine::Transform& aim = cueParentObj->transform();
  const Vec3 p = positionOf(ballsArray[size_t(aiBallNum)]);
  aim.lookAt(p);
  cueRotValueX = aim.eulerAngles().y;
  const Vec3 h = holesTriggerPos[size_t(targetHole)];
  aisaTargetToHoleDir = h - p;
  aisaTargetHole = targetHole;
  const Vec3 a = aim.position();
  // The sign tells the side. With the aim's origin at (0, 0, -1) and the hole at (-1, 0, 1) from
  // the piece, y is (-1)(-1) - (0)(1) = 1, so left.
  const float k = glm::cross(a - p, h - p).y;
  // Exactly in line, no side follows from the geometry: either serves, the steps still run.
  aisaHoleIsOnLeft = k > 0.0f || (k == 0.0f && getRandomOneOrMinusOne() > 0);
  aiTurningSteps = 0;
  invokeRepeating("aiSetAngle", kTurnFirstDelay, kTurnInterval);
}

void mainScript::aiReboundShot() {
  const int first = aiFirstOwnCoin();
  aiBallNum = 0;
  for (int c = first; c < first + kCoinsPerColour; ++c)
    if (ballsArray[size_t(c)]->activeSelf()) {
      aiBallNum = c;
      break;
    }
  engine::Transform& aim = cueParentObj->transform();
  aim.lookAt(positionOf(ballsArray[size_t(aiBallNum)]));
  // The yaw is read after lookAt and kept twice, as the current value and as the start of the
  // sweep.
  cueRotValueX = aiReboundTurningStartCueX = aim.eulerAngles().y;
  aiReboundTargetFound = false;
  aiTurningSteps = 0;
  invokeRepeating("aiReboundTurningInvoke", kTurnFirstDelay, kTurnInterval);
}

// The upper bound is excluded, so the draw is 1 or 2, giving -1 or 1.
int mainScript::getRandomOneOrMinusOne() { return scene().app().random().range(1, 3) * 2 - 3; }

int mainScript::aiLevel() const {
  return aiDifficulty >= 0 && aiDifficulty <= aiExpertLevel ? aiDifficulty : 1;
}

void mainScript::onAiLevelSelected(int val) {
  aiDifficulty = val;
  // Passing the value through aiLevel stores a level in range: -1 becomes 1.
  aiDifficulty = aiLevel();
  if (engine::GameObject* level =
          engine::lookUp(scene(), scene::paths::canvas::skillLevel(aiDifficulty)))
    aiLevelSelectedObjTrans->setParent(&level->transform(), false);
}

// Pending calls are cancelled by name, so a new timed step of the turn has to be added to this
// list or it would outlive the turn.
void mainScript::aiStopTurn() {
  for (const char* name :
       {"aiModeBasedCall", "aiStepCueBallTarget", "aiPlaceBall", "aiSetAngle",
        "aiReboundTurningInvoke", "aiAnimateCue", "aiExpertThink", "aiExpertTurn"})
    cancelInvoke(name);
  aiPlaying = false;
  scheduleAiModeBasedCallAfterNotif = false;
}
