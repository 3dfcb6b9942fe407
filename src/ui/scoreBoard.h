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
  // A plate's parts, kept between frames: the board updates them every frame.
  struct Plate {
    engine::GameObject* object = nullptr;
    engine::GameObject *portrait = nullptr, *queen = nullptr, *turnMarker = nullptr;
    engine::ui::Image *portraitImage = nullptr, *coin = nullptr;
    engine::ui::Text *name = nullptr, *count = nullptr;
    engine::ui::FadeGroup* fade = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    int counted = -1;  // the coins `count` shows
  };
  void findParts();
  void showPlate(const mainScript& game, size_t player);
  void placeCoinDisplay(size_t player);
  const mainScript* game_ = nullptr;
  unsigned foundAt_ = 0;  // the scene's structure version the parts were found at
  std::array<Plate, 2> plates_;
  engine::GameObject* official_ = nullptr;
  engine::ui::Text* officialLine_ = nullptr;
  engine::ui::RectTransform* coinDisplay_ = nullptr;
};
