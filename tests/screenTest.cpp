/*
 * Checks that screen names and Screen values map to each other both ways, that streaming a screen
 * prints its name, and that near misses are refused.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "game/screen.h"

TEST(Screens, EveryScreenRoundTripsThroughItsName) {
  std::set<std::string> names;
  for (const Screen screen : allScreens()) {
    const std::string name = screenName(screen);
    SCOPED_TRACE(name);
    EXPECT_EQ(screenNamed(name), screen);
    std::ostringstream printed;
    printed << screen;
    EXPECT_EQ(printed.str(), name);
    EXPECT_TRUE(names.insert(name).second) << "two screens share the name";
  }
  EXPECT_EQ(screenName(Screen::None), std::string("null"));
  // None is a value found by name, distinct from the nullopt that an unknown name gives.
  EXPECT_EQ(screenNamed("null"), Screen::None);
}

// Near misses are refused, never taken for the nearest screen.
TEST(Screens, AnUnknownNameIsRefused) {
  for (const char* name :
       {"", "mainmenu", "MainMenu ", " InGame", "Null", "ShotLab", "Canvas/Pause"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(screenNamed(name), std::nullopt);
  }
}
