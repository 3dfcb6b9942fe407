#include <algorithm>
#include <cmath>
#include <string>

#include "game/mainScript.h"
#include "platform/ui/utf8.h"

namespace {

// The store may hold anything (an older build, a hand-edited file); indexes must stay in range.
int storedIndex(const engine::SettingsStore& store, const std::string& key, int fallback,
                int count) {
  return std::clamp(store.getInt(key, fallback), 0, count - 1);
}

}  // namespace

using engine::ui::trimmed;

void mainScript::loadSavedData() {
  engine::SettingsStore& s = store();
  startupCounter = s.getInt("startupCounter", 0) + 1;
  s.setInt("startupCounter", startupCounter);
  for (size_t p = 0; p < 2; ++p)
    playerNames[p] = s.getString("playerNames" + std::to_string(p), playerNames[p]);
  for (size_t p = 0; p < 2; ++p)
    chosenAvatar[p] = storedIndex(s, "chosenAvatar" + std::to_string(p), chosenAvatar[p],
                                  int(avatarNames.size()));
  for (size_t p = 0; p < 2; ++p)
    selectedCue[p] =
        storedIndex(s, "selectedCue" + std::to_string(p), selectedCue[p], totalCueCount);
  selectedStriker = storedIndex(s, "selectedStriker", 0, 10);
  for (size_t p = 0; p < 2; ++p)
    controlMode[p] = CONTROLS(storedIndex(s, "controlMode" + std::to_string(p), SET_POWER, 3));
  for (size_t p = 0; p < 2; ++p)
    handMode[p] = HAND_MODE(storedIndex(s, "handMode" + std::to_string(p), Right, 2));
  soundEnabled = s.getInt("soundEnabled", 1) == 1;
  sensitivityValue = s.getFloat("sensitivityValue", 1.0f);
  guideType = GUIDE_TYPE(storedIndex(s, "guideType", MED, int(guideNames.size())));
  selectedTable = s.getInt("selectedTable", 0);
  selectedPattern = s.getInt("selectedPattern", 0);
  // Neither is read back: every start begins with the plain room and no powder.
  roomEnabled = false;
  powderAmountVal = 0.0f;
  totalGamesWonSinglePlayer = s.getInt("totalGamesWonSinglePlayer", 0);
  totalBallsPocketed = s.getInt("totalBallsPocketed", 0);
  totalTimePlayed = s.getInt("totalTimePlayed", 0);
  totalTimeFormated = formatTime(totalTimePlayed);
  totalGamesPlayed = s.getInt("totalGamesPlayed", 0);
  ttBestScore = s.getInt("ttBestScore", 0);
  userSelControlDone = s.hasKey("userSelControlDone");
  curChallengeLevel = storedIndex(s, "curChallengeLevel", 0, TOTAL_CHALLENGE_LEVELS);
}

void mainScript::savePlayersData() {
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
  s.setInt("chosenAvatar0", chosenAvatar[0]);
  s.setInt("chosenAvatar1", chosenAvatar[1]);
  saveSelectedCue();
}

void mainScript::saveSelectedCue() {
  store().setInt("selectedCue0", selectedCue[0]);
  store().setInt("selectedCue1", selectedCue[1]);
}

void mainScript::saveSettings() {
  engine::SettingsStore& s = store();
  s.setFloat("sensitivityValue", sensitivityValue);
  s.setFloat("powderAmountVal", powderAmountVal);
  s.setInt("controlMode0", controlMode[0]);
  s.setInt("controlMode1", controlMode[1]);
  s.setInt("handMode0", handMode[0]);
  s.setInt("handMode1", handMode[1]);
  s.setInt("selectedTable", selectedTable);
  s.setInt("selectedPattern", selectedPattern);
  s.setInt("roomEnabled", roomEnabled ? 1 : 0);
  s.setInt("guideType", guideType);
}

// Game time, so a paused match adds nothing; the first save of a run counts the menus too.
void mainScript::saveTotalTime() {
  const double now = scene().time().time();
  totalTimePlayed += int(std::floor(now - double(timeAlreadySaved)));
  timeAlreadySaved = int(now);
  store().setInt("totalTimePlayed", totalTimePlayed);
  totalTimeFormated = formatTime(totalTimePlayed);
}

void mainScript::saveTotalBalls() { store().setInt("totalBallsPocketed", totalBallsPocketed); }

// "- -", "59s", "1m ", "1h 1m 1s": parts that are zero are left out.
std::string mainScript::formatTime(int curTime) {
  if (curTime < 1) return "- -";
  std::string text;
  if (curTime >= 3600) text += std::to_string(curTime / 3600) + "h ";
  if (const int minutes = curTime / 60 % 60; minutes != 0) text += std::to_string(minutes) + "m ";
  if (const int seconds = curTime % 60; seconds != 0) text += std::to_string(seconds) + "s";
  return text;
}

// Challenge progress, names and settings stay; so does timeAlreadySaved.
void mainScript::callbackResetStats() {
  totalGamesWonSinglePlayer = totalBallsPocketed = totalTimePlayed = 0;
  totalTimeFormated = "- -";
  totalGamesPlayed = 0;
  engine::SettingsStore& s = store();
  for (const char* key :
       {"totalGamesWonSinglePlayer", "totalBallsPocketed", "totalTimePlayed", "totalGamesPlayed"})
    s.setInt(key, 0);
  ttBestScore = 0;
  s.setInt("ttBestScore", 0);
}

// Memory keeps the settings until the restart the prompt asks for.
void mainScript::callbackResetGame() {
  store().deleteAll();
  callbackResetStats();
}
