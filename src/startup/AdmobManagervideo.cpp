/*
 * Keeps a rewarded video loading and turns its events into the reward flag. start() takes the
 * video from the advertising service and subscribes before the first request, so that request's
 * failure is heard too. The reward event sets the flag; opening, failing and closing clear it, and
 * the last two also request again when online.
 */
#include "startup/AdmobManagervideo.h"

AdmobManagervideo* AdmobManagervideo::Instance = nullptr;

AdmobManagervideo::~AdmobManagervideo() {
  // The handlers capture this, so they must go before the component does. Null means start() found
  // no service and subscribed nothing.
  if (rewardBasedVideo) {
    for (engine::AdEvent* e : {&rewardBasedVideo->onAdOpening, &rewardBasedVideo->onAdFailedToLoad,
                               &rewardBasedVideo->onAdClosed, &rewardBasedVideo->onAdRewarded})
      e->unsubscribe(this);
  }
  if (Instance == this) Instance = nullptr;
}

void AdmobManagervideo::start() {
  auto* sdk = scene().advertising();
  if (!sdk) return;
  sdk->initialize(appId);
  rewardBasedVideo = &sdk->rewardedVideo();
  rewardBasedVideo->onAdOpening.subscribe(this, [this] { HandleRewardBasedVideoOpened(); });
  rewardBasedVideo->onAdFailedToLoad.subscribe(this,
                                               [this] { HandleRewardBasedVideoFailedToLoad(); });
  rewardBasedVideo->onAdClosed.subscribe(this, [this] { HandleRewardBasedVideoClosed(); });
  rewardBasedVideo->onAdRewarded.subscribe(this, [this] { HandleRewardBasedVideoRewarded(); });
  if (online()) RequestRewardBasedVideo();
}

void AdmobManagervideo::RequestRewardBasedVideo() {
  if (!rewardBasedVideo) return;
  engine::platformLog("advertisement: requesting a rewarded video");
  rewardBasedVideo->loadAd(rewardId);
}

void AdmobManagervideo::ShowRewardAdd() {
  // Does nothing unless a video has loaded; unlike the interstitial's ShowAd(), it starts no wait.
  if (rewardBasedVideo && rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
}

void AdmobManagervideo::HandleRewardBasedVideoOpened() { reward = false; }

void AdmobManagervideo::HandleRewardBasedVideoFailedToLoad() {
  reward = false;
  if (online()) RequestRewardBasedVideo();
}

void AdmobManagervideo::HandleRewardBasedVideoClosed() {
  reward = false;
  if (online()) RequestRewardBasedVideo();
}

void AdmobManagervideo::HandleRewardBasedVideoRewarded() { reward = true; }
