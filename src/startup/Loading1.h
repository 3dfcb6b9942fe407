#pragma once
// The loading screen: loads the game scene in the background while a bar fills over an
// authored time, then lets the game scene take over and asks for the first advertisement.
#include "platform/scene.h"
#include "platform/sequence.h"
#include "platform/ui/ui.h"

class Loading1 : public engine::Behaviour<Loading1> {
 public:
  static constexpr const char* kGameScene = "SampleScene";

  engine::ui::Text* fillPercent = nullptr;
  float delayStart = 0.3f;
  float delay = 0.4f;
  float duration = 1.3f;
  engine::ui::Image* image = nullptr;
  engine::SceneLoad* async = nullptr;

  void start() override;
  void RateClick();

 private:
  engine::Sequence StartLight();
  void showFill(float fill);
};
