/*
 * Moves the player's settings, names and statistics between the settings store and the game's
 * memory. loadSavedData fills the game object and its GameState through range-checked reads, while
 * the save methods each write one group of values straight from memory. Memory is therefore what
 * the next save writes, which is why the resets clear it together with the store.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include "game/mainScript.h"
#include "platform/ui/utf8.h"
#include "save/storedValues.h"

namespace {

// Builds the per-player keys, such as "handMode1" for player index 1. The save methods spell the
// same keys out, so the two must stay in step.
std::string perPlayer(const char* key, size_t player) { return key + std::to_string(player); }

}  // namespace

using engine::ui::trimmed;

// Every value comes through saved::read*, which keeps it to what the game can have written.
void mainScript::loadSavedData() {
  GameState& state = gameState(scene());
  using saved::readInt;
  engine::SettingsStore& s = store();
  // Counted and written back at once, so each load adds one. The read stops at kLargestCount, so
  // the value in memory never passes that limit by more than one.
  state.startupCounter = readInt(s, "startupCounter", 0) + 1;
  s.setInt("startupCounter", state.startupCounter);
  // The names already in memory serve as the fallback, so an absent key leaves the current name,
  // cut to the length limit.
  for (size_t p = 0; p < 2; ++p)
    playerNames[p] = saved::readName(s, perPlayer("playerNames", p), playerNames[p]);
  for (size_t p = 0; p < 2; ++p)
    state.chosenAvatar[p] = readInt(s, perPlayer("chosenAvatar", p), state.chosenAvatar[p]);
  for (size_t p = 0; p < 2; ++p)
    selectedCue[p] = readInt(s, perPlayer("selectedCue", p), selectedCue[p]);
  selectedStriker = readInt(s, "selectedStriker", 0);
  // readInt clamps before the cast, so the enum receives a number between SET_POWER and DRAG_CUE
  // even from a damaged store.
  for (size_t p = 0; p < 2; ++p)
    controlMode[p] = CONTROLS(readInt(s, perPlayer("controlMode", p), SET_POWER));
  for (size_t p = 0; p < 2; ++p)
    handMode[p] = HAND_MODE(readInt(s, perPlayer("handMode", p), Right));
  state.soundEnabled = readInt(s, "soundEnabled", 1) == 1;
  sensitivityValue = saved::readFloat(s, "sensitivityValue", 1.0f);
  guideType = GUIDE_TYPE(readInt(s, "guideType", MED));
  selectedTable = readInt(s, "selectedTable", 0);
  selectedPattern = readInt(s, "selectedPattern", 0);
  // Neither is read back: every start begins with the plain room and no powder.
  state.roomEnabled = false;
  state.powderAmountVal = 0.0f;
  state.totalGamesWonSinglePlayer = readInt(s, "totalGamesWonSinglePlayer", 0);
  state.totalBallsPocketed = readInt(s, "totalBallsPocketed", 0);
  state.totalTimePlayed = readInt(s, "totalTimePlayed", 0);
  state.totalTimeFormated = formatTime(state.totalTimePlayed);
  state.totalGamesPlayed = readInt(s, "totalGamesPlayed", 0);
  state.officialGamesPlayed = readInt(s, "officialGamesPlayed", 0);
  state.officialGamesWon = readInt(s, "officialGamesWon", 0);
  state.ttBestScore = readInt(s, "ttBestScore", 0);
  // Only the presence of the key counts, not the value stored under it.
  userSelControlDone = s.hasKey("userSelControlDone");
  curChallengeLevel = readInt(s, "curChallengeLevel", 0);
  officialRules = readInt(s, "officialRules", 0) == 1;
}

void mainScript::savePlayersData() {
  GameState& state = gameState(scene());
  // Solo play has its own name field. Whichever field was used is copied into the other, so both
  // show the same first name; in solo the second player's name stays as it was.
  if (modeType == SOLO) {
    playerNames[0] = trimmed(enterSoloNamePlayerText->text());
    enterNamePlayerTexts[0]->setText(playerNames[0]);
  } else {
    for (size_t p = 0; p < 2; ++p) playerNames[p] = trimmed(enterNamePlayerTexts[p]->text());
    enterSoloNamePlayerText->setText(playerNames[0]);
  }
  engine::SettingsStore& s = store();
  s.setString("playerNames0", playerNames[0]);
  s.setString("playerNames1", playerNames[1]);
  s.setInt("chosenAvatar0", state.chosenAvatar[0]);
  s.setInt("chosenAvatar1", state.chosenAvatar[1]);
  saveSelectedCue();
}

void mainScript::saveSelectedCue() {
  store().setInt("selectedCue0", selectedCue[0]);
  store().setInt("selectedCue1", selectedCue[1]);
}

void mainScript::saveSettings() {
  GameState& state = gameState(scene());
  engine::SettingsStore& s = store();
  s.setFloat("sensitivityValue", sensitivityValue);
  // loadSavedData sets this to zero instead of reading it. The key has no entry in the float
  // ranges, so reading it through saved::readFloat would abort.
  s.setFloat("powderAmountVal", state.powderAmountVal);
  s.setInt("controlMode0", controlMode[0]);
  s.setInt("controlMode1", controlMode[1]);
  s.setInt("handMode0", handMode[0]);
  s.setInt("handMode1", handMode[1]);
  s.setInt("selectedTable", selectedTable);
  s.setInt("selectedPattern", selectedPattern);
  s.setInt("roomEnabled", state.roomEnabled ? 1 : 0);
  s.setInt("guideType", guideType);
}

// Game time, so a paused match adds nothing; the first save of a run counts the menus too.
void mainScript::saveTotalTime() {
  GameState& state = gameState(scene());
  const double now = scene().time().time();
  // Adds whole seconds only, and the mark below is cut to whole seconds too, so the fraction
  // carries over. With the mark at 10, a save at 15.7 adds 5 and moves it to 15; one at 20.2 adds
  // 5 more.
  state.totalTimePlayed += int(std::floor(now - double(timeAlreadySaved)));
  timeAlreadySaved = int(now);
  store().setInt("totalTimePlayed", state.totalTimePlayed);
  state.totalTimeFormated = formatTime(state.totalTimePlayed);
}

void mainScript::saveTotalBalls() {
  store().setInt("totalBallsPocketed", gameState(scene()).totalBallsPocketed);
}

// "- -", "59s", "1m ", "1h 1m 1s": parts that are zero are left out.
std::string mainScript::formatTime(int curTime) {
  if (curTime < 1) return "- -";
  std::string text;
  if (curTime >= 3600) text += std::to_string(curTime / 3600) + "h ";
  // The remainder by 60 takes out the full hours: 3605 seconds is 60 minutes, which leaves 0, so
  // the text is "1h 5s".
  if (const int minutes = curTime / 60 % 60; minutes != 0) text += std::to_string(minutes) + "m ";
  if (const int seconds = curTime % 60; seconds != 0) text += std::to_string(seconds) + "s";
  return text;
}

// Challenge progress, names and settings stay; so does timeAlreadySaved.
void mainScript::callbackResetStats() {
  GameState& state = gameState(scene());
  // Both memory and store are zeroed; otherwise the next saveTotalTime or saveTotalBalls would
  // write the old totals back.
  state.totalGamesWonSinglePlayer = state.totalBallsPocketed = state.totalTimePlayed = 0;
  state.totalTimeFormated = "- -";
  state.totalGamesPlayed = state.officialGamesPlayed = state.officialGamesWon = 0;
  engine::SettingsStore& s = store();
  for (const char* key : {"totalGamesWonSinglePlayer", "totalBallsPocketed", "totalTimePlayed",
                          "totalGamesPlayed", "officialGamesPlayed", "officialGamesWon"})
    s.setInt(key, 0);
  state.ttBestScore = 0;
  s.setInt("ttBestScore", 0);
  s.clearMatchHistory();
}

// Memory keeps the settings until the restart the prompt asks for.
void mainScript::callbackResetGame() {
  // The wipe comes first, so the zeros callbackResetStats writes remain in the store.
  store().deleteAll();
  callbackResetStats();
}
