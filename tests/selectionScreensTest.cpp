// The pre-match choices made by tapping, as a player does: names, avatars, strikers and the
// challenge grid, what each changes, shows and stores.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "game/challengeArrays.h"
#include "game/mainScript.h"
#include "platform/ui/ui.h"
#include "scene/content/resourcePaths.h"
#include "support/gameWorld.h"
#include "support/tempStoreFile.h"
#include "ui/messageBoxScript.h"

namespace {

using engine::InputEvent;
using T = InputEvent::Type;

constexpr double kFrame = 1.0 / 60.0;

// The whole game on the headless backends, resting on the main menu; with a file, on a real
// store that a second world can open again as the next start of the game.
struct SelectionWorld : testing_support::GameWorld {
  mainScript& g = *game;

  explicit SelectionWorld(const std::string& storeFile = "") {
    if (!storeFile.empty()) settings = std::move(engine::SettingsStore::open(storeFile).store);
    frames(60);
    settle();
  }
  void settle() { EXPECT_TRUE(screenSettled()); }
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
  int clicks() const {
    int n = 0;
    for (const auto& play : audio.plays()) n += play.clip == content::paths::kButtonClick;
    return n;
  }
  std::string sprite(const std::string& path) {
    return scene.find(path)->getComponent<engine::ui::Image>()->sprite;
  }
};

struct Selection : ::testing::Test, SelectionWorld {};

TEST_F(Selection, AFreshGridHasThirtyNumberedLevelsWithOnlyTheFirstOpen) {
  tap("Canvas/MainMenu/PlayBtn");
  settle();
  tap("Canvas/ModeTypeSelect/ChallengesBtn");
  settle();
  ASSERT_EQ(gameState(scene).curScreen, Screen::SelectChallenge);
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
  EXPECT_EQ(gameState(scene).curScreen, Screen::SelectChallenge);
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
    openScreen(Screen::MainMenu);
  }
}

// At level 13 the grid opens unscrolled, so levels 6 to 10 lie past the right edge: a finger
// dragged from a level, or the mouse wheel, brings them in without starting the level it began on.
TEST_F(Selection, TheGridScrollsByDragAndWheelToLevelsPastTheEdge) {
  g.store().setInt("userSelControlDone", 1);
  restartWithProgress(13);
  tap("Canvas/MainMenu/PlayBtn");
  settle();
  tap("Canvas/ModeTypeSelect/ChallengesBtn");
  settle();
  ASSERT_EQ(gridX(), 0.0f);
  const float width = float(app.screenSize().x);
  auto centre = [&](int index) { return *engine::ui::screenCentreOf(scene, level(index)); };
  EXPECT_GT(centre(9).x, width) << "level 10 starts out of sight";
  const int clicksBefore = clicks();

  const engine::Vec2 from = centre(1);
  frame(kFrame, {InputEvent::pointer(T::PointerDown, 0, from)});
  for (int step = 1; step <= 10; ++step)
    frame(kFrame, {InputEvent::pointer(T::PointerMove, 0, from - engine::Vec2(80.0f * step, 0))});
  frame(kFrame, {InputEvent::pointer(T::PointerUp, 0, from - engine::Vec2(800, 0))});
  frames(120);  // the momentum runs out
  EXPECT_EQ(gameState(scene).curScreen, Screen::SelectChallenge);
  EXPECT_EQ(clicks(), clicksBefore) << "the drag started on level 2 but tapped nothing";
  EXPECT_LT(gridX(), -400.0f);
  EXPECT_GE(gridX(), -1600.0f + width / g.chalSelLevelBtnsParentRectTrans->canvas()->scaleFactor());
  EXPECT_LT(centre(9).x, width);

  // The wheel turned away from the player goes back towards level 1, towards the player onwards.
  const float dragged = gridX();
  for (const float notches : {1.0f, -1.0f}) {
    InputEvent wheel = InputEvent::pointer(T::Wheel, 0, centre(5));
    wheel.amount = notches;
    frame(kFrame, {wheel});
    frames(5);
    EXPECT_NEAR(gridX(), notches > 0 ? dragged + 120.0f : dragged, 0.5f);
  }
  EXPECT_EQ(gameState(scene).curScreen, Screen::SelectChallenge);
  EXPECT_EQ(clicks(), clicksBefore);

  tap(level(9));
  settle();
  EXPECT_EQ(gameState(scene).curScreen, Screen::InGame);
  EXPECT_EQ(g.curChallengeLevel, 9);
}

