#pragma once
// One finished match as the history keeps it: plain numbers and names, no game types, so the
// store can keep it beside the settings.
#include <cstdint>
#include <string>

namespace engine {

struct MatchRecord {
  int gameMode = 0;  // the game's mode and set-up numbers, as stored
  int modeType = 0;
  int level = 0;  // the computer's level or the challenge index
  std::string player1, player2;
  int winner = 0;  // the winning player (0, 1), or 1 for a won solo match and 0 for a lost one
  int score = 0;   // time-trial score
  int coins1 = 0, coins2 = 0;
  int durationSeconds = 0;
  std::int64_t date = 0;  // seconds since 1970, UTC
};

}  // namespace engine
