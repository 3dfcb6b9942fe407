#pragma once
// The in-match banner: slides in with a text and the player's portrait, waits, slides away and
// then tells the controller, which is how the match flow waits for it. Its text and time are
// in gameState(scene).notification.
#include <array>
#include <string>

#include "game/mainScript.h"
#include "platform/sequence.h"

class notificationScript : public engine::Behaviour<notificationScript> {
 public:
  engine::ui::RectTransform* rectTransform = nullptr;
  float targetPosY = 0.0f;
  engine::ui::Text* notifTextComp = nullptr;
  engine::ui::LayoutElement* notifTextLayoutElementComp = nullptr;
  std::array<engine::GameObject*, 2> avatarObjs{};
  std::array<engine::ui::Image*, 2> avatarImages{};
  float notifAnimValue = 1.0f;  // 0 in place, 1 away
  float notifAnimVel = 0.0f;
  float notifAnimTarget = 0.0f;
  mainScript* mainScriptScript = nullptr;

  void awake() override;
  void update() override;
  void showNotification();
  void hideNotif();
  engine::Sequence resizeTheMessage();

 private:
  void placeAt(float factor);
  void showPortrait();
  mainScript& controller();
};