TEST_F(Selection, AnOpenLevelTappedOnTheGridStartsWithItsLayout) {
  g.store().setInt("userSelControlDone", 1);
  restartWithProgress(5);
  g.goToChallengeSelect();
  settle();
  tap(level(2));
  settle();
  EXPECT_EQ(gameState(scene).curScreen, Screen::InGame);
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
  openScreen(Screen::EnterName);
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

// Tapping a portrait on the name screen, then one on the avatar screen.
TEST_F(Selection, ThePortraitChosenReplacesTheDefaultNameButNotATypedOne) {
  g.setModeType(mainScript::TWO_PLAYER);
  gameState(scene).chosenAvatar = {2, 1};
  g.playerNames = {"Zed", "Kali"};
  g.enterNamePlayerTexts[0]->setText("Zed");
  g.enterNamePlayerTexts[1]->setText("Kali");
  openScreen(Screen::EnterName);
  for (int p = 1; p >= 0; --p) {
    SCOPED_TRACE(p);
    tap("Canvas/EnterName/AvatarPlayer" + std::to_string(p + 1));
    settle();
    ASSERT_EQ(gameState(scene).curScreen, Screen::SelectAvatar);
    EXPECT_EQ(g.selectAvatarTitleText->text, "Choose Avatar [ " + g.playerNames[size_t(p)] + " ]");
    audio.clear();
    tap("Canvas/SelectAvatar/Avatars/0");
    settle();
    if (p == 0) break;  // player 2 holds portrait 0 now: player 1 meets the clash below
    EXPECT_EQ(gameState(scene).curScreen, Screen::EnterName);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(gameState(scene).chosenAvatar[1], 0);
    EXPECT_EQ(fieldText("Canvas/EnterName/NamePlayer2"), "Adam") << "Kali's name followed";
    EXPECT_EQ(sprite("Canvas/EnterName/AvatarPlayer2"), content::paths::avatar(0));
  }
  EXPECT_EQ(gameState(scene).curScreen, Screen::MessageBox);
  EXPECT_EQ(gameState(scene).messageBox.msgText,
            "THIS AVTAR IS ALREADY CHOSEN BY YOUR OPPONENT. PLEASE CHOOSE ANOTHER ONE.");
  EXPECT_EQ(gameState(scene).chosenAvatar, (std::array<int, 2>{2, 0})) << "nothing changed";
  g.messageBoxOnCancel();
  settle();
  tap("Canvas/SelectAvatar/Avatars/1");
  settle();
  EXPECT_EQ(gameState(scene).chosenAvatar[0], 1);
  EXPECT_EQ(fieldText("Canvas/EnterName/NamePlayer1"), "Zed") << "a typed name stays";
  EXPECT_EQ(fieldText("Canvas/EnterNameSolo/BG/Group/NamePlayer1"), "Zed");
  EXPECT_EQ(sprite("Canvas/EnterNameSolo/BG/Group/AvatarPlayer1"), content::paths::avatar(1));
}

// Alone at the board there is no opponent to clash with.
TEST_F(Selection, ASoloPlayerMayTakeThePortraitOfTheSecondPlayer) {
  g.setModeType(mainScript::SOLO);
  gameState(scene).chosenAvatar = {0, 1};
  g.enterSoloNamePlayerText->setText("Adam");
  openScreen(Screen::EnterNameSolo);
  tap("Canvas/EnterNameSolo/BG/Group/AvatarPlayer1");
  settle();
  tap("Canvas/SelectAvatar/Avatars/1");
  settle();
  EXPECT_EQ(gameState(scene).curScreen, Screen::EnterNameSolo);
  EXPECT_EQ(gameState(scene).chosenAvatar[0], 1);
  EXPECT_EQ(fieldText("Canvas/EnterNameSolo/BG/Group/NamePlayer1"), "Kali");
  EXPECT_EQ(fieldText("Canvas/EnterName/NamePlayer1"), "Kali");
  EXPECT_EQ(sprite("Canvas/EnterName/AvatarPlayer1"), content::paths::avatar(1));
}

// The reserved no-portrait slot has no name to follow, and no other index is a choice.
TEST_F(Selection, AnAvatarOutsideThePortraitsNeverIndexesTheirNames) {
  g.setModeType(mainScript::TWO_PLAYER);
  gameState(scene).chosenAvatar = {1, 2};
  g.playerNames = {"Kali", "Player"};
  g.avatarPlayerToChoose = 0;
  g.onAvatarSelected(mainScript::NO_AVATAR);
  EXPECT_EQ(gameState(scene).chosenAvatar[0], mainScript::NO_AVATAR);
  EXPECT_EQ(g.playerNames[0], "Kali");
  g.onAvatarSelected(0);
  EXPECT_EQ(gameState(scene).chosenAvatar[0], 0);
  EXPECT_EQ(g.playerNames[0], "Kali") << "no name went with the empty slot";
  for (const int bad : {-1, 3, 11}) {
    g.onAvatarSelected(bad);
    EXPECT_EQ(gameState(scene).chosenAvatar[0], 0) << bad;
  }
}

// The chosen design shows in the three sets, is stored, and is the striker of the next start.
TEST(SelectionRestart, AStrikerChosenIsStoredAndPlaysInTheNextMatch) {
  testing_support::TempStoreFile file;
  {
    SelectionWorld first(file.path());
    first.g.setModeType(mainScript::TWO_PLAYER);
    first.openScreen(Screen::EnterName);
    first.tap("Canvas/EnterName/SelectStrikerBtn");
    first.settle();
    ASSERT_EQ(gameState(first.scene).curScreen, Screen::SelectStriker);
    first.tap("Canvas/SelectStriker/Strikers/3");
    mainScript& g = first.g;
    EXPECT_EQ(g.selectedStriker, 3);
    EXPECT_EQ(g.selectStrikerSelectedObjTrans->parent(), g.selectStrikerBtnObjsTrans[3]);
    for (const auto& set : g.strikerDesignSets)
      for (int d = 0; d < 10; ++d) EXPECT_EQ(set[size_t(d)]->activeSelf(), d == 3) << d;
    EXPECT_EQ(g.store().getInt("selectedStriker", -1), 3);
    // The preview of the chosen design turns 100 degrees a second about its own forward axis.
    const float before = g.selectStrikerMeshTrans[3]->localEulerAngles().z;
    first.frames(30);
    EXPECT_NEAR(
        std::fmod(g.selectStrikerMeshTrans[3]->localEulerAngles().z - before + 360.0f, 360.0f),
        50.0f, 2.0f);
  }
  SelectionWorld second(file.path());
  mainScript& g = second.g;
  EXPECT_EQ(g.selectedStriker, 3);
  g.store().setInt("userSelControlDone", 1);
  g.startNewGame();
  second.settle();
  ASSERT_EQ(gameState(second.scene).curScreen, Screen::InGame);
  EXPECT_TRUE(g.strikerDesignSets[0][3]->activeInHierarchy()) << "the striker in play";
  EXPECT_FALSE(g.strikerDesignSets[0][0]->activeSelf());
  second.g.goToStrikerSelect();
  second.settle();
  EXPECT_EQ(g.selectStrikerSelectedObjTrans->parent(), g.selectStrikerBtnObjsTrans[3])
      << "the marker opens on the stored design";
}

}  // namespace
