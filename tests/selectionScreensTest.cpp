// The pre-match choices made by tapping, as a player does: names, avatars, strikers and the
// challenge grid, what each changes, shows and stores.
#include <gtest/gtest.h>

#include <string>

#include "game/mainScript.h"
#include "platform/ui/ui.h"
#include "support/gameWorld.h"

namespace {

using engine::InputEvent;
using T = InputEvent::Type;

constexpr double kFrame = 1.0 / 60.0;

struct Selection : ::testing::Test, testing_support::GameWorld {
  mainScript& g = *game;

  Selection() {
    mainScript::btnAnimValue = 1.0f;
    mainScript::curScreen = "MainMenu";
    frames(60);
    settle();
  }
  void settle() {
    EXPECT_TRUE(runUntil([&] { return mainScript::btnAnimValue == g.btnAnimTarget; }, 3.0));
  }
  void open(const std::string& screen) {
    g.switchScreen(screen);
    settle();
    ASSERT_EQ(mainScript::curScreen, screen);
  }
  void tap(const std::string& path) {
    const auto at = engine::ui::screenCentreOf(scene, path);
    ASSERT_TRUE(at.has_value()) << path;
    frame(kFrame,
          {InputEvent::pointer(T::PointerDown, 0, *at), InputEvent::pointer(T::PointerUp, 0, *at)});
    frame(kFrame);
  }
  void type(const std::string& text) {
    InputEvent typed;
    typed.type = T::Text;
    typed.text = text;
    frame(kFrame, {typed});
  }
  std::string fieldText(const std::string& path) {
    return scene.find(path)->getComponent<engine::ui::InputField>()->text();
  }
};

// Typing into a name field replaces the name it showed; the edit ends trimmed.
TEST_F(Selection, ANameTypedOnTheNameScreenReplacesTheDefaultOne) {
  g.setModeType(mainScript::TWO_PLAYER);
  open("EnterName");
  const std::string field = "Canvas/EnterName/NamePlayer2";
  ASSERT_FALSE(fieldText(field).empty());
  tap(field);
  type("Alice ");
  EXPECT_EQ(fieldText(field), "Alice ");
  tap("Canvas/EnterName/Heading");  // the edit ends
  EXPECT_EQ(fieldText(field), "Alice");
  tap("Canvas/EnterName/PlayBtn");
  EXPECT_EQ(g.playerNames[1], "Alice");
  EXPECT_EQ(g.store().getString("playerNames1", ""), "Alice");
}

}  // namespace
