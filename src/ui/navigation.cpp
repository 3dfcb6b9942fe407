/*
 * Moves the interface between screens and maps the back key to an action for each screen.
 * switchScreen only records a target; updateMenuSystem, run per frame, moves the old screen out,
 * swaps the panels and moves the new one in. btnAnimValue drives this: 0 is in place and 1 is
 * fully hidden. Until the swap curScreen stays the old screen, and an action may be queued to run
 * at that point. setupMenuSystem must fill screensObjArray before the first swap, and
 * findUIObjectsAndComponents collects the widgets used by the other mainScript methods.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "game/mainScript.h"
#include "scene/sceneNames.h"
#include "ui/notificationScript.h"

using engine::GameObject;
namespace ui = engine::ui;

namespace {

constexpr float kAnimSmoothTime = 0.15f;
constexpr double kMenuStartDelay = 0.5;  // the scene settles before the first screen moves in

// The player is typing a name on the two-player name screen.
bool nameFieldHasFocus(const engine::Scene& scene) {
  const ui::Canvas* canvas = ui::findCanvas(scene);
  const ui::Selectable* focused = canvas ? canvas->events().focused() : nullptr;
  // No canvas or no focused element counts as not typing.
  if (!focused) return false;
  const std::string& name = focused->gameObject().name();
  return name == "NamePlayer1" || name == "NamePlayer2";
}

// The settings are saved whichever way the screen is left.
void leaveSettings(mainScript& game, const std::function<void()>& toMainMenu) {
  game.saveSettings();
  // A paused match comes first, so leaving the settings returns to it and not to the menus.
  if (game.bGamePaused) {
    game.switchScreen(Screen::Pause);
  } else if (game.cameFromEnterNameToSettings) {
    game.switchScreen(Screen::EnterName);
    // Cleared once used, so that the next visit from elsewhere leads back to the main menu.
    game.cameFromEnterNameToSettings = false;
  } else {
    toMainMenu();
  }
  game.cameraRenderTextureUI->setActive(false);
}

// What the interface shows before the first match.
void showFirstInterfaceState(mainScript& game) {
  for (GameObject* hidden :
       {game.notificationObj, game.okBtnObj, game.powerValDisplayObj, game.bottomBlinkingTextObj,
        game.guiBallDisplayObj, &game.guiScoreDisplayText->gameObject(),
        &game.guiRightSideText->gameObject()})
    hidden->setActive(false);
  // Copies the names into the fields, so the entry screens open with the current values.
  for (size_t p = 0; p < 2; ++p) game.enterNamePlayerTexts[p]->setText(game.playerNames[p]);
  // No sibling order in the scene graph: the marker draws over its button, so it is a thin bar.
  GameObject& level =
      engine::require(game.scene(), scene::paths::canvas::skillLevel(game.aiDifficulty));
  game.aiLevelSelectedObjTrans->setParent(&level.transform(), false);
  game.enterSoloNamePlayerText->setText(game.playerNames[0]);
}

}  // namespace

void mainScript::setupMenuSystem() {
  // Both start at the main menu, the one panel left active below, so the way back is valid before
  // any switch has happened.
  gameState(scene()).curScreen = prevScreen = Screen::MainMenu;
  for (const Screen screen : allScreens()) {
    GameObject& panel = engine::require(scene(), scene::paths::canvas::screen(screenName(screen)));
    // Stored under the screen's own value, which is how updateMenuSystem finds the panels to
    // switch.
    screensObjArray[size_t(screen)] = &panel;
    if (screen != Screen::MainMenu) panel.setActive(false);
  }
}

void mainScript::updateMenuSystem() {
  GameState& state = gameState(scene());
  const engine::GameTime& time = scene().time();
  // Unscaled time keeps the menus moving while a paused match holds the time scale at 0.
  state.dtTimeAtCurrentFrame = float(time.unscaledTime());
  // A new scene restarts the real clock; its first delta must not run backwards.
  state.deltaTimeCustom = std::max(0.0f, state.dtTimeAtCurrentFrame - state.dtTimeAtLastFrame);
  // Updated before the early return below, so the first animated frame sees one frame's delta and
  // not the whole start delay.
  state.dtTimeAtLastFrame = state.dtTimeAtCurrentFrame;
  if (time.timeSinceLevelLoad() < kMenuStartDelay) return;
  // The title's position is left alone during play.
  if (state.curScreen != Screen::InGame)
    state.gameNamePos = engine::smoothDamp(state.gameNamePos, gameNameTargetPos, gameNameVel,
                                           kAnimSmoothTime, state.deltaTimeCustom);
  // Moving out counts as finished within 0.05 of the target, so 0.96 is enough; moving in has to
  // come within 0.003 of 0. The wider margin cuts off the slow end of the damping before the swap.
  btnAnimCompleteCheckVal = btnAnimTarget == 1.0f ? 0.05f : 0.003f;
  if (std::abs(state.btnAnimValue - btnAnimTarget) >= btnAnimCompleteCheckVal) {
    state.bAnimateGui = true;
    scene().requestFullRate();
    state.btnAnimValue = engine::smoothDamp(state.btnAnimValue, btnAnimTarget, btnAnimVel,
                                            kAnimSmoothTime, state.deltaTimeCustom);
    return;
  }
  // Exact equality is the resting state. The assignment below creates it, so the completion steps
  // run once for each movement.
  if (state.btnAnimValue == btnAnimTarget) return;
  state.bAnimateGui = false;
  state.btnAnimValue = btnAnimTarget;
  // Queued in the same step as the swap, when the old screen is out of sight.
  if (!whatToDoAfterMenuAnim.empty()) invoke(whatToDoAfterMenuAnim, 0.0f);
  if (screenToGoAfterMenuAnim != Screen::None) {
    screensObjArray.at(size_t(state.curScreen))->setActive(false);
    // The value is now 1 and the target 0, so the next frames move the new panel in. When that
    // movement ends nothing is pending, and it simply comes to rest at 0.
    btnAnimTarget = 0.0f;
    state.curScreen = screenToGoAfterMenuAnim;
    screensObjArray.at(size_t(state.curScreen))->setActive(true);
  }
  // Cleared so that the end of the inward movement does not repeat the action or the swap.
  whatToDoAfterMenuAnim.clear();
  screenToGoAfterMenuAnim = Screen::None;
}

void mainScript::switchScreen(Screen targetScreen) {
  GameState& state = gameState(scene());
  // An operation waiting for the old screen to go belongs to the switch this one replaces: run
  // anyway, it would unpause a match the new screen shows as paused, or the other way round.
  if (screenToGoAfterMenuAnim != Screen::None) whatToDoAfterMenuAnim.clear();
  // A fully hidden interface starts its out-movement from the beginning.
  if (state.btnAnimValue == 1.0f) state.btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  screenToGoAfterMenuAnim = targetScreen;
  // curScreen changes only at the swap, so a second request made before it still records the
  // screen on show as the way back.
  prevScreen = state.curScreen;
}

void mainScript::switchToPrevScreen() {
  // Copied first because switchScreen overwrites prevScreen. For a message box opened over Stats,
  // the target and prevScreen both end as Stats; without the last line prevScreen would be
  // MessageBox.
  const Screen back = prevScreen;
  switchScreen(back);
  prevScreen = back;
}

// When a screen change is wanted as well, call this after switchScreen, which drops a queued
// action if it replaces a pending switch. Called alone, it leaves the interface hidden at 1 until
// a later switch brings a screen in.
void mainScript::doThisAfterAnim(const std::string& action) {
  GameState& state = gameState(scene());
  if (state.btnAnimValue == 1.0f) state.btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  whatToDoAfterMenuAnim = action;
}

// Sets only the target; updateMenuSystem eases the title towards it. The main menu uses 0.
void mainScript::gameNameIn() { gameNameTargetPos = 0.0f; }
void mainScript::gameNameOut() { gameNameTargetPos = 1.0f; }

// The table is built on each call, so the captured name-entry screen matches the current mode.
// bGamePaused is read when the chosen action runs.
void mainScript::backButtonFunctions() {
  const bool solo = modeType == SOLO;
  const Screen nameEntry = solo ? Screen::EnterNameSolo : Screen::EnterName;
  const auto toMainMenu = [this] {
    switchScreen(Screen::MainMenu);
    gameNameTargetPos = 0.0f;
  };
  const auto pausedOr = [this](Screen otherwise) {
    switchScreen(bGamePaused ? Screen::Pause : otherwise);
  };
  const std::map<Screen, std::function<void()>> actions{
      {Screen::MainMenu,
       [this] {
         messageBoxCancelYes("ARE YOU SURE YOU WANT TO CLOSE THE GAME?", "", "callbackCloseGame",
                             {"CANCEL", "YES"});
       }},
      {Screen::ModeTypeSelect, [this] { switchScreen(Screen::MainMenu); }},
      {Screen::EnterName,
       [this] {
         // While a name is being typed the press is ignored, so the screen does not change under
         // the player.
         if (nameFieldHasFocus(scene())) return;
         switchScreen(Screen::ModeTypeSelect);
         gameNameTargetPos = 0.0f;
       }},
      {Screen::EnterNameSolo, toMainMenu},
      {Screen::SelectChallenge, toMainMenu},
      {Screen::SelectAvatar, [this, nameEntry] { switchScreen(nameEntry); }},
      {Screen::SelectStriker, [pausedOr, nameEntry] { pausedOr(nameEntry); }},
      {Screen::SelectCue, [pausedOr, nameEntry] { pausedOr(nameEntry); }},
      {Screen::About, [this] { switchScreen(Screen::MainMenu); }},
      {Screen::Stats, toMainMenu},
      {Screen::Settings, [this, toMainMenu] { leaveSettings(*this, toMainMenu); }},
      {Screen::Rules,
       [this, toMainMenu] {
         if (bGamePaused)
           switchScreen(Screen::Pause);
         else
           toMainMenu();
       }},
      {Screen::Help,
       [this, pausedOr] {
         // Help opened from the settings goes back there, and the flag is used up so the next
         // visit takes the match route.
         if (helpOpenedFromSettings) {
           helpOpenedFromSettings = false;
           goToSettings();
           return;
         }
         if (!tossDone) {
           // A toss already scheduled is dropped first, so pressing back repeatedly restarts the
           // one-second wait and does not queue two tosses.
           cancelInvoke("doToss");
           invoke("doToss", 1.0f);
         }
         pausedOr(Screen::InGame);
       }},
      {Screen::InGame, [this] { pauseGameFunction(); }},
      {Screen::Pause,
       [this] {
         // The order matters: the switch is requested first and the toggle then attached to it.
         // The match stays paused until the pause screen has moved out.
         switchScreen(Screen::InGame);
         doThisAfterAnim("pauseUnpauseGame");
       }},
      {Screen::GameOver, [this] { quitToMainMenu(); }},
      {Screen::GameOverSolo, [this] { quitToMainMenu(); }},
      {Screen::MessageBox, [this] { messageBoxOnCancel(); }},
  };
  // A screen without an entry leaves the key without effect.
  if (const auto it = actions.find(gameState(scene()).curScreen); it != actions.end()) it->second();
}

// Meant to run once, after the Canvas is built: the level grid is cloned here, and some markers
// are looked up under the parents they have at the start.
void mainScript::findUIObjectsAndComponents() {
  const engine::Scene& s = scene();
  const std::string inGame = scene::paths::canvas::kInGame;
  notificationObj = &engine::require(s, scene::paths::canvas::kNotification);
  // attachMessageComponents adds this component, so it has to run earlier for the banner to be
  // found.
  notifScriptComp = notificationObj->getComponent<notificationScript>();
  okBtnObj = &engine::require(s, inGame + "OkBtn/Btn");
  okBtnParentRectTrans = &engine::require<ui::RectTransform>(s, inGame + "OkBtn");
  leftSideBtnsParentRectTrans =
      &engine::require<ui::RectTransform>(s, inGame + "LeftSideBtnsParent");
  powerValDisplayObj = &engine::require(s, inGame + "PowerValDisplay");
  powerValDisplayText = &engine::require<ui::Text>(s, inGame + "PowerValDisplay/Text");
  powerMetersParentRectTrans = &engine::require<ui::RectTransform>(s, inGame + "PowerMeters");
  const std::string setPower = scene::paths::canvas::kSetPower;
  powerMeterSetPowerObj = &engine::require(s, setPower);
  // kSetPower names the element itself and needs the slash here, while kInGame is used directly as
  // a prefix.
  setPowerSliderObj = &engine::require(s, setPower + "/Slider");
  setPowerFillImgComp = &engine::require<ui::Image>(s, setPower + "/Slider/Fill");
  bottomBlinkingTextObj = &engine::require(s, scene::paths::canvas::kBottomBlinkingText);
  bottomBlinkingTextText = bottomBlinkingTextObj->getComponent<ui::Text>();
  guiBallDisplayObj = &engine::require(s, inGame + "GuiBallDisplay/Image");
  guiBallDisplayImg = guiBallDisplayObj->getComponent<ui::Image>();
  guiScoreDisplayText = &engine::require<ui::Text>(s, inGame + "GuiScoreDisplay");
  guiScoreMultiplierText = &engine::require<ui::Text>(s, inGame + "GuiScoreDisplay/MultiplierText");
  guiRightSideText = &engine::require<ui::Text>(s, inGame + "RightSideText");
  guiRightSideTitleText = &engine::require<ui::Text>(s, inGame + "RightSideText/Title");
  for (size_t i = 0; i < ttBallsDisplayImgs.size(); ++i)
    ttBallsDisplayImgs[i] =
        &engine::require<ui::Image>(s, inGame + "BTBBallsDisplay/" + std::to_string(i));

  const std::string settings = scene::paths::canvas::kSettingsGroup;
  settingsGuideImg = &engine::require<ui::Image>(s, settings + "GuideBtn/Image");
  settingsGuideText = &engine::require<ui::Text>(s, settings + "GuideBtn/Text");
  settingsSensitivitySlider = &engine::require<ui::Slider>(s, settings + "SensitivitySlider");
  settingsPowderAmountSlider = &engine::require<ui::Slider>(s, settings + "PowderAmountSlider");

  const std::string rules = scene::paths::canvas::kRules;
  rulesSelectedTabArrowTrans =
      &engine::require(s, rules + "TabGroup/TabBtn0/SelectedArrow").transform();
  for (size_t i = 0; i < rulesGroupaArray.size(); ++i) {
    rulesGroupaArray[i] = &engine::require(s, rules + "Group" + std::to_string(i));
    rulesTabBtnsTransArray[i] =
        &engine::require(s, rules + "TabGroup/TabBtn" + std::to_string(i)).transform();
  }

  const std::string enterName = scene::paths::canvas::kEnterName;
  for (size_t p = 0; p < 2; ++p) {
    // The elements are numbered from 1, so index 0 finds NamePlayer1. The game-over elements
    // further down are numbered from 0.
    const std::string player = std::to_string(p + 1);
    enterNamePlayerTexts[p] =
        &engine::require<ui::InputField>(s, enterName + "NamePlayer" + player);
    enterNameAvatars[p] = &engine::require<ui::Image>(s, enterName + "AvatarPlayer" + player);
  }
  enterNameBottomGroupParent = &engine::require(s, enterName + "BG");
  const std::string skillGroup = scene::paths::canvas::kSkillLevels;
  // Found under the first level's button, which holds only until showFirstInterfaceState moves the
  // marker to the chosen level.
  aiLevelSelectedObjTrans = &engine::require(s, skillGroup + "/Ai0/AiSelected").transform();
  indivisualControlBtnObj = &engine::require(s, enterName + "BG/Group/ChooseControlBtn");
  indivisualControlBtnObj->setActive(false);
  enterNameSkillGroup = &engine::require(s, skillGroup);
  const std::string solo = scene::paths::canvas::kEnterNameSolo;
  enterSoloNameAvatarImg = &engine::require<ui::Image>(s, solo + "BG/Group/AvatarPlayer1");
  enterSoloNamePlayerText = &engine::require<ui::InputField>(s, solo + "BG/Group/NamePlayer1");
  enterSoloNameTitle = &engine::require<ui::Text>(s, solo + "Title");
  // Clones the first level button for the remaining levels, so a second run would add another set.
  challengeLevSelectInit();

  selectAvatarTitleText = &engine::require<ui::Text>(s, scene::paths::canvas::kSelectAvatarTitle);
  const std::string strikers = scene::paths::canvas::kSelectStrikers;
  // The marker starts under design 0; the striker screen later moves it to the selected design.
  selectStrikerSelectedObjTrans = &engine::require(s, strikers + "0/Selected").transform();
  for (size_t d = 0; d < selectStrikerBtnObjsTrans.size(); ++d) {
    selectStrikerBtnObjsTrans[d] = &engine::require(s, strikers + std::to_string(d)).transform();
    selectStrikerMeshTrans[d] =
        &engine::require(s, strikers + std::to_string(d) + "/mesh").transform();
  }

  const std::string gameOver = scene::paths::canvas::kGameOver;
  for (size_t p = 0; p < 2; ++p) {
    gmOverAvatarObjs[p] = &engine::require(s, gameOver + std::to_string(p));
    gmOverNameTexts[p] = &engine::require<ui::Text>(s, gameOver + std::to_string(p) + "/Text");
  }
  gmOverWinnerParentTrans = &engine::require(s, gameOver + "WinnerParent").transform();
  gmOverRackText = &engine::require<ui::Text>(s, gameOver + "VsText/RackText");
  const std::string soloOver = scene::paths::canvas::kGameOverSolo;
  gmOverSoloScoreText = &engine::require<ui::Text>(s, soloOver + "Bg/Group/ScoreText");
  gmOverSoloScoreBestText = &engine::require<ui::Text>(s, soloOver + "Bg/Group/ScoreBestText");
  gmOverSoloScoreParticleObj = &engine::require(s, soloOver + "Bg/Group/ScoreText/ParticleStar");
  gmOverSoloPlayAgainBtn = &engine::require(s, soloOver + "PlayAgainBtn");
  gmOverSoloNextLevelBtn = &engine::require(s, soloOver + "NextLevelBtn");

  // Comes last because it uses the pointers gathered above.
  showFirstInterfaceState(*this);
}
