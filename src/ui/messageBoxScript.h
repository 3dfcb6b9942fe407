#pragma once
// The "MessageBox" screen's text: fills the text and the buttons each time the panel shows.
#include <array>
#include <string>

#include "game/mainScript.h"

class messageBoxScript : public engine::Behaviour<messageBoxScript> {
 public:
  // What the next box shows; set by the controller just before it switches to the panel.
  static inline std::string msgText;
  static inline std::string msgConfirmCallback1;  // run by cancel (and by OK)
  static inline std::string msgConfirmCallback2;  // run by yes
  static inline MESSAGE_TYPE messageType = OK;
  static inline std::array<std::string, 2> msgBtnsText{"CANCEL", "YES"};

  engine::ui::Text* messageTextComp = nullptr;
  engine::GameObject* btnObj1 = nullptr;
  engine::GameObject* btnObj2 = nullptr;
  engine::GameObject* okBtnObj = nullptr;

  void awake() override;
  void onEnable() override;
};
