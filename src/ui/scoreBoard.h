#pragma once
// The classic match's scoreboard: per player a plate with portrait, name, coin colour and the
// coins pocketed (and the queen once covered), the plate of the player on turn marked; the
// coin display sits beside that plate.
#include <array>

#include "platform/ui/ui.h"

class mainScript;

class scoreBoard : public engine::Behaviour<scoreBoard> {
 public:
  static constexpr float kCoinGap = 8.0f;  // between a plate and the coin display

  void update() override;

 private:
  void showPlate(const mainScript& game, size_t player);
  void placeCoinDisplay(size_t player);
  const mainScript* game_ = nullptr;
};
