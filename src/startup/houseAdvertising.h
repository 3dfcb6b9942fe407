#pragma once
// The game's own advertisements: a full-screen card for one of its solo modes, shown over the
// game with the game paused beneath. Its close button comes after a short countdown; nothing
// opens unless the player taps the card's button. Rewarded videos are never filled.
#include <string>

#include "platform/advertising.h"

namespace engine {
class GameObject;
}

namespace startup {

class HouseAdvertising : public engine::NoFillAdvertising {
 public:
  static constexpr double kLoadSeconds = 0.5;  // real seconds, as a quick network would take
  static constexpr double kCountdownSeconds = 3.0;
  static constexpr const char* kCardPath = "Canvas/HouseAd";

  std::unique_ptr<engine::InterstitialAd> createInterstitial(const std::string& unitId) override;
  void update(engine::Scene& scene) override;
  bool showing() const override { return showing_; }

  void close(engine::Scene& scene);
  void tryTheMode(engine::Scene& scene);

 private:
  friend class HouseInterstitial;
  void show();
  void hold(engine::Scene& scene);
  void buildCard(engine::Scene& scene);

  double now_ = 0.0, shownAt_ = 0.0;
  bool showing_ = false, closeShown_ = false, holding_ = false;
  float resumeScale_ = 1.0f;
  int mode_ = 0, shows_ = 0;
};

}  // namespace startup
