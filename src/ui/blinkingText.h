#pragma once
// The bottom hint of the match screen pulses between half and full opacity in real time.
#include "platform/ui/ui.h"

class blinkingText : public engine::Behaviour<blinkingText> {
 public:
  engine::ui::FadeGroup* canvasGroupComponent = nullptr;

  void awake() override;
  void update() override;
};
