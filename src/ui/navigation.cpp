#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "game/mainScript.h"
#include "ui/notificationScript.h"

using engine::GameObject;
namespace ui = engine::ui;

namespace {

constexpr float kAnimSmoothTime = 0.15f;
constexpr double kMenuStartDelay = 0.5;  // the scene settles before the first screen moves in
const char* const kNoScreen = "null";

GameObject& uiObject(const engine::Scene& scene, const std::string& path) {
  GameObject* object = scene.find(path);
  // The interface is authored with every path; a missing one is a fault of the build.
  if (!object) {
    std::fprintf(stderr, "carrom: the interface has no element at %s\n", path.c_str());
    std::abort();
  }
  return *object;
}

template <class T>
T* uiComponent(const engine::Scene& scene, const std::string& path) {
  return uiObject(scene, path).getComponent<T>();
}

engine::Transform* uiTransform(const engine::Scene& scene, const std::string& path) {
  return &uiObject(scene, path).transform();
}

// The player is typing a name on the two-player name screen.
bool nameFieldHasFocus(const engine::Scene& scene) {
  const ui::Canvas* canvas = ui::findCanvas(scene);
  const ui::Selectable* focused = canvas ? canvas->events().focused() : nullptr;
  if (!focused) return false;
  const std::string& name = focused->gameObject().name();
  return name == "NamePlayer1" || name == "NamePlayer2";
}

// The settings are saved whichever way the screen is left.
void leaveSettings(mainScript& game, const std::function<void()>& toMainMenu) {
  game.saveSettings();
  if (game.bGamePaused) {
    game.switchScreen("Pause");
  } else if (game.cameFromEnterNameToSettings) {
    game.switchScreen("EnterName");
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
  for (size_t p = 0; p < 2; ++p) game.enterNamePlayerTexts[p]->setText(game.playerNames[p]);
  // No sibling order in the scene graph: the marker draws over its button, so it is a thin bar.
  GameObject& level = uiObject(game.scene(), "Canvas/EnterName/BG/Group/ForSinglePlayer/Ai" +
                                                 std::to_string(game.aiDifficulty));
  game.aiLevelSelectedObjTrans->setParent(&level.transform(), false);
  game.enterSoloNamePlayerText->setText(game.playerNames[0]);
}

}  // namespace

void mainScript::setupMenuSystem() {
  gameState(scene()).curScreen = prevScreen = "MainMenu";
  for (int i = 0; i < SCREEN_COUNT; ++i) {
    const std::string name = screensNameStringsArray[size_t(i)];
    screensNameArray[name] = i;
    screensObjArray[size_t(i)] = &uiObject(scene(), "Canvas/" + name);
    if (i != 0) screensObjArray[size_t(i)]->setActive(false);
  }
}

void mainScript::updateMenuSystem() {
  GameState& state = gameState(scene());
  const engine::GameTime& time = scene().time();
  state.dtTimeAtCurrentFrame = float(time.unscaledTime());
  // A new scene restarts the real clock; its first delta must not run backwards.
  state.deltaTimeCustom = std::max(0.0f, state.dtTimeAtCurrentFrame - state.dtTimeAtLastFrame);
  state.dtTimeAtLastFrame = state.dtTimeAtCurrentFrame;
  if (time.timeSinceLevelLoad() < kMenuStartDelay) return;
  if (state.curScreen != "InGame")
    state.gameNamePos = engine::smoothDamp(state.gameNamePos, gameNameTargetPos, gameNameVel,
                                           kAnimSmoothTime, state.deltaTimeCustom);
  btnAnimCompleteCheckVal = btnAnimTarget == 1.0f ? 0.05f : 0.003f;
  if (std::abs(state.btnAnimValue - btnAnimTarget) >= btnAnimCompleteCheckVal) {
    state.bAnimateGui = true;
    scene().requestFullRate();
    state.btnAnimValue = engine::smoothDamp(state.btnAnimValue, btnAnimTarget, btnAnimVel,
                                            kAnimSmoothTime, state.deltaTimeCustom);
    return;
  }
  if (state.btnAnimValue == btnAnimTarget) return;
  state.bAnimateGui = false;
  state.btnAnimValue = btnAnimTarget;
  if (!whatToDoAfterMenuAnim.empty()) invoke(whatToDoAfterMenuAnim, 0.0f);
  if (screenToGoAfterMenuAnim != kNoScreen) {
    screensObjArray[size_t(screensNameArray.at(state.curScreen))]->setActive(false);
    btnAnimTarget = 0.0f;
    state.curScreen = screenToGoAfterMenuAnim;
    screensObjArray[size_t(screensNameArray.at(state.curScreen))]->setActive(true);
  }
  whatToDoAfterMenuAnim.clear();
  screenToGoAfterMenuAnim = kNoScreen;
}

void mainScript::switchScreen(const std::string& targetScreen) {
  GameState& state = gameState(scene());
  // An operation waiting for the old screen to go belongs to the switch this one replaces: run
  // anyway, it would unpause a match the new screen shows as paused, or the other way round.
  if (screenToGoAfterMenuAnim != kNoScreen) whatToDoAfterMenuAnim.clear();
  // A fully hidden interface starts its out-movement from the beginning.
  if (state.btnAnimValue == 1.0f) state.btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  screenToGoAfterMenuAnim = targetScreen;
  prevScreen = state.curScreen;
}

void mainScript::switchToPrevScreen() {
  const std::string back = prevScreen;
  switchScreen(back);
  prevScreen = back;
}

void mainScript::doThisAfterAnim(const std::string& action) {
  GameState& state = gameState(scene());
  if (state.btnAnimValue == 1.0f) state.btnAnimValue = 0.0f;
  btnAnimTarget = 1.0f;
  whatToDoAfterMenuAnim = action;
}

void mainScript::gameNameIn() { gameNameTargetPos = 0.0f; }
void mainScript::gameNameOut() { gameNameTargetPos = 1.0f; }

void mainScript::backButtonFunctions() {
  const bool solo = modeType == SOLO;
  const std::string nameEntry = solo ? "EnterNameSolo" : "EnterName";
  const auto toMainMenu = [this] {
    switchScreen("MainMenu");
    gameNameTargetPos = 0.0f;
  };
  const auto pausedOr = [this](const std::string& otherwise) {
    switchScreen(bGamePaused ? "Pause" : otherwise);
  };
  const std::map<std::string, std::function<void()>> actions{
      {"MainMenu",
       [this] {
         messageBoxCancelYes("ARE YOU SURE YOU WANT TO CLOSE THE GAME?", "", "callbackCloseGame",
                             {"CANCEL", "YES"});
       }},
      {"ModeTypeSelect", [this] { switchScreen("MainMenu"); }},
      {"EnterName",
       [this] {
         if (nameFieldHasFocus(scene())) return;
         switchScreen("ModeTypeSelect");
         gameNameTargetPos = 0.0f;
       }},
      {"EnterNameSolo", toMainMenu},
      {"SelectChallenge", toMainMenu},
      {"SelectAvatar", [this, nameEntry] { switchScreen(nameEntry); }},
      {"SelectStriker", [pausedOr, nameEntry] { pausedOr(nameEntry); }},
      {"SelectCue", [pausedOr, nameEntry] { pausedOr(nameEntry); }},
      {"About", [this] { switchScreen("MainMenu"); }},
      {"Stats", toMainMenu},
      {"Settings", [this, toMainMenu] { leaveSettings(*this, toMainMenu); }},
      {"Rules",
       [this, toMainMenu] {
         if (bGamePaused)
           switchScreen("Pause");
         else
           toMainMenu();
       }},
      {"Help",
       [this, pausedOr] {
         if (helpOpenedFromSettings) {
           helpOpenedFromSettings = false;
           goToSettings();
           return;
         }
         if (!tossDone) {
           cancelInvoke("doToss");
           invoke("doToss", 1.0f);
         }
         pausedOr("InGame");
       }},
      {"InGame", [this] { pauseGameFunction(); }},
      {"Pause",
       [this] {
         switchScreen("InGame");
         doThisAfterAnim("pauseUnpauseGame");
       }},
      {"GameOver", [this] { quitToMainMenu(); }},
      {"GameOverSolo", [this] { quitToMainMenu(); }},
      {"MessageBox", [this] { messageBoxOnCancel(); }},
  };
  if (const auto it = actions.find(gameState(scene()).curScreen); it != actions.end()) it->second();
}

void mainScript::findUIObjectsAndComponents() {
  const engine::Scene& s = scene();
  const std::string inGame = "Canvas/InGame/";
  notificationObj = &uiObject(s, inGame + "NotificationParent/Notification");
  notifScriptComp = notificationObj->getComponent<notificationScript>();
  okBtnObj = &uiObject(s, inGame + "OkBtn/Btn");
  okBtnParentRectTrans = uiComponent<ui::RectTransform>(s, inGame + "OkBtn");
  leftSideBtnsParentRectTrans = uiComponent<ui::RectTransform>(s, inGame + "LeftSideBtnsParent");
  powerValDisplayObj = &uiObject(s, inGame + "PowerValDisplay");
  powerValDisplayText = uiComponent<ui::Text>(s, inGame + "PowerValDisplay/Text");
  powerMetersParentRectTrans = uiComponent<ui::RectTransform>(s, inGame + "PowerMeters");
  const std::string setPower = inGame + "PowerMeters/Parent/SetPower";
  powerMeterSetPowerObj = &uiObject(s, setPower);
  setPowerSliderObj = &uiObject(s, setPower + "/Slider");
  setPowerFillImgComp = uiComponent<ui::Image>(s, setPower + "/Slider/Fill");
  bottomBlinkingTextObj = &uiObject(s, inGame + "BottomBlinkingText");
  bottomBlinkingTextText = bottomBlinkingTextObj->getComponent<ui::Text>();
  guiBallDisplayObj = &uiObject(s, inGame + "GuiBallDisplay/Image");
  guiBallDisplayImg = guiBallDisplayObj->getComponent<ui::Image>();
  guiScoreDisplayText = uiComponent<ui::Text>(s, inGame + "GuiScoreDisplay");
  guiScoreMultiplierText = uiComponent<ui::Text>(s, inGame + "GuiScoreDisplay/MultiplierText");
  guiRightSideText = uiComponent<ui::Text>(s, inGame + "RightSideText");
  guiRightSideTitleText = uiComponent<ui::Text>(s, inGame + "RightSideText/Title");
  for (size_t i = 0; i < ttBallsDisplayImgs.size(); ++i)
    ttBallsDisplayImgs[i] =
        uiComponent<ui::Image>(s, inGame + "BTBBallsDisplay/" + std::to_string(i));

  const std::string settings = "Canvas/Settings/BG/Group0/";
  settingsGuideImg = uiComponent<ui::Image>(s, settings + "GuideBtn/Image");
  settingsGuideText = uiComponent<ui::Text>(s, settings + "GuideBtn/Text");
  settingsSensitivitySlider = uiComponent<ui::Slider>(s, settings + "SensitivitySlider");
  settingsPowderAmountSlider = uiComponent<ui::Slider>(s, settings + "PowderAmountSlider");

  const std::string rules = "Canvas/Rules/BG/";
  rulesSelectedTabArrowTrans = uiTransform(s, rules + "TabGroup/TabBtn0/SelectedArrow");
  for (size_t i = 0; i < rulesGroupaArray.size(); ++i) {
    rulesGroupaArray[i] = &uiObject(s, rules + "Group" + std::to_string(i));
    rulesTabBtnsTransArray[i] = uiTransform(s, rules + "TabGroup/TabBtn" + std::to_string(i));
  }

  const std::string enterName = "Canvas/EnterName/";
  for (size_t p = 0; p < 2; ++p) {
    const std::string player = std::to_string(p + 1);
    enterNamePlayerTexts[p] = uiComponent<ui::InputField>(s, enterName + "NamePlayer" + player);
    enterNameAvatars[p] = uiComponent<ui::Image>(s, enterName + "AvatarPlayer" + player);
  }
  enterNameBottomGroupParent = &uiObject(s, enterName + "BG");
  const std::string skillGroup = enterName + "BG/Group/ForSinglePlayer";
  aiLevelSelectedObjTrans = uiTransform(s, skillGroup + "/Ai0/AiSelected");
  indivisualControlBtnObj = &uiObject(s, enterName + "BG/Group/ChooseControlBtn");
  indivisualControlBtnObj->setActive(false);
  enterNameSkillGroup = &uiObject(s, skillGroup);
  const std::string solo = "Canvas/EnterNameSolo/";
  enterSoloNameAvatarImg = uiComponent<ui::Image>(s, solo + "BG/Group/AvatarPlayer1");
  enterSoloNamePlayerText = uiComponent<ui::InputField>(s, solo + "BG/Group/NamePlayer1");
  enterSoloNameTitle = uiComponent<ui::Text>(s, solo + "Title");
  challengeLevSelectInit();

  selectAvatarTitleText = uiComponent<ui::Text>(s, "Canvas/SelectAvatar/Title");
  const std::string strikers = "Canvas/SelectStriker/Strikers/";
  selectStrikerSelectedObjTrans = uiTransform(s, strikers + "0/Selected");
  for (size_t d = 0; d < selectStrikerBtnObjsTrans.size(); ++d) {
    selectStrikerBtnObjsTrans[d] = uiTransform(s, strikers + std::to_string(d));
    selectStrikerMeshTrans[d] = uiTransform(s, strikers + std::to_string(d) + "/mesh");
  }

  const std::string gameOver = "Canvas/GameOver/Bg/Group/";
  for (size_t p = 0; p < 2; ++p) {
    gmOverAvatarObjs[p] = &uiObject(s, gameOver + std::to_string(p));
    gmOverNameTexts[p] = uiComponent<ui::Text>(s, gameOver + std::to_string(p) + "/Text");
  }
  gmOverWinnerParentTrans = uiTransform(s, gameOver + "WinnerParent");
  gmOverRackText = uiComponent<ui::Text>(s, gameOver + "VsText/RackText");
  const std::string soloOver = "Canvas/GameOverSolo/";
  gmOverSoloScoreText = uiComponent<ui::Text>(s, soloOver + "Bg/Group/ScoreText");
  gmOverSoloScoreBestText = uiComponent<ui::Text>(s, soloOver + "Bg/Group/ScoreBestText");
  gmOverSoloScoreParticleObj = &uiObject(s, soloOver + "Bg/Group/ScoreText/ParticleStar");
  gmOverSoloPlayAgainBtn = &uiObject(s, soloOver + "PlayAgainBtn");
  gmOverSoloNextLevelBtn = &uiObject(s, soloOver + "NextLevelBtn");

  showFirstInterfaceState(*this);
}
