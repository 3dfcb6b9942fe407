/*
 * Shows the current message in the message box. awake finds the text and the three buttons, and
 * onEnable copies the mailbox into them, so the mailbox must be filled before the panel is
 * switched on; a later change shows only at the next enable.
 */
#include "ui/messageBoxScript.h"

#include "scene/sceneNames.h"

namespace {

// A button without a text element below it is left as it is.
void label(engine::GameObject& button, const std::string& text) {
  if (auto* caption = button.getComponentInChildren<engine::ui::Text>()) caption->text = text;
}

}  // namespace

void messageBoxScript::awake() {
  messageTextComp = gameObject().getComponent<engine::ui::Text>();
  const std::string buttons = std::string(scene::paths::canvas::kMessageBox) + "Buttons/";
  btnObj1 = &engine::require(scene(), buttons + "Btn1");
  btnObj2 = &engine::require(scene(), buttons + "Btn2");
  okBtnObj = &engine::require(scene(), buttons + "OkBtn");
}

// The contents are fixed the moment the panel appears.
void messageBoxScript::onEnable() {
  const GameState::MessageBox& box = gameState(scene()).messageBox;
  const bool twoButtons = box.messageType == CANCEL_YES;
  btnObj1->setActive(twoButtons);
  btnObj2->setActive(twoButtons);
  okBtnObj->setActive(!twoButtons);
  label(*btnObj1, box.msgBtnsText[0]);
  label(*btnObj2, box.msgBtnsText[1]);
  messageTextComp->text = box.msgText;
}
