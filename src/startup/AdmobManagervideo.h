/*
 * A component that holds the advertising service's rewarded video, the ids it is set up with and
 * the flag its event handlers keep.
 */
#pragma once
// The rewarded video: loaded while online, loaded again after every failure or showing.
#include <string>

#include "platform/advertising.h"
#include "platform/scene.h"

class AdmobManagervideo : public engine::Behaviour<AdmobManagervideo> {
 public:
  static AdmobManagervideo* Instance;

  // Not owned; stays null when there is no advertising service.
  engine::RewardedVideo* rewardBasedVideo = nullptr;
  // Filled in by the code that builds the component, before start() uses them.
  std::string appId, rewardId;
  bool reward = false;

  ~AdmobManagervideo() override;
  void awake() override { Instance = this; }
  void start() override;

  void RequestRewardBasedVideo();
  void ShowRewardAdd();

  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoFailedToLoad();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded();

 private:
  bool online() const { return scene().app().internetReachable(); }
};
