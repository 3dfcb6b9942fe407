#pragma once
// The "MessageBox" screen's text: fills the text and the buttons each time the panel shows,
// from the mailbox gameState(scene).messageBox.
#include <array>
#include <string>

#include "game/mainScript.h"

class messageBoxScript : public engine::Behaviour<messageBoxScript> {
 public:
  engine::ui::Text* messageTextComp = nullptr;
  engine::GameObject* btnObj1 = nullptr;
  engine::GameObject* btnObj2 = nullptr;
  engine::GameObject* okBtnObj = nullptr;

  void awake() override;
  void onEnable() override;
};
