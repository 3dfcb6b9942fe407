// The pre-match choices made by tapping, as a player does: names, avatars, strikers and the
// challenge grid, what each changes, shows and stores.
#include <gtest/gtest.h>

#include <string>

#include "game/challengeArrays.h"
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
  // What a start of the game with this progress in the store loads.
  void restartWithProgress(int reached) {
    g.store().setInt("curChallengeLevel", reached);
    g.loadSavedData();
  }
  std::string level(int index) {
    return "Canvas/SelectChallenge/BG/Group/Content/" + std::to_string(index);
  }
  bool locked(int index) { return scene.find(level(index) + "/Lock")->activeSelf(); }
  float gridX() { return g.chalSelLevelBtnsParentRectTrans->anchoredPosition.x; }
};

TEST_F(Selection, AFreshGridHasThirtyNumberedLevelsWithOnlyTheFirstOpen) {
  tap("Canvas/MainMenu/PlayBtn");
  settle();
  tap("Canvas/ModeTypeSelect/ChallengesBtn");
  settle();
  ASSERT_EQ(mainScript::curScreen, "SelectChallenge");
  EXPECT_EQ(g.gameMode, mainScript::CHALLENGES);
  EXPECT_EQ(g.modeType, mainScript::SOLO);
  for (int i = 0; i < mainScript::TOTAL_CHALLENGE_LEVELS; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(scene.find(level(i)), nullptr);
    EXPECT_EQ(scene.find(level(i) + "/Text")->getComponent<engine::ui::Text>()->text,
              std::to_string(i + 1));
    EXPECT_EQ(locked(i), i != 0);
  }
  EXPECT_EQ(gridX(), 0.0f);

  tap(level(1));  // locked: nothing happens
  settle();
  EXPECT_EQ(mainScript::curScreen, "SelectChallenge");
  EXPECT_EQ(g.curChallengeLevel, 0);
}

// The grid opens on the reached level: locks up to it are gone, its column comes into view.
TEST_F(Selection, TheGridUnlocksAndScrollsToTheReachedLevel) {
  // In rising order: locks are only ever removed.
  const struct {
    int stored, reached;
    float x;
  } cases[] = {
      {3, 3, 0.0f},
      {5, 5, -320.0f},    // level 5 won: levels 2 to 6 open, column 5 in view
      {13, 13, 0.0f},     // column 3: no scroll
      {99, 29, -960.0f},  // a stored value past the last level
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    restartWithProgress(c.stored);
    g.goToChallengeSelect();
    settle();
    EXPECT_EQ(g.curChallengeLevel, c.reached);
    for (int i = 1; i < mainScript::TOTAL_CHALLENGE_LEVELS; ++i)
      EXPECT_EQ(locked(i), i > c.reached) << i;
    EXPECT_EQ(gridX(), c.x);
    open("MainMenu");
  }
}

TEST_F(Selection, AnOpenLevelTappedOnTheGridStartsWithItsLayout) {
  g.store().setInt("userSelControlDone", 1);
  restartWithProgress(5);
  g.goToChallengeSelect();
  settle();
  tap(level(2));
  settle();
  EXPECT_EQ(mainScript::curScreen, "InGame");
  EXPECT_EQ(g.curChallengeLevel, 2);
  const auto& targets = challengeArrays::normalPos[2];
  const auto& whites = challengeArrays::enemyPos[2];
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
    SCOPED_TRACE(i);
    const bool target = i >= 9 && size_t(i - 9) < targets.size();
    const bool white = i < 9 && size_t(i) < whites.size();
    ASSERT_EQ(g.ballsArray[size_t(i)]->activeSelf(), target || white);
    if (!target && !white) continue;
    const engine::Vec2 spot = target ? targets[size_t(i - 9)] : whites[size_t(i)];
    const engine::Vec3 at = g.ballsArray[size_t(i)]->transform().position();
    EXPECT_NEAR(at.x, spot.x, 1e-4f);
    EXPECT_NEAR(at.z, spot.y, 1e-4f);
  }
}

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
