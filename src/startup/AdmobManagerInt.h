#pragma once
// Full-screen advertisements at the breaks in play: one loaded ahead, shown on request, or a
// request that waits up to 30 s of game time for its advertisement.
#include <memory>

#include "platform/advertising.h"
#include "platform/scene.h"

class AdmobManagerInt : public engine::Behaviour<AdmobManagerInt> {
 public:
  static constexpr float kShowWindow = 30.0f;

  static AdmobManagerInt* Instance() { return _instance; }

  std::shared_ptr<engine::InterstitialAd> interstitial;
  float time = 0.0f;
  bool isShowInterstitial = false;

  ~AdmobManagerInt() override;
  void awake() override;
  void start() override;
  void update() override;

  void RequestInterstitial();
  void ShowAd();

 private:
  bool online() const;
  static AdmobManagerInt* _instance;
};
