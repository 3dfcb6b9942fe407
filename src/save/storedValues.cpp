/*
 * Guards the game against stored values it could not have written. Each numeric read looks up its
 * key in a table of inclusive ranges and clamps the stored value to it, while names are cut by
 * length instead. A new numeric setting needs a table entry before it is read, because an unknown
 * key ends the program.
 */
#include "save/storedValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "game/mainScript.h"
#include "platform/settingsStore.h"
#include "platform/ui/utf8.h"

namespace saved {

namespace {

using G = mainScript;

// Built on the first call and kept for the rest of the run, so the references rangeOf returns stay
// valid. Each min must not exceed its max, as std::clamp requires.
const std::map<std::string, IntRange>& intRanges() {
  static const std::map<std::string, IntRange> table = {
      {"startupCounter", {0, kLargestCount}},
      {"chosenAvatar0", {0, int(G::avatarNames.size()) - 1}},
      {"chosenAvatar1", {0, int(G::avatarNames.size()) - 1}},
      {"selectedCue0", {0, G::totalCueCount - 1}},
      {"selectedCue1", {0, G::totalCueCount - 1}},
      {"selectedStriker", {0, int(std::tuple_size_v<decltype(G::selectStrikerBtnObjsTrans)>) - 1}},
      {"controlMode0", {G::SET_POWER, G::DRAG_CUE}},
      {"controlMode1", {G::SET_POWER, G::DRAG_CUE}},
      {"handMode0", {Right, Left}},
      {"handMode1", {Right, Left}},
      {"soundEnabled", {0, 1}},
      {"guideType", {G::NO, G::LONG}},
      // Carried through for other builds: no screen here offers a choice.
      {"selectedTable", {0, kLargestCount}},
      {"selectedPattern", {0, kLargestCount}},
      {"curChallengeLevel", {0, G::TOTAL_CHALLENGE_LEVELS - 1}},
      {"totalGamesWonSinglePlayer", {0, kLargestCount}},
      {"totalBallsPocketed", {0, kLargestCount}},
      {"totalTimePlayed", {0, kLargestCount}},
      {"totalGamesPlayed", {0, kLargestCount}},
      {"officialRules", {0, 1}},
      {"officialGamesPlayed", {0, kLargestCount}},
      {"officialGamesWon", {0, kLargestCount}},
      {"ttBestScore", {0, kLargestCount}},
  };
  return table;
}

const std::map<std::string, FloatRange>& floatRanges() {
  static const std::map<std::string, FloatRange> table = {
      {"sensitivityValue", {kSensitivityMin, kSensitivityMax}},
      {"musicVol", {0.0f, 1.0f}},
  };
  return table;
}

template <class Range>
const Range& rangeOf(const std::map<std::string, Range>& table, const std::string& key) {
  const auto it = table.find(key);
  // Stops at the first read of an unlisted or misspelt key instead of letting an unbounded value
  // through.
  if (it == table.end()) {
    std::fprintf(stderr, "carrom: the saved data has no range for '%s'\n", key.c_str());
    std::abort();
  }
  return it->second;
}

}  // namespace

IntRange intRange(const std::string& key) { return rangeOf(intRanges(), key); }
FloatRange floatRange(const std::string& key) { return rangeOf(floatRanges(), key); }

int readInt(const engine::SettingsStore& store, const std::string& key, int fallback) {
  const IntRange r = intRange(key);
  // The fallback is clamped as well. A stored chosenAvatar0 of -3 becomes 0.
  return std::clamp(store.getInt(key, fallback), r.min, r.max);
}

float readFloat(const engine::SettingsStore& store, const std::string& key, float fallback) {
  const FloatRange r = floatRange(key);
  const float value = store.getFloat(key, fallback);
  // The finite test must come before the clamp, since NaN compares false with both bounds and
  // would pass through. A stored sensitivity of 5.0 becomes 2.0.
  return std::clamp(std::isfinite(value) ? value : fallback, r.min, r.max);
}

std::string readName(const engine::SettingsStore& store, const std::string& key,
                     const std::string& fallback) {
  const std::string name = store.getString(key, fallback);
  // The limit counts code points: 14 two-byte letters keep all 28 bytes.
  return name.substr(0, engine::ui::prefixBytes(name, kNameLength));
}

}  // namespace saved
