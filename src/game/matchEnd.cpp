/*
 * Ends a match and prepares the next solo rack. gameCompleteEvent branches on modeType: a solo
 * game is reduced to a SoloResult, which fills the solo screen, while other matches fill the
 * two-player screen and then reward the winner. Both branches continue into the saving of total
 * time, balls and games played, and the match record comes last. Counters and best scores live in
 * the shared GameState and are copied to the store as they change. Building a result has side
 * effects, so it must happen once per finished game.
 */
#include <algorithm>
#include <string>

#include "game/mainScript.h"
#include "physics/boardComponents.h"
#include "save/storedValues.h"

namespace {

constexpr float kSoloWinSoundDelay = 0.3f;
constexpr float kMatchWinSoundDelay = 0.7f;
// Levels are indexed from zero, so the highest valid index is one below their count.
constexpr int kLastChallengeLevel = mainScript::TOTAL_CHALLENGE_LEVELS - 1;

struct SoloResult {
  std::string score, best;
  bool effect, playAgain, nextLevel;
};

void showSoloResult(mainScript& game, const SoloResult& result) {
  game.gmOverSoloScoreText->text = result.score;
  game.gmOverSoloScoreBestText->text = result.best;
  game.gmOverSoloScoreParticleObj->setActive(result.effect);
  game.gmOverSoloPlayAgainBtn->setActive(result.playAgain);
  game.gmOverSoloNextLevelBtn->setActive(result.nextLevel);
}

// The next level is unlocked in the store; replaying an older one never lowers it.
SoloResult challengeResult(mainScript& game) {
  if (!game.bChallengeWon) return {"LEVEL FAILED", "", false, true, false};
  // The cap makes winning the last level leave the index where it is, instead of running past the
  // level tables.
  game.curChallengeLevel = std::min(game.curChallengeLevel + 1, kLastChallengeLevel);
  // If 7 is stored and level 2 is won again, the current level becomes 3 and the stored 7 stays. A
  // store with no entry counts as 0.
  if (saved::readInt(game.store(), "curChallengeLevel", 0) < game.curChallengeLevel)
    game.store().setInt("curChallengeLevel", game.curChallengeLevel);
  game.invoke("playGameWinSoundInvoke", kSoloWinSoundDelay);
  return {"LEVEL COMPLETED", "", true, false, true};
}

SoloResult timeTrialResult(mainScript& game) {
  std::string best = "BEST SCORE: ";
  // This is a reference into the shared state, so a new best changes the running game as well as
  // the store, and the text built at the end shows the new value.
  int& bestScore = gameState(game.scene()).ttBestScore;
  // Equalling the best is not a new best. With a best of 120, a score of 150 stores 150 and puts
  // the coloured NEW before "BEST SCORE: 150", while a score of 120 changes nothing.
  if (game.scoreValue > bestScore) {
    bestScore = game.scoreValue;
    game.store().setInt("ttBestScore", bestScore);
    best = "<color=#f90>NEW</color> " + best;
  }
  game.invoke("playGameWinSoundInvoke", kSoloWinSoundDelay);
  return {std::to_string(game.scoreValue), best + std::to_string(bestScore), true, true, false};
}

// "BOARDS  5-0  0-8  3-0   TOTAL 8 : 8"
std::string officialBoards(const mainScript& game) {
  std::string text = "BOARDS";
  for (const auto& board : game.officialMatch.boards())
    text += "  " + std::to_string(board[0]) + "-" + std::to_string(board[1]);
  return text + "   TOTAL " + std::to_string(game.officialMatch.total(0)) + " : " +
         std::to_string(game.officialMatch.total(1));
}

// gameWinner must be set before this runs, because it picks the avatar that receives the marker: 0
// for the first player, 1 for the second.
void showMatchPlayers(mainScript& game) {
  for (size_t p = 0; p < 2; ++p) {
    const GameState& state = gameState(game.scene());
    const engine::Texture* avatar = state.avatarTexArray[size_t(state.chosenAvatar[p])];
    // An avatar object without an image is skipped, and a missing texture clears the sprite so
    // that no earlier picture remains.
    if (auto* image = game.gmOverAvatarObjs[p]->getComponent<engine::ui::Image>())
      image->sprite = avatar ? avatar->path : "";
    game.gmOverNameTexts[p]->text = game.playerNames[p];
  }
  // The marker keeps its local pose, so it sits at the same place on either avatar.
  game.gmOverWinnerParentTrans->setParent(
      &game.gmOverAvatarObjs[size_t(game.gameWinner)]->transform(), false);
  // Other rules clear the text, otherwise the boards of an earlier tournament match would stay on
  // the screen.
  game.gmOverRackText->text = game.playsOfficialRules() ? officialBoards(game) : "";
}

// A win over the computer counts, apart under the tournament rules; a loss plays no sound.
void rewardMatchWinner(mainScript& game) {
  if (game.modeType == mainScript::SINGLE_PLAYER) {
    if (game.gameWinner != PLAYER_1) return;
    const bool official = game.playsOfficialRules();
    GameState& state = gameState(game.scene());
    // The counter and the store key below are chosen by the same flag. Change them together, or
    // one count would be saved under the other's name.
    int& won = official ? state.officialGamesWon : state.totalGamesWonSinglePlayer;
    ++won;
    game.store().setInt(official ? "officialGamesWon" : "totalGamesWonSinglePlayer", won);
  }
  // Matches between two people come straight here: the sound plays whoever won, and no win is
  // counted.
  game.invoke("playGameWinSoundInvoke", kMatchWinSoundDelay);
}

}  // namespace

void mainScript::gameCompleteEvent() {
  GameState& state = gameState(scene());
  bGameOver = true;
  requestInterstitialAdvertisement();
  if (modeType == SOLO) {
    if (gameMode == CHALLENGES) showSoloResult(*this, challengeResult(*this));
    if (gameMode == TIME_TRIAL) showSoloResult(*this, timeTrialResult(*this));
    switchScreen(Screen::GameOverSolo);
  } else {
    switchScreen(Screen::GameOver);
    showMatchPlayers(*this);
    rewardMatchWinner(*this);
  }
  saveTotalTime();
  saveTotalBalls();
  // Games played count wins and losses alike, but not matches between two people. A win over the
  // computer therefore raises both the won and the played counter.
  if (modeType == SINGLE_PLAYER || modeType == SOLO) {
    const bool official = playsOfficialRules();
    int& played = official ? state.officialGamesPlayed : state.totalGamesPlayed;
    ++played;
    store().setInt(official ? "officialGamesPlayed" : "totalGamesPlayed", played);
  }
  recordFinishedMatch();
}

// Only the rack starts over: clock, score, multiplier, streak and rack counts carry on.
void mainScript::soloModesNextRack() {
  // The body and the cue parent must go to the same point. Unlike the opening of a match, this
  // uses the start position without the sideways offset.
  boardRules::restOnBoard(*thisRigidbody, CUEBALL_START_POS);
  cueParentObj->transform().setPosition(CUEBALL_START_POS);
  cueBallPotted = false;
  replaceAllBalls();
  resetCueAndCamDirection();
}

// Keeps the score and its label in step; startGame also uses it to reset both to zero.
void mainScript::updateScore(int val) {
  scoreValue = val;
  guiScoreDisplayText->text = std::to_string(val);
}

// After a won challenge curChallengeLevel already holds the next level; after a loss, the same.
void mainScript::onClickPlayAgainBtn() { startNewGame(); }
