#pragma once
// The finished matches the statistics screen lists, read back kept to what the game writes.
#include <string>
#include <vector>

#include "platform/matchHistory.h"

namespace engine {
class SettingsStore;
}

namespace saved {

inline constexpr size_t kHistoryLength = 200;

std::vector<engine::MatchRecord> readMatchHistory(const engine::SettingsStore& store);

// Matches against the computer only, oldest first: the run of wins at the end, the longest run.
struct WinStreaks {
  int current = 0, best = 0;
};
WinStreaks streaksAgainstComputer(const std::vector<engine::MatchRecord>& history);

// One line of the history page: date, what was played, who won, the result, how long.
std::string historyLine(const engine::MatchRecord& record);

}  // namespace saved
