// The computer's judgement where the tournament rules ask more than the game's own: the queen
// only when a cover can follow, the cover taken at every level, and no cut the striker follows
// into the pocket, since that foul costs a due.
#include "game/mainScript.h"
#include "scene/sceneNames.h"

namespace {

constexpr int kCoinsPerColour = 9;

}  // namespace

bool mainScript::aiPlaysForQueen() const {
  GameState& state = gameState(scene());
  if (ballsPottedArray[size_t(ballsAssignment[size_t(state.currentTurn)])] < 1) return false;
  if (curQueenState != ON_BOARD) return false;
  if (!playsOfficialRules()) return true;
  // Pocketing the last piece before the queen is covered loses the board: she is the target.
  return officialBoard.left(int(state.currentTurn)) == 1 || aiCoverIsOpen();
}

// Some own coin has a clear line to a pocket, so the stroke after the queen can cover her.
bool mainScript::aiCoverIsOpen() const {
  const int first = aiFirstOwnCoin();
  engine::RaycastHit hit;
  for (int c = first; c < first + kCoinsPerColour; ++c) {
    if (!ballsArray[size_t(c)]->activeSelf()) continue;
    const engine::Vec3 p = ballsArray[size_t(c)]->transform().position();
    for (const engine::Vec3& h : holesTriggerPos) {
      const engine::Vec3 dir = glm::normalize(h - p);
      if (!scene().physics().sphereCast(p + dir, sCastRadiusSm, dir, glm::distance(h, p),
                                        scene::masks::kBallsLayerMask, hit))
        return true;
    }
  }
  return false;
}

bool mainScript::aiMustCoverQueen() const {
  return playsOfficialRules() && officialBoard.queen() == official::Queen::AwaitingCover;
}

bool mainScript::aiAvoidsFollowingIn() const { return aiDifficulty >= 1 || playsOfficialRules(); }
