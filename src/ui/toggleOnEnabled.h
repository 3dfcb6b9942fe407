#pragma once
// On the sound toggle: each time it is shown it takes its state from the stored sound setting,
// and its "Background" image shows only while it is off.
#include "platform/component.h"
#include "platform/ui/ui.h"

class toggleOnEnabled : public engine::Behaviour<toggleOnEnabled> {
 public:
  engine::ui::Image* graphic = nullptr;

  void awake() override;
  void onEnable() override;

 private:
  void showGraphic(bool on);
};
