#pragma once
// The interface's screens. Inside the game a screen is this enum; its name (the panel's
// object under the canvas, the word scripts and the state dump use) comes from one table.
#include <array>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string_view>

enum class Screen : unsigned char {
  MainMenu,
  ModeTypeSelect,
  EnterName,
  EnterNameSolo,
  SelectChallenge,
  SelectAvatar,
  SelectStriker,
  SelectCue,
  About,
  Settings,
  SelectControl,
  Stats,
  InGame,
  Pause,
  GameOver,
  GameOverSolo,
  MessageBox,
  Help,
  Rules,
  None,  // no screen: nothing pending, or a world that shows none
};

inline constexpr size_t kScreenCount = size_t(Screen::None);

// Every screen in panel order, None left out.
const std::array<Screen, kScreenCount>& allScreens();

// "MainMenu" ... "Rules"; "null" for None.
const char* screenName(Screen screen);

// The screen of that exact name ("null" is None); nothing for any other word.
std::optional<Screen> screenNamed(std::string_view name);

std::ostream& operator<<(std::ostream& out, Screen screen);
