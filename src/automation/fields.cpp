/*
 * Gives automation a read-only view of the game by name. A table pairs each name with a small
 * function that reads the value from a mainScript, or from the game state of its scene, and
 * returns it as text. Callers find an entry with findField and apply its function to the game;
 * nothing is cached, so the text reflects the moment of the call.
 */
#include "automation/fields.h"

#include <sstream>

#include "game/mainScript.h"

namespace automation {

namespace {

// Integers and enums arrive here as doubles and print with the stream's default six significant
// digits: 5 gives "5" and 0.25 gives "0.25", but 1234567 gives "1.23457e+06". A comparison against
// large or very precise values has to allow for that.
std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
std::string flag(bool value) { return value ? "true" : "false"; }

using G = const mainScript&;

}  // namespace

// Built on the first call and unchanged afterwards, so pointers handed out by findField stay
// valid. The functions take the game as their argument and hold no reference to it, so one table
// serves any game passed in.
const std::vector<Field>& fields() {
  static const std::vector<Field> table = {
      {"curScreen", [](G g) { return std::string(screenName(gameState(g.scene()).curScreen)); }},
      {"prevScreen", [](G g) { return std::string(screenName(g.prevScreen)); }},
      {"currentTurn", [](G g) { return number(gameState(g.scene()).currentTurn); }},
      {"gameMode", [](G g) { return number(g.gameMode); }},
      {"modeType", [](G g) { return number(g.modeType); }},
      {"aiDifficulty", [](G g) { return number(g.aiDifficulty); }},
      {"playerNames[0]", [](G g) { return g.playerNames[0]; }},
      {"playerNames[1]", [](G g) { return g.playerNames[1]; }},
      {"controlMode[0]", [](G g) { return number(g.controlMode[0]); }},
      {"controlMode[1]", [](G g) { return number(g.controlMode[1]); }},
      {"handMode[0]", [](G g) { return number(g.handMode[0]); }},
      {"handMode[1]", [](G g) { return number(g.handMode[1]); }},
      {"guideType", [](G g) { return number(g.guideType); }},
      {"sensitivityValue", [](G g) { return number(g.sensitivityValue); }},
      {"powderAmountVal", [](G g) { return number(gameState(g.scene()).powderAmountVal); }},
      {"soundEnabled", [](G g) { return flag(gameState(g.scene()).soundEnabled); }},
      {"roomEnabled", [](G g) { return flag(gameState(g.scene()).roomEnabled); }},
      {"ballsPottedArray[0]", [](G g) { return number(g.ballsPottedArray[0]); }},
      {"ballsPottedArray[1]", [](G g) { return number(g.ballsPottedArray[1]); }},
      {"ballsPottedCount", [](G g) { return number(g.ballsPottedCount); }},
      {"curQueenState", [](G g) { return number(g.curQueenState); }},
      {"strikeCount", [](G g) { return number(g.strikeCount); }},
      {"scoreValue", [](G g) { return number(g.scoreValue); }},
      {"ttScoreMultiplier", [](G g) { return number(g.ttScoreMultiplier); }},
      {"ttCurrentTime", [](G g) { return number(g.ttCurrentTime); }},
      {"strikerX", [](G g) { return number(g.transform().position().x); }},
      {"ballIsStanding", [](G g) { return flag(gameState(g.scene()).ballIsStanding); }},
      {"tossDone", [](G g) { return flag(g.tossDone); }},
      {"bGameOver", [](G g) { return flag(g.bGameOver); }},
      {"bGamePaused", [](G g) { return flag(g.bGamePaused); }},
      {"timeScale", [](G g) { return number(g.scene().time().timeScale()); }},
      {"aiPlaying", [](G g) { return flag(g.aiPlaying); }},
      {"gameWinner", [](G g) { return number(g.gameWinner); }},
      {"totalGamesPlayed", [](G g) { return number(gameState(g.scene()).totalGamesPlayed); }},
      {"curChallengeLevel", [](G g) { return number(g.curChallengeLevel); }},
      {"bChallengeWon", [](G g) { return flag(g.bChallengeWon); }},
      {"userSelControlDone", [](G g) { return flag(g.userSelControlDone); }},
      {"chosenAvatar[0]", [](G g) { return number(gameState(g.scene()).chosenAvatar[0]); }},
      {"chosenAvatar[1]", [](G g) { return number(gameState(g.scene()).chosenAvatar[1]); }},
      {"selectedStriker", [](G g) { return number(g.selectedStriker); }},
  };
  return table;
}

// The whole name has to match, including case and index: "handMode[0]" is found, "handMode" is
// not. An unknown name gives null, which the caller must check before use.
const Field* findField(const std::string& name) {
  for (const Field& f : fields())
    if (name == f.name) return &f;
  return nullptr;
}

}  // namespace automation
