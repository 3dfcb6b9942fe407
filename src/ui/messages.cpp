/*
 * Carries messages between the match and its message box, banner and bottom hint. A question is
 * written to the mailbox in GameState before its screen is requested; the answer then runs a
 * callback by name and goes back to the previous screen. Banners use a similar mailbox, and
 * onNotificationComplete carries on with whatever part of the match was waiting for them.
 */
#include "ui/messages.h"

#include "game/mainScript.h"
#include "scene/sceneNames.h"
#include "ui/blinkingText.h"
#include "ui/messageBoxScript.h"
#include "ui/notificationScript.h"

namespace {

const std::array<std::string, 2> kCancelYes{"CANCEL", "YES"};

// The callback runs after the way back has been asked for, so it may go somewhere else.
void answer(mainScript& game, const std::string& callback) {
  // An empty name means the answer just goes back. With "callbackQuit", the switch to the main
  // menu comes later and replaces the one requested below.
  if (!callback.empty()) game.invoke(callback, 0.0f);
  game.switchToPrevScreen();
}

}  // namespace

void attachMessageComponents(engine::Scene& scene) {
  namespace canvas = scene::paths::canvas;
  // Attached to the text element itself, because messageBoxScript::awake looks for the text
  // component on its own object.
  engine::require(scene, std::string(canvas::kMessageBox) + "Text")
      .addComponent<messageBoxScript>();
  engine::require(scene, canvas::kNotification).addComponent<notificationScript>();
  engine::require(scene, canvas::kBottomBlinkingText).addComponent<blinkingText>();
}

// Sets only the first callback, which the back key also runs through messageBoxOnCancel. The
// second callback and the captions keep the values of an earlier box, whose two buttons are hidden
// for this type.
void mainScript::messageBoxOk(const std::string& msg, const std::string& callback1) {
  GameState& state = gameState(scene());
  state.messageBox.msgText = msg;
  state.messageBox.msgConfirmCallback1 = callback1;
  state.messageBox.messageType = OK;
  switchScreen(Screen::MessageBox);
}

// callback1 belongs to cancelling and callback2 to agreeing; the captions follow the same order,
// so btnsText[0] labels the cancel side.
void mainScript::messageBoxCancelYes(const std::string& msg, const std::string& callback1,
                                     const std::string& callback2,
                                     const std::array<std::string, 2>& btnsText) {
  gameState(scene()).messageBox.msgText = msg;
  gameState(scene()).messageBox.msgConfirmCallback1 = callback1;
  gameState(scene()).messageBox.msgConfirmCallback2 = callback2;
  gameState(scene()).messageBox.msgBtnsText = btnsText;
  gameState(scene()).messageBox.messageType = CANCEL_YES;
  switchScreen(Screen::MessageBox);
}

void mainScript::messageBoxOnCancel() {
  answer(*this, gameState(scene()).messageBox.msgConfirmCallback1);
}

void mainScript::messageBoxOnYes() {
  answer(*this, gameState(scene()).messageBox.msgConfirmCallback2);
}

void mainScript::askResetStats() {
  // The empty first callback makes cancelling a plain return to the previous screen.
  messageBoxCancelYes("Are you sure you want to reset the Stats?", "", "callbackResetStats",
                      kCancelYes);
}

void mainScript::askRestartGame() {
  requestInterstitialAdvertisement();
  messageBoxCancelYes("ARE YOU SURE YOU WANT TO RESTART THE GAME? GAME PROGRESS WILL BE LOST.", "",
                      "callbackRestart", kCancelYes);
}

void mainScript::askQuitGame() {
  messageBoxCancelYes("ARE YOU SURE YOU WANT TO LEAVE THE GAME PLAY?", "", "callbackQuit",
                      kCancelYes);
}

void mainScript::askResetGame() {
  messageBoxCancelYes(
      "ALL YOUR PROGRESS AND SETTINGS WILL BE RESET. ARE YOU SURE YOU WANT TO DO THIS?\n(REQUIRES "
      "RESTART)",
      "", "callbackResetGame", kCancelYes);
}

// The callbacks are reached through the names passed as strings, so a name and its string have to
// change together.
void mainScript::callbackRestart() { startNewGame(); }

void mainScript::callbackQuit() { quitToMainMenu(); }

void mainScript::callbackCloseGame() { scene().app().quit(); }

void mainScript::showNotification(const std::string& msg, float timeout) {
  GameState& state = gameState(scene());
  state.notification.notifText = msg;
  state.notification.timeout = timeout;
  notifScriptComp->showNotification();
}

// The match waits on the banner: the opening announcement, the computer's turn, the match end.
void mainScript::onNotificationComplete() {
  // These are separate tests rather than a chain, so one finished banner can set off more than one
  // step.
  if (!tossDone) gameStartAfterToss();
  // Reached by name: the computer opponent defines it.
  if (scheduleAiModeBasedCallAfterNotif) callByName("aiModeBasedCall");
  if (scheduleGameCompleteAfterNotif) gameCompleteEvent();
  if (scheduleNextBoardAfterNotif) startNextOfficialBoard();
}

void mainScript::showBottomBlinkingText(const std::string& val) {
  bottomBlinkingTextObj->setActive(true);
  bottomBlinkingTextText->text = val;
}

void mainScript::hideBottomBlinkingText() { bottomBlinkingTextObj->setActive(false); }
