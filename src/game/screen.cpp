/*
 * Turns screens into names and back through one table, indexed by enum value and searched in
 * order, so a screen added to the enum needs its name at the same place.
 */
#include "game/screen.h"

#include <ostream>

namespace {

// In enum order; None last.
constexpr std::array<const char*, kScreenCount + 1> kNames{
    "MainMenu",      "ModeTypeSelect", "EnterName", "EnterNameSolo", "SelectChallenge",
    "SelectAvatar",  "SelectStriker",  "SelectCue", "About",         "Settings",
    "SelectControl", "Stats",          "InGame",    "Pause",         "GameOver",
    "GameOverSolo",  "MessageBox",     "Help",      "Rules",         "null"};

}  // namespace

const std::array<Screen, kScreenCount>& allScreens() {
  static const std::array<Screen, kScreenCount> screens = [] {
    std::array<Screen, kScreenCount> all{};
    for (size_t i = 0; i < kScreenCount; ++i) all[i] = Screen(i);
    return all;
  }();
  return screens;
}

// at() throws std::out_of_range for a value beyond None.
const char* screenName(Screen screen) { return kNames.at(size_t(screen)); }

std::optional<Screen> screenNamed(std::string_view name) {
  // The search includes the last entry, so "null" gives Screen::None, not an empty optional.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return Screen(i);
  return std::nullopt;
}

std::ostream& operator<<(std::ostream& out, Screen screen) { return out << screenName(screen); }
