// Choosing the control schemes and hands by tapping the settings screen's player buttons and the
// control-choice screen, as a player does: what changes, what is stored and where it leads.
#include <gtest/gtest.h>

#include <string>

#include "game/mainScript.h"
#include "platform/ui/ui.h"
#include "scene/content/resourcePaths.h"
#include "support/gameWorld.h"

namespace {

using engine::InputEvent;
using T = InputEvent::Type;
using C = mainScript::CONTROLS;

constexpr double kFrame = 1.0 / 60.0;

// GoogleTest builds a new fixture for each test, so every test starts from its own GameWorld.
// Inheriting from it lets the tests call its helpers, such as tap, openScreen and frames, without
// naming a world object.
struct ControlSelection : ::testing::Test, testing_support::GameWorld {
  mainScript& g = *game;

  // Runs one second of frames and waits for the first screen to come to rest, so that a test's
  // first tap does not land during a transition.
  ControlSelection() {
    frames(60);
    settle();
  }
  // The expectation is not fatal: a screen that never settles marks the test failed, but the steps
  // after it still run.
  void settle() { EXPECT_TRUE(screenSettled()); }
  // The press and the release go in as separate frames, so the game sees a key held for one frame
  // and then let go. The wait afterwards lets callers check curScreen straight away.
  void back() {
    frame(kFrame, {{T::BackDown, 0, {}, 0.0f, ""}});
    frame(kFrame, {{T::BackUp, 0, {}, 0.0f, ""}});
    settle();
  }
  // A key that was never written reads as -1, so a missing save shows up as a mismatch with the
  // expected value.
  int stored(const std::string& key) { return g.store().getInt(key, -1); }
  // Looks only under the settings screen's Group0. A button that is not found gives an empty
  // caption, which fails the comparison instead of stopping the test on a null object.
  std::string caption(const std::string& button) {
    const auto* text = scene.find("Canvas/Settings/BG/Group0/" + button + "/Text");
    return text ? text->getComponent<engine::ui::Text>()->text : "";
  }
};

// The steps depend on each other: each tap moves on from the scheme the previous one left. The
// third tap ends on SET_POWER, the scheme player 0 holds throughout, so the check on player 0
// tells the two apart only during the first two steps.
TEST_F(ControlSelection, EachPlayersSchemeButtonCyclesThroughTheThreeAndStoresIt) {
  openScreen(Screen::Settings);
  const std::string button = "Canvas/Settings/BG/Group0/ControlBtn1";
  const struct {
    C scheme;
    const char* caption;
  } cycle[] = {
      {C::POWER_FLICK, "POWER FLICK"}, {C::DRAG_CUE, "HIT WITH CUE"}, {C::SET_POWER, "SET POWER"}};
  for (const auto& step : cycle) {
    SCOPED_TRACE(step.caption);
    tap(button);
    EXPECT_EQ(g.controlMode[1], step.scheme);
    EXPECT_EQ(stored("controlMode1"), step.scheme);
    EXPECT_EQ(caption("ControlBtn1"), step.caption);
    EXPECT_EQ(g.controlMode[0], C::SET_POWER) << "the other player keeps theirs";
  }
  EXPECT_TRUE(g.userSelControlDone);
  EXPECT_EQ(stored("userSelControlDone"), 1);
}

// Two taps make a full round, Right to Left and back to Right, and the store is read after each
// one, so the return to Right must be saved as well. Player 1's hand is checked while the two
// differ.
TEST_F(ControlSelection, TheHandButtonFlipsThatPlayersHandAndStoresIt) {
  openScreen(Screen::Settings);
  tap("Canvas/Settings/BG/Group0/HandBtn0");
  EXPECT_EQ(g.handMode[0], Left);
  EXPECT_EQ(stored("handMode0"), Left);
  EXPECT_EQ(caption("HandBtn0"), "LEFT HAND");
  EXPECT_EQ(g.handMode[1], Right);
  tap("Canvas/Settings/BG/Group0/HandBtn0");
  EXPECT_EQ(g.handMode[0], Right);
  EXPECT_EQ(stored("handMode0"), Right);
  EXPECT_FALSE(g.userSelControlDone) << "a hand is no choice of scheme";
}

TEST_F(ControlSelection, TheChoiceScreenSetsBothPlayersAndStoresOnlyOnContinue) {
  openScreen(Screen::SelectControl);
  // Remembers whatever the store holds before the tap, so the later check works whether or not a
  // scheme was saved already.
  const int storedBefore = stored("controlMode0");
  // One tap here changes both players in memory at once, unlike the settings buttons, which change
  // one player each and store it immediately.
  tap("Canvas/SelectControl/Controls/Control2");
  EXPECT_EQ(g.controlMode[0], C::DRAG_CUE);
  EXPECT_EQ(g.controlMode[1], C::DRAG_CUE);
  EXPECT_EQ(stored("controlMode0"), storedBefore) << "not stored before CONTINUE";
  EXPECT_FALSE(g.userSelControlDone);

  tap("Canvas/SelectControl/ContinueBtn");
  EXPECT_EQ(stored("controlMode0"), C::DRAG_CUE);
  EXPECT_EQ(stored("controlMode1"), C::DRAG_CUE);
  EXPECT_EQ(stored("userSelControlDone"), 1);
  EXPECT_EQ(g.screenToGoAfterMenuAnim, Screen::Help);
}

TEST_F(ControlSelection, SettingsOpenedFromTheNameEntryGoBackThere) {
  openScreen(Screen::EnterName);
  // Enters the settings from the name entry by calling the game directly. The way in decides where
  // back leads, which is why the test repeats the trip from the main menu.
  g.goToIndivisualControlSelection();
  settle();
  EXPECT_EQ(gameState(scene).curScreen, Screen::Settings);
  back();
  EXPECT_EQ(gameState(scene).curScreen, Screen::EnterName);
  // Opened from the main menu, they go back to it.
  openScreen(Screen::MainMenu);
  openScreen(Screen::Settings);
  back();
  EXPECT_EQ(gameState(scene).curScreen, Screen::MainMenu);
}

// A fresh installation's first match: the control choice, how to play, then the toss.
TEST_F(ControlSelection, TheFirstMatchChoosesAControlAndShowsHowToPlayBeforeTheToss) {
  g.setModeType(mainScript::TWO_PLAYER);
  openScreen(Screen::EnterName);
  tap("Canvas/EnterName/PlayBtn");
  settle();
  // Fatal, because the taps that follow only make sense on the control choice.
  ASSERT_EQ(gameState(scene).curScreen, Screen::SelectControl);
  frames(240);  // 4 s: longer than the toss waits in play
  EXPECT_FALSE(g.isInvoking("doToss")) << "no toss behind the choice";
  back();
  EXPECT_EQ(gameState(scene).curScreen, Screen::SelectControl) << "no way back but CONTINUE";

  // Taps the label inside Control2 rather than Control2 itself, so a touch on the child has to
  // select the control too.
  tap("Canvas/SelectControl/Controls/Control2/Name");
  tap("Canvas/SelectControl/ContinueBtn");
  settle();
  ASSERT_EQ(gameState(scene).curScreen, Screen::Help);
  const auto* picture = scene.find("Canvas/Help/BG/SchemeImage")->getComponent<engine::ui::Image>();
  const auto* words = scene.find("Canvas/Help/BG/SchemeText")->getComponent<engine::ui::Text>();
  // The picture and the words must both follow the scheme just chosen, so a help page fixed on one
  // scheme would fail here.
  EXPECT_EQ(picture->sprite, content::paths::control(C::DRAG_CUE));
  EXPECT_NE(words->text.find("HIT WITH CUE"), std::string::npos) << words->text;
  tap("Canvas/Help/BG");
  settle();
  EXPECT_EQ(gameState(scene).curScreen, Screen::InGame);
  EXPECT_TRUE(runUntil([&] { return g.tossDone; }, 8.0)) << "leaving how to play tosses";

  // The next match goes straight in.
  g.quitToMainMenu();
  // The same world goes on with the choice already made, so this time PlayBtn has to lead straight
  // to the match, with neither the control choice nor how to play in between.
  settle();
  openScreen(Screen::EnterName);
  tap("Canvas/EnterName/PlayBtn");
  settle();
  EXPECT_EQ(gameState(scene).curScreen, Screen::InGame);
}

// From the settings, the control choice and how to play lead back to them, in a match or not.
TEST_F(ControlSelection, TheControlChoiceAndHowToPlayOpenedFromTheSettingsReturnThere) {
  // The order matters: the paused pass comes last and ends on the pause screen, where the tap on
  // its HelpBtn after the loop has to start.
  for (const bool paused : {false, true}) {
    SCOPED_TRACE(paused);
    // Set by hand in place of a real match. It decides where back leaves the settings: to the
    // pause screen when true, to the main menu when false.
    g.bGamePaused = paused;
    g.goToSettings();
    settle();
    tap("Canvas/Settings/BG/Group0/SelectControlBtn");
    settle();
    ASSERT_EQ(gameState(scene).curScreen, Screen::SelectControl);
    EXPECT_FALSE(g.cameraRenderTextureUI->activeSelf()) << "the camera picture goes with them";
    tap("Canvas/SelectControl/ContinueBtn");
    settle();
    ASSERT_EQ(gameState(scene).curScreen, Screen::Help);
    tap("Canvas/Help/BG");
    settle();
    EXPECT_EQ(gameState(scene).curScreen, Screen::Settings);
    EXPECT_TRUE(g.cameraRenderTextureUI->activeSelf());
    EXPECT_FALSE(g.isInvoking("doToss")) << "no match is tossed from the settings";

    // The second way to how to play, straight from the settings and left with back instead of a
    // tap, must return to the same place.
    tap("Canvas/Settings/BG/Group0/HelpBtn");
    settle();
    ASSERT_EQ(gameState(scene).curScreen, Screen::Help);
    back();
    EXPECT_EQ(gameState(scene).curScreen, Screen::Settings);
    back();
    EXPECT_EQ(gameState(scene).curScreen, paused ? Screen::Pause : Screen::MainMenu);
  }
  // The pause screen's own way there returns to it.
  tap("Canvas/Pause/BG/HelpBtn");
  settle();
  ASSERT_EQ(gameState(scene).curScreen, Screen::Help);
  // Marks the toss as done, as it would be in a match paused midway, before how to play is left.
  g.tossDone = true;
  back();
  EXPECT_EQ(gameState(scene).curScreen, Screen::Pause);
  g.bGamePaused = false;
}

}  // namespace
