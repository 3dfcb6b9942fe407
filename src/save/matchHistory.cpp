/*
 * Turns finished matches into stored records, and stored records into history lines and win
 * streaks. recordFinishedMatch builds a record from the live game state and hands it to the store;
 * readMatchHistory takes the records back and clamps each one before historyLine or
 * streaksAgainstComputer sees it. Both directions share one encoding, in which level and winner
 * change meaning with the mode.
 */
#include "save/matchHistory.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "game/mainScript.h"
#include "platform/settingsStore.h"
#include "platform/ui/utf8.h"
#include "save/storedValues.h"

namespace saved {

namespace {

using G = mainScript;
using engine::MatchRecord;

constexpr std::array<const char*, 4> kLevelNames{"EASY", "MEDIUM", "HARD", "EXPERT"};

// prefixBytes turns the limit of 14 + 8 = 22 code points into a byte count, so substr never cuts
// through a multi-byte character.
std::string cutName(const std::string& name) {
  // Room for the " [ CPU ]" a match against the computer adds.
  const size_t length = kNameLength + 8;
  return name.substr(0, engine::ui::prefixBytes(name, length));
}

MatchRecord keptToRange(MatchRecord r) {
  r.gameMode = std::clamp(r.gameMode, int(G::CLASSIC), int(G::PRACTICE));
  r.modeType = std::clamp(r.modeType, int(G::SINGLE_PLAYER), int(G::SOLO));
  r.level = std::clamp(r.level, 0, G::TOTAL_CHALLENGE_LEVELS - 1);
  r.player1 = cutName(r.player1);
  r.player2 = cutName(r.player2);
  r.winner = std::clamp(r.winner, 0, 1);
  for (int* count : {&r.score, &r.durationSeconds}) *count = std::clamp(*count, 0, kLargestCount);
  for (int* coins : {&r.coins1, &r.coins2}) *coins = std::clamp(*coins, 0, 9);
  r.date = std::max<std::int64_t>(r.date, 0);
  return r;
}

bool againstComputer(const MatchRecord& r) {
  return r.modeType == G::SINGLE_PLAYER && r.gameMode == G::CLASSIC;
}

std::string dateText(std::int64_t date) {
  const std::time_t t = std::time_t(date);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d %b %H:%M", &local);
  return text;
}

std::string what(const MatchRecord& r) {
  // keptToRange bounds level by the number of challenges, not by these four names, so the index is
  // checked again: level 7 would read as MEDIUM.
  if (r.modeType == G::SINGLE_PLAYER)
    return std::string("VS COMPUTER ") +
           kLevelNames[r.level >= 0 && size_t(r.level) < kLevelNames.size() ? size_t(r.level) : 1];
  if (r.modeType == G::TWO_PLAYER) return "TWO PLAYERS";
  if (r.gameMode == G::CHALLENGES) return "CHALLENGE " + std::to_string(r.level + 1);
  return r.gameMode == G::TIME_TRIAL ? "TIME TRIAL" : "PRACTICE";
}

std::string outcome(const MatchRecord& r) {
  if (r.modeType != G::SOLO) {
    const std::string& winner = r.winner == 0 ? r.player1 : r.player2;
    return winner + " won  " + std::to_string(r.coins1) + "-" + std::to_string(r.coins2);
  }
  if (r.gameMode == G::TIME_TRIAL) return r.player1 + "  " + std::to_string(r.score);
  // A solo record has no opponent, so winner 1 stands for success here, as recordFinishedMatch
  // writes it.
  return r.player1 + (r.winner == 1 ? "  COMPLETED" : "  FAILED");
}

}  // namespace

std::vector<MatchRecord> readMatchHistory(const engine::SettingsStore& store) {
  std::vector<MatchRecord> rows;
  const auto& stored = store.matchHistory();
  // With 250 stored rows, first is 50 and rows 50 to 249 are returned in their stored order.
  const size_t first = stored.size() > kHistoryLength ? stored.size() - kHistoryLength : 0;
  for (size_t i = first; i < stored.size(); ++i) rows.push_back(keptToRange(stored[i]));
  return rows;
}

WinStreaks streaksAgainstComputer(const std::vector<MatchRecord>& history) {
  WinStreaks s;
  for (const MatchRecord& r : history) {
    // Other modes are skipped without ending a run. Win, win, loss, win gives current 1 and best
    // 2.
    if (!againstComputer(r)) continue;
    s.current = r.winner == PLAYER_1 ? s.current + 1 : 0;
    s.best = std::max(s.best, s.current);
  }
  return s;
}

std::string historyLine(const MatchRecord& r) {
  return dateText(r.date) + "   " + what(r) + "   " + outcome(r) + "   " +
         G::formatInGameTime(r.durationSeconds);
}

}  // namespace saved

// A time trial always counts as finished; a challenge by its outcome.
void mainScript::recordFinishedMatch() {
  engine::MatchRecord r;
  r.gameMode = gameMode;
  r.modeType = modeType;
  // The AI difficulty or the challenge index, depending on the mode; what() reads it back by the
  // same rule.
  r.level = modeType == SINGLE_PLAYER ? aiDifficulty
            : gameMode == CHALLENGES  ? curChallengeLevel
                                      : 0;
  r.player1 = playerNames[0];
  r.player2 = modeType == SOLO ? std::string() : playerNames[1];
  r.winner = modeType != SOLO ? gameWinner : gameMode == TIME_TRIAL || bChallengeWon ? 1 : 0;
  r.score = gameMode == TIME_TRIAL ? scoreValue : 0;
  r.coins1 = ballsPottedArray[0];
  r.coins2 = ballsPottedArray[1];
  // Game time since the match began, with the fraction of a second dropped.
  r.durationSeconds = int(scene().time().time() - matchStartTime);
  r.date = std::int64_t(std::time(nullptr));
  store().addMatch(r, saved::kHistoryLength);
}
