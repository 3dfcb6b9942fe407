/*
 * Checks how the interface moves from screen to screen, what the back key and menu buttons lead
 * to, and how uiAnimator turns the shared animation value into positions, alpha and scale. A
 * switch raises btnAnimValue towards 1, swaps the panels, then lowers it to 0; the controller
 * writes this value in gameState and the animators read it. MenuWorld runs the whole game for the
 * navigation tests, while AnimatorWorld holds one element and sets the value by hand. Requests
 * such as screenToGoAfterMenuAnim are read right after a call, since arrival clears them; screens
 * and panels are read once settle() has returned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/mainScript.h"
#include "platform/ui/ui.h"
#include "support/gameWorld.h"
#include "ui/messageBoxScript.h"
#include "ui/notificationScript.h"
#include "ui/uiAnimator.h"

using namespace engine;
using testing_support::HeadlessWorld;
using T = InputEvent::Type;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The whole game headless, with its interface.
struct MenuWorld : testing_support::GameWorld {
  // Exact comparison of floats works because the value snaps onto its target at the end of the in
  // leg. It does not match at the swap either, since there the value becomes 1 at the moment the
  // target becomes 0. After doThisAfterAnim() it is also true with the interface fully out.
  bool idle() const { return gameState(scene).btnAnimValue == game->btnAnimTarget; }
  // Frames until the navigation rests, at most `seconds` of frames.
  bool settle(double seconds = 3.0) {
    // The check follows the frame, so a switch asked for just before gets at least one frame to
    // act. The default of 3 seconds allows about 180 frames; running out returns false rather than
    // hanging the test.
    for (double t = 0; t < seconds; t += kFrame) {
      frame(kFrame);
      if (idle()) return true;
    }
    return idle();
  }
  // Loaded and resting on the main menu.
  void loadMenu() {
    // Sixty frames are one second, enough to pass the half second during which the menu waits
    // after loading. The function returns void because the ASSERT macros need that; a failure
    // leaves this helper, not the calling test.
    frames(60);
    ASSERT_TRUE(settle());
    ASSERT_EQ(gameState(scene).curScreen, Screen::MainMenu);
  }
  GameObject& panel(Screen screen) {
    return engine::require(scene, scene::paths::canvas::screen(screenName(screen)));
  }
};

}  // namespace

// ---- The switching protocol --------------------------------------------------------------

TEST(Navigation, TheMainMenuMovesInHalfASecondAfterLoad) {
  MenuWorld w;
  double t = 0;
  // The margin of 1e-6 ends the loop on the frame that reaches half a second even when the summed
  // time falls a hair short of 0.5.
  while (w.scene.time().timeSinceLevelLoad() < 0.5 - 1e-6) {
    EXPECT_EQ(gameState(w.scene).btnAnimValue, 1.0f) << "moved at " << t;
    w.frame(kFrame);
    t += kFrame;
  }
  w.frames(3);
  EXPECT_LT(gameState(w.scene).btnAnimValue, 1.0f);
  EXPECT_TRUE(gameState(w.scene).bAnimateGui);
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(gameState(w.scene).btnAnimValue, 0.0f) << "snapped once within 0.003";
  EXPECT_FALSE(gameState(w.scene).bAnimateGui);
  EXPECT_TRUE(w.panel(Screen::MainMenu).activeSelf());
  // The swap has to leave exactly one panel active, so the others are checked one by one and a
  // failure prints the screen concerned.
  for (const Screen screen : allScreens())
    if (screen != Screen::MainMenu) EXPECT_FALSE(w.panel(screen).activeSelf()) << screen;
}

// The real clock restarts with a new scene while the last frame time is kept across the change.
TEST(Navigation, TheRealFrameDeltaNeverRunsBackwards) {
  MenuWorld w;
  // This lies far ahead of the new clock, so the plain difference would be hugely negative; the
  // delta is held at 0 instead. That frame also stores the current time, which is why the next one
  // measures a normal step again.
  gameState(w.scene).dtTimeAtLastFrame = 1000.0f;  // left from before a scene change
  w.frame(kFrame);
  EXPECT_EQ(gameState(w.scene).deltaTimeCustom, 0.0f);
  w.scene.time().setTimeScale(0.0f);
  w.frame(kFrame);
  EXPECT_NEAR(gameState(w.scene).deltaTimeCustom, kFrame, 1e-4) << "real time, whatever the scale";
}

// Out: 0 up to within 0.05 of 1, swap, in: 1 down to within 0.003 of 0. With the time scale at
// 0 the legs run on real time just the same.
TEST(Navigation, ASwitchRunsTheOutLegSwapsPanelsThenRunsTheInLeg) {
  for (const float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    MenuWorld w;
    w.loadMenu();
    w.scene.time().setTimeScale(timeScale);
    w.game->switchScreen(Screen::About);
    EXPECT_EQ(w.game->prevScreen, Screen::MainMenu);
    // Keeps the value from before the latest frame. Once the loop ends, it is the last value seen
    // ahead of the swap, which itself puts btnAnimValue at 1 and would hide how far the out leg
    // got.
    float before = gameState(w.scene).btnAnimValue;
    int frames = 0;
    while (gameState(w.scene).curScreen == Screen::MainMenu && frames++ < 200) {
      before = gameState(w.scene).btnAnimValue;
      w.frame(kFrame);
    }
    ASSERT_EQ(gameState(w.scene).curScreen, Screen::About);
    // The swap comes when the value is within 0.05 of 1. The value compared here is one frame
    // older than that, so 0.02 is added for the last step.
    EXPECT_LT(std::abs(before - 1.0f), 0.05f + 0.02f) << "close to 1 just before the swap";
    EXPECT_GT(frames, 5) << "the out leg is animated";
    EXPECT_EQ(gameState(w.scene).btnAnimValue, 1.0f);
    EXPECT_EQ(w.game->btnAnimTarget, 0.0f);
    EXPECT_FALSE(w.panel(Screen::MainMenu).activeSelf());
    EXPECT_TRUE(w.panel(Screen::About).activeSelf());
    EXPECT_EQ(w.game->screenToGoAfterMenuAnim, Screen::None);

    float last = 1.0f;
    frames = 0;
    // The same method for the in leg: last is the value one frame before the snap to 0, so the
    // limit is the snap distance of 0.003 plus 0.01 for one step. The cap of 200 frames keeps a
    // stuck animation from looping without end.
    while (gameState(w.scene).btnAnimValue != 0.0f && frames++ < 200) {
      last = gameState(w.scene).btnAnimValue;
      w.frame(kFrame);
    }
    EXPECT_EQ(gameState(w.scene).btnAnimValue, 0.0f);
    EXPECT_LT(last, 0.003f + 0.01f);
    EXPECT_GT(frames, 5) << "the in leg is animated";
    EXPECT_FALSE(gameState(w.scene).bAnimateGui);
  }
}

TEST(Navigation, ASecondSwitchWithinTheOutLegWinsAndKeepsTheEarlierScreenAsPrevious) {
  MenuWorld w;
  w.loadMenu();
  w.game->switchScreen(Screen::About);
  w.frames(3);
  // Makes sure the panels have not been swapped yet, as that happens from 0.95 on. The current
  // screen is then still the main menu, so the second switch records it, not About, as the
  // previous one.
  ASSERT_LT(gameState(w.scene).btnAnimValue, 0.95f);
  w.game->switchScreen(Screen::Stats);
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(gameState(w.scene).curScreen, Screen::Stats);
  EXPECT_EQ(w.game->prevScreen, Screen::MainMenu);
  EXPECT_FALSE(w.panel(Screen::About).activeSelf());
  EXPECT_TRUE(w.panel(Screen::Stats).activeSelf());
}

TEST(Navigation, SwitchToPrevScreenReturnsAndKeepsThePreviousScreen) {
  MenuWorld w;
  w.loadMenu();
  w.game->switchScreen(Screen::About);
  ASSERT_TRUE(w.settle());
  w.game->switchToPrevScreen();
  EXPECT_EQ(w.game->screenToGoAfterMenuAnim, Screen::MainMenu);
  // A plain switchScreen() from About would have recorded About as the previous screen; going back
  // leaves the record as it was.
  EXPECT_EQ(w.game->prevScreen, Screen::MainMenu);
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(gameState(w.scene).curScreen, Screen::MainMenu);
}

// The operation runs as a zero-delay delayed call, never inside the menu update; without a
// target screen the interface stays out afterwards.
TEST(Navigation, AnOperationAfterTheAnimationRunsByNameAsADelayedCall) {
  MenuWorld w;
  w.loadMenu();
  int runs = 0;
  w.game->registerCall("probe", [&] { ++runs; });
  w.game->doThisAfterAnim("probe");
  EXPECT_EQ(w.game->btnAnimTarget, 1.0f);
  EXPECT_EQ(w.game->screenToGoAfterMenuAnim, Screen::None);
  while (std::abs(gameState(w.scene).btnAnimValue - 1.0f) >= 0.05f) w.frame(kFrame);
  // Calling the update directly separates scheduling from running: the arrival only queues the
  // call and clears the stored name, and the count stays 0 until the next whole frame runs delayed
  // calls.
  w.game->updateMenuSystem();  // the arrival, outside a frame
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(w.game->isInvoking("probe"));
  EXPECT_TRUE(w.game->whatToDoAfterMenuAnim.empty());
  w.frame(kFrame);
  EXPECT_EQ(runs, 1);
  w.frames(30);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(gameState(w.scene).btnAnimValue, 1.0f) << "stays out until the next switch";
  EXPECT_EQ(gameState(w.scene).curScreen, Screen::MainMenu);
  w.game->switchScreen(Screen::About);
  // The value was resting at 1, the end of an out leg. Putting it back to 0 gives the new switch a
  // full leg to run instead of arriving at once.
  EXPECT_EQ(gameState(w.scene).btnAnimValue, 0.0f) << "a hidden interface restarts its out leg";
}

TEST(Navigation, TheTitleValueFollowsItsTargetOutsideTheMatch) {
  MenuWorld w;
  w.loadMenu();
  w.game->gameNameOut();
  EXPECT_EQ(w.game->gameNameTargetPos, 1.0f);
  // The title value eases towards its target, so after two seconds it is compared with a
  // tolerance, not for equality.
  w.frames(120);
  EXPECT_NEAR(gameState(w.scene).gameNamePos, 1.0f, 1e-2f);
  w.game->gameNameIn();
  EXPECT_EQ(w.game->gameNameTargetPos, 0.0f);
  w.frames(120);
  EXPECT_NEAR(gameState(w.scene).gameNamePos, 0.0f, 1e-2f);
}

// Every element the controller drives is found, in its first state.
TEST(Navigation, TheLookupFindsEveryElementAndSetsTheFirstState) {
  MenuWorld w;
  w.loadMenu();
  const mainScript& g = *w.game;
  // Pointers to void let components and objects of unrelated types share one list. A failure
  // prints only the index, so the order here is what tells which lookup came back empty.
  const std::vector<const void*> found = {g.notificationObj,
                                          g.notifScriptComp,
                                          g.okBtnObj,
                                          g.okBtnParentRectTrans,
                                          g.leftSideBtnsParentRectTrans,
                                          g.powerValDisplayObj,
                                          g.powerValDisplayText,
                                          g.powerMetersParentRectTrans,
                                          g.powerMeterSetPowerObj,
                                          g.setPowerSliderObj,
                                          g.setPowerFillImgComp,
                                          g.bottomBlinkingTextObj,
                                          g.bottomBlinkingTextText,
                                          g.guiBallDisplayObj,
                                          g.guiBallDisplayImg,
                                          g.guiScoreDisplayText,
                                          g.guiScoreMultiplierText,
                                          g.guiRightSideText,
                                          g.guiRightSideTitleText,
                                          g.settingsGuideImg,
                                          g.settingsGuideText,
                                          g.settingsSensitivitySlider,
                                          g.settingsPowderAmountSlider,
                                          g.rulesSelectedTabArrowTrans,
                                          g.enterNameBottomGroupParent,
                                          g.aiLevelSelectedObjTrans,
                                          g.indivisualControlBtnObj,
                                          g.enterNameSkillGroup,
                                          g.enterSoloNameAvatarImg,
                                          g.enterSoloNamePlayerText,
                                          g.enterSoloNameTitle,
                                          g.selectAvatarTitleText,
                                          g.selectStrikerSelectedObjTrans,
                                          g.gmOverWinnerParentTrans,
                                          g.gmOverRackText,
                                          g.gmOverSoloScoreText,
                                          g.gmOverSoloScoreBestText,
                                          g.gmOverSoloScoreParticleObj,
                                          g.gmOverSoloPlayAgainBtn,
                                          g.gmOverSoloNextLevelBtn};
  for (size_t i = 0; i < found.size(); ++i) EXPECT_NE(found[i], nullptr) << "field " << i;
  for (const auto* image : g.ttBallsDisplayImgs) EXPECT_NE(image, nullptr);
  for (size_t i = 0; i < mainScript::kRulesPages; ++i) {
    EXPECT_NE(g.rulesGroupaArray[i], nullptr);
    EXPECT_NE(g.rulesTabBtnsTransArray[i], nullptr);
  }
  for (size_t d = 0; d < 10; ++d) {
    EXPECT_NE(g.selectStrikerBtnObjsTrans[d], nullptr);
    // Besides being found, each striker's mesh must be a direct child of the button with the same
    // index, which catches two arrays filled in different orders.
    EXPECT_EQ(g.selectStrikerMeshTrans[d]->parent(), g.selectStrikerBtnObjsTrans[d]);
  }
  // The name fields must already show the controller's player names, so lookup and first filling
  // are checked together. The solo screen shows the first player's name.
  for (size_t p = 0; p < 2; ++p) {
    EXPECT_EQ(g.enterNamePlayerTexts[p]->text(), g.playerNames[p]);
    EXPECT_NE(g.enterNameAvatars[p], nullptr);
    EXPECT_NE(g.gmOverAvatarObjs[p], nullptr);
    EXPECT_NE(g.gmOverNameTexts[p], nullptr);
  }
  EXPECT_EQ(g.enterSoloNamePlayerText->text(), g.playerNames[0]);
  for (const GameObject* hidden :
       {g.notificationObj, g.okBtnObj, g.powerValDisplayObj, g.bottomBlinkingTextObj,
        g.guiBallDisplayObj, g.indivisualControlBtnObj})
    EXPECT_FALSE(hidden->activeSelf()) << hidden->name();
  EXPECT_FALSE(g.guiScoreDisplayText->gameObject().activeSelf());
  EXPECT_FALSE(g.guiRightSideText->gameObject().activeSelf());
  // The marker for the chosen level is attached to that level's own button, so its parent shows
  // the choice: with aiDifficulty at 2 the parent must be Ai2.
  EXPECT_EQ(
      g.aiLevelSelectedObjTrans->parent(),
      &w.scene
           .find("Canvas/EnterName/BG/Group/ForSinglePlayer/Ai" + std::to_string(g.aiDifficulty))
           ->transform());
}

// ---- The back key ------------------------------------------------------------------------

struct BackCase {
  // The table rows fill these fields by position: screen, paused, solo, from name entry, target,
  // title, operation. The title default of 0.5 lies between in (0) and out (1), so an untouched
  // title can be told from one that was sent somewhere.
  Screen screen;
  bool paused = false, solo = false, fromNameEntry = false;
  Screen target;               // None: no switch
  float titleTarget = 0.5f;    // 0.5: untouched
  std::string afterAnim = "";  // operation run when the old screen has gone
};

TEST(Navigation, TheBackKeyActsPerScreen) {
  // Rows for the same screen differ in their flags and show which one decides. Settings reached
  // from the name entry returns there, but leads to Pause while the game is paused, so the pause
  // comes first.
  const std::vector<BackCase> cases = {
      {Screen::MainMenu, false, false, false, Screen::MessageBox},
      {Screen::ModeTypeSelect, false, false, false, Screen::MainMenu},
      {Screen::EnterName, false, false, false, Screen::ModeTypeSelect, 0.0f},
      {Screen::EnterNameSolo, false, true, false, Screen::MainMenu, 0.0f},
      {Screen::SelectChallenge, false, true, false, Screen::MainMenu, 0.0f},
      {Screen::SelectAvatar, false, true, false, Screen::EnterNameSolo},
      {Screen::SelectAvatar, false, false, false, Screen::EnterName},
      {Screen::SelectStriker, true, false, false, Screen::Pause},
      {Screen::SelectStriker, false, true, false, Screen::EnterNameSolo},
      {Screen::SelectCue, false, false, false, Screen::EnterName},
      {Screen::About, false, false, false, Screen::MainMenu},
      {Screen::Stats, false, false, false, Screen::MainMenu, 0.0f},
      {Screen::Settings, true, false, true, Screen::Pause},
      {Screen::Settings, false, false, true, Screen::EnterName},
      {Screen::Settings, false, false, false, Screen::MainMenu, 0.0f},
      {Screen::Rules, true, false, false, Screen::Pause},
      {Screen::Rules, false, false, false, Screen::MainMenu, 0.0f},
      {Screen::Help, false, false, false, Screen::InGame},
      {Screen::Help, true, false, false, Screen::Pause},
      {Screen::Pause, true, false, false, Screen::InGame, 0.5f, "pauseUnpauseGame"},
      {Screen::SelectControl, false, false, false, Screen::None},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(screenName(c.screen) + std::string(c.paused ? " paused" : "") +
                 (c.solo ? " solo" : "") + (c.fromNameEntry ? " from name entry" : ""));
    MenuWorld w;
    w.loadMenu();
    mainScript& g = *w.game;
    // The state is written directly instead of navigating there, which keeps each row independent
    // of the other screens' buttons. The panels do not follow, so only the controller's requests
    // are checked.
    gameState(w.scene).curScreen = c.screen;
    g.prevScreen = Screen::About;
    g.bGamePaused = c.paused;
    g.modeType = c.solo ? mainScript::SOLO : mainScript::TWO_PLAYER;
    g.cameFromEnterNameToSettings = c.fromNameEntry;
    g.gameNameTargetPos = 0.5f;
    // Switched on for each row so that the Settings rows can prove leaving that screen turns it
    // off.
    g.cameraRenderTextureUI->setActive(true);
    g.backButtonFunctions();
    EXPECT_EQ(g.screenToGoAfterMenuAnim, c.target);
    EXPECT_EQ(g.gameNameTargetPos, c.titleTarget);
    EXPECT_EQ(g.whatToDoAfterMenuAnim, c.afterAnim);
    // Without a switch no previous screen is recorded, so the check applies only to rows that have
    // a target.
    if (c.target != Screen::None) {
      EXPECT_EQ(g.prevScreen, c.screen);
    }
    if (c.screen == Screen::Settings) {
      EXPECT_FALSE(g.cameraRenderTextureUI->activeSelf());
      // Of the Settings rows, the paused one keeps the mark, since it returns to Pause and the
      // name entry is still to come. The unpaused one coming from the name entry clears it.
      EXPECT_EQ(g.cameFromEnterNameToSettings, c.fromNameEntry && c.paused)
          << "the mark is spent only by the return to the name entry";
    }
  }
}

TEST(Navigation, TheBackKeyOnTheMainMenuAsksBeforeClosing) {
  MenuWorld w;
  w.loadMenu();
  w.game->backButtonFunctions();
  // The prompt's data are filled in by the call itself, before the box is on show, so no frames
  // are needed here.
  EXPECT_EQ(gameState(w.scene).messageBox.msgText, "ARE YOU SURE YOU WANT TO CLOSE THE GAME?");
  EXPECT_EQ(gameState(w.scene).messageBox.msgConfirmCallback2, "callbackCloseGame");
  EXPECT_EQ(gameState(w.scene).messageBox.msgBtnsText,
            (std::array<std::string, 2>{"CANCEL", "YES"}));
}

TEST(Navigation, TheBackKeyOnTheMessageBoxCancelsIt) {
  MenuWorld w;
  w.loadMenu();
  w.game->backButtonFunctions();
  ASSERT_TRUE(w.settle());
  ASSERT_EQ(gameState(w.scene).curScreen, Screen::MessageBox);
  // The second press answers the open prompt with its cancel button: the game returns to the main
  // menu and no quit is requested.
  w.game->backButtonFunctions();
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(gameState(w.scene).curScreen, Screen::MainMenu);
  EXPECT_FALSE(w.scene.app().quitRequested());
}

TEST(Navigation, TheBackKeyOnHelpReArmsTheTossOnlyBeforeIt) {
  for (const bool tossDone : {false, true}) {
    SCOPED_TRACE(tossDone);
    MenuWorld w;
    w.loadMenu();
    gameState(w.scene).curScreen = Screen::Help;
    w.game->tossDone = tossDone;
    w.game->backButtonFunctions();
    // Read straight after the call, with no frame between, because a delayed call stops being
    // pending once it has run. Leaving help before the toss schedules the toss again; afterwards
    // it must not.
    EXPECT_EQ(w.game->isInvoking("doToss"), !tossDone);
  }
}

TEST(Navigation, TheBackKeyOnTheSettingsSavesThemFirst) {
  MenuWorld w;
  w.loadMenu();
  gameState(w.scene).curScreen = Screen::Settings;
  w.game->bGamePaused = true;
  w.game->sensitivityValue = 1.5f;
  w.game->backButtonFunctions();
  // The default of 0 would come back if nothing had been written, so 1.5 proves that leaving the
  // screen stored the value.
  EXPECT_FLOAT_EQ(w.settings.getFloat("sensitivityValue", 0.0f), 1.5f);
}

TEST(Navigation, TheBackKeyOnTheNameScreenWaitsWhileANameIsBeingTyped) {
  MenuWorld w;
  w.loadMenu();
  w.game->switchScreen(Screen::EnterName);
  ASSERT_TRUE(w.settle());
  // Each field is tried alone, so both must be able to hold the key back. Unfocusing at the end of
  // the round matters: a field left focused would also block the final press, which has to lead
  // away.
  for (ui::InputField* field : w.game->enterNamePlayerTexts) {
    SCOPED_TRACE(field->gameObject().name());
    field->focus();
    ASSERT_TRUE(field->isFocused());
    w.game->backButtonFunctions();
    EXPECT_EQ(w.game->screenToGoAfterMenuAnim, Screen::None);
    field->unfocus();
  }
  w.game->backButtonFunctions();
  EXPECT_EQ(w.game->screenToGoAfterMenuAnim, Screen::ModeTypeSelect);
}

TEST(Navigation, TheBackKeyReleasedInAFrameGoesBack) {
  MenuWorld w;
  w.loadMenu();
  w.game->switchScreen(Screen::About);
  ASSERT_TRUE(w.settle());
  // Here the key arrives as input events instead of a direct call, so the route from the
  // platform's input to the controller is covered as well. Press and release fall in different
  // frames.
  w.frame(kFrame, {InputEvent{T::BackDown, 0, {}, 0.0f, ""}});
  w.frame(kFrame, {InputEvent{T::BackUp, 0, {}, 0.0f, ""}});
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(gameState(w.scene).curScreen, Screen::MainMenu);
}

// ---- Tapping through the menus -----------------------------------------------------------

TEST(Navigation, TappingFromTheMainMenuStartsAClassicTwoPlayerMatch) {
  MenuWorld w;
  // Stored before the first frame runs, so the game already finds it when it starts up.
  w.settings.setInt("userSelControlDone", 1);  // not the installation's first match
  w.loadMenu();
  const std::vector<std::pair<std::string, Screen>> steps = {
      {"Canvas/MainMenu/PlayBtn", Screen::ModeTypeSelect},
      {"Canvas/ModeTypeSelect/TwoPlayerBtn", Screen::EnterName},
      {"Canvas/EnterName/PlayBtn", Screen::InGame},
  };
  for (const auto& [path, screen] : steps) {
    SCOPED_TRACE(path);
    w.tap(path);
    // The next button lies on a panel that becomes active only at the swap, so each tap waits for
    // the switch before it to finish.
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(gameState(w.scene).curScreen, screen);
  }
  EXPECT_EQ(w.game->gameMode, mainScript::CLASSIC);
  EXPECT_EQ(w.game->modeType, mainScript::TWO_PLAYER);

  // The opening announcement names player 1; play opens when it has gone.
  const std::string announcement = w.game->playerNames[0] + " will break first.";
  // Two waits in a row: up to 3 seconds for the text to appear and up to 6 more for the banner to
  // go. Between them tossDone must still be false, which shows that the end of the announcement
  // opens play, not its start.
  EXPECT_TRUE(
      w.runUntil([&] { return gameState(w.scene).notification.notifText == announcement; }, 3.0));
  EXPECT_FALSE(w.game->tossDone);
  EXPECT_TRUE(w.runUntil([&] { return w.game->tossDone; }, 6.0));
  EXPECT_EQ(gameState(w.scene).currentTurn, PLAYER_1);
}

TEST(Navigation, TheModeButtonsSetTheModeAndOpenTheirScreen) {
  struct Case {
    std::string button;
    Screen screen;
    mainScript::GAME_MODE mode;
    mainScript::MODE_TYPE type;
  };
  const std::vector<Case> cases = {
      {"SinglePlayerBtn", Screen::EnterName, mainScript::CLASSIC, mainScript::SINGLE_PLAYER},
      {"TwoPlayerBtn", Screen::EnterName, mainScript::CLASSIC, mainScript::TWO_PLAYER},
      {"ChallengesBtn", Screen::SelectChallenge, mainScript::CHALLENGES, mainScript::SOLO},
      {"TimeTrialBtn", Screen::EnterNameSolo, mainScript::TIME_TRIAL, mainScript::SOLO},
      {"PracticeBtn", Screen::EnterNameSolo, mainScript::PRACTICE, mainScript::SOLO},
  };
  // A new world for each button keeps the mode and type chosen in one row from passing as the
  // result of the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    MenuWorld w;
    w.loadMenu();
    w.tap("Canvas/MainMenu/PlayBtn");
    ASSERT_TRUE(w.settle());
    w.tap("Canvas/ModeTypeSelect/" + c.button);
    ASSERT_TRUE(w.settle());
    EXPECT_EQ(gameState(w.scene).curScreen, c.screen);
    EXPECT_EQ(w.game->gameMode, c.mode);
    EXPECT_EQ(w.game->modeType, c.type);
    EXPECT_EQ(w.game->gameNameTargetPos, 1.0f) << "the title goes out";
  }
}

// Each control does what its screen promises.
TEST(Navigation, MenuControlsLeadWhereTheySay) {
  // An empty message means that no prompt may have been written; rows leading to the message box
  // give the exact text.
  struct Case {
    Screen screen;
    std::string control;
    Screen target;        // the screen asked for
    std::string message;  // or the prompt shown
  };
  const std::vector<Case> cases = {
      {Screen::MainMenu, "SettingsBtn", Screen::Settings, ""},
      {Screen::MainMenu, "RulesBtn", Screen::Rules, ""},
      {Screen::MainMenu, "StatsBtn", Screen::Stats, ""},
      {Screen::MainMenu, "AboutBtn", Screen::About, ""},
      {Screen::MainMenu, "QuitBtn", Screen::MessageBox, "ARE YOU SURE YOU WANT TO CLOSE THE GAME?"},
      {Screen::About, "BackBtn", Screen::MainMenu, ""},
      {Screen::Help, "BG", Screen::InGame, ""},  // any tap
      {Screen::Stats, "BG/ResetStatsBtn", Screen::MessageBox,
       "Are you sure you want to reset the Stats?"},
      {Screen::Settings, "BG/Group0/ResetGameBtn", Screen::MessageBox,
       "ALL YOUR PROGRESS AND SETTINGS WILL BE RESET. ARE YOU SURE YOU WANT TO DO THIS?\n"
       "(REQUIRES RESTART)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(screenName(c.screen) + ("/" + c.control));
    MenuWorld w;
    w.loadMenu();
    // Loading already ends on the main menu, so only the other screens need a switch before their
    // control can be tapped.
    if (c.screen != Screen::MainMenu) {
      w.game->switchScreen(c.screen);
      ASSERT_TRUE(w.settle());
    }
    // Cleared just before the tap, so that any text found afterwards was written by that tap and
    // an empty one really means no prompt.
    gameState(w.scene).messageBox.msgText.clear();
    w.tap(scene::paths::canvas::screen(screenName(c.screen)) + "/" + c.control);
    // There is no settle() after the tap, because the swap would reset the requested screen to
    // None.
    EXPECT_EQ(w.game->screenToGoAfterMenuAnim, c.target);
    EXPECT_EQ(gameState(w.scene).messageBox.msgText, c.message);
  }
}

TEST(Navigation, TheStatisticsAndPauseScreensShowWhatTheControllerHolds) {
  MenuWorld w;
  w.loadMenu();
  gameState(w.scene).totalGamesPlayed = 12;
  gameState(w.scene).ttBestScore = 345;
  gameState(w.scene).pauseStatsText = "Player:  Kali";
  w.game->switchScreen(Screen::Stats);
  ASSERT_TRUE(w.settle());
  const std::string stats = w.scene.find("Canvas/Stats/BG/Text")->getComponent<ui::Text>()->text;
  // Only the numbers are searched for, so the wording around them may change. 12 and 345 share no
  // digits, so one cannot be found inside the other.
  EXPECT_NE(stats.find("12"), std::string::npos) << stats;
  EXPECT_NE(stats.find("345"), std::string::npos) << stats;
  w.game->switchScreen(Screen::Pause);
  ASSERT_TRUE(w.settle());
  EXPECT_EQ(w.scene.find("Canvas/Pause/BG/StatsText")->getComponent<ui::Text>()->text,
            "Player:  Kali");
}

// ---- uiAnimator --------------------------------------------------------------------------

namespace {

// The members are initialised in the order declared, and each one uses the one before it: the
// element needs the canvas object and the rect needs the element. Reordering them would use a
// reference before it is bound.
struct AnimatorWorld : HeadlessWorld {
  GameObject& canvas = scene.createObject("Canvas");
  GameObject& element = ui::createElement(canvas, "Element");
  ui::RectTransform& rect = *ui::RectTransform::of(element);

  AnimatorWorld() { canvas.addComponent<ui::Canvas>(); }
  // Sets the resting place before the first frame runs, because the start step may already move
  // the element away from it. Tests set the animation flags on the returned component, also ahead
  // of that frame.
  uiAnimator& animator(Vec2 home) {
    rect.anchoredPosition = home;
    return element.addComponent<uiAnimator>();
  }
  // One frame with the shared value at v while a switch is moving.
  void at(float v, bool moving = true) {
    // Writes the two values the controller would otherwise supply, then runs one frame for the
    // animator to read them. With moving false, only the start step has an effect.
    gameState(scene).btnAnimValue = v;
    gameState(scene).bAnimateGui = moving;
    frame();
  }
};

}  // namespace

TEST(UiAnimator, PositionsFollowTheValuePastTheAnchor) {
  struct Case {
    bool x, y;
    float v;
    Vec2 expected;
  };
  // The expected places follow home * (1 - 1.1 * v) on each animated axis. For x with home 200, v
  // = 0.5 gives 90 and v = 1 gives -20, a tenth of the distance past the anchor. For y with home
  // 50, v = 0.5 gives 22.5 and v = 1 gives -5. An axis that is not animated keeps its home.
  const std::vector<Case> cases = {
      {true, false, 0.5f, {90.0f, 50.0f}},  {true, false, 1.0f, {-20.0f, 50.0f}},
      {true, false, 0.0f, {200.0f, 50.0f}}, {false, true, 0.5f, {200.0f, 22.5f}},
      {true, true, 1.0f, {-20.0f, -5.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << c.y << " at " << c.v);
    AnimatorWorld w;
    uiAnimator& a = w.animator({200.0f, 50.0f});
    a.animX = c.x;
    a.animY = c.y;
    w.at(1.0f, false);  // the start step places it at the anchor
    EXPECT_FLOAT_EQ(w.rect.anchoredPosition.x, c.x ? 0.0f : 200.0f);
    EXPECT_FLOAT_EQ(w.rect.anchoredPosition.y, c.y ? 0.0f : 50.0f);
    w.at(c.v);
    EXPECT_NEAR(w.rect.anchoredPosition.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(w.rect.anchoredPosition.y, c.expected.y, 1e-4f);
  }
}

TEST(UiAnimator, AlphaAndScaleFollowOneMinusTheValue) {
  AnimatorWorld w;
  // The alpha goes to this group, so it is added before the first frame. Alpha and scale are 1
  // minus the value: 1 hides the element, 0.25 gives 0.75. They do not run past the end as
  // positions do.
  w.element.addComponent<ui::FadeGroup>();
  uiAnimator& a = w.animator({200.0f, 50.0f});
  a.animAlpha = true;
  a.animScaleX = true;
  w.at(1.0f, false);
  auto* group = w.element.getComponent<ui::FadeGroup>();
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  EXPECT_FLOAT_EQ(w.element.transform().localScale().x, 0.0f);
  w.at(0.25f);
  EXPECT_FLOAT_EQ(group->alpha, 0.75f);
  EXPECT_FLOAT_EQ(w.element.transform().localScale().x, 0.75f);
  EXPECT_FLOAT_EQ(w.element.transform().localScale().y, 1.0f) << "y not animated";
  EXPECT_EQ(w.rect.anchoredPosition, Vec2(200.0f, 50.0f)) << "position untouched";
}

TEST(UiAnimator, NothingMovesWhileNoSwitchIsRunning) {
  AnimatorWorld w;
  uiAnimator& a = w.animator({200.0f, 0.0f});
  // The title takes its position from gameNamePos instead of btnAnimValue and moves along x
  // without animX being set.
  a.isGameName = true;
  gameState(w.scene).gameNamePos = 0.0f;
  w.at(0.0f, false);
  EXPECT_FLOAT_EQ(w.rect.anchoredPosition.x, 200.0f);
  gameState(w.scene).gameNamePos = 1.0f;
  w.at(0.0f, false);
  EXPECT_FLOAT_EQ(w.rect.anchoredPosition.x, 200.0f) << "the title waits for a switch";
  w.at(0.0f, true);
  // btnAnimValue is 0 here, which would leave the element at 200. The -20 can only come from
  // gameNamePos at 1: 200 * (1 - 1.1). The running switch merely lets the position be updated.
  EXPECT_NEAR(w.rect.anchoredPosition.x, -20.0f, 1e-4f) << "it follows its own value";
}
