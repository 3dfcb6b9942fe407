// Interstitial and rewarded-video scheduling on the scripted advertising SDK.
#include <gtest/gtest.h>

#include "startup/AdmobManagerInt.h"
#include "startup/AdmobManagervideo.h"
#include "support/gameWorld.h"
#include "support/headlessWorld.h"

namespace {

using testing_support::GameWorld;
using testing_support::HeadlessWorld;

// The managers on their own object, started by a first frame.
template <class World = HeadlessWorld>
struct AdWorld : World {
  AdmobManagerInt* ints = nullptr;
  AdmobManagervideo* video = nullptr;

  // Reachability and latency are set before the managers exist, because the first frame already
  // makes their opening requests. The this-> is needed since World is a template parameter and a
  // plain name is not looked up in it.
  explicit AdWorld(bool online, double latency = 1.0) {
    this->app.setInternetReachable(online);
    this->ads.interstitials.latency = this->ads.videos.latency = latency;
    engine::GameObject& o = this->scene.createObject("AdmobManager");
    ints = &o.template addComponent<AdmobManagerInt>();
    video = &o.template addComponent<AdmobManagervideo>();
    this->frame();
  }
  // Adding 0.5 rounds to the nearest frame count: 0.3 / 0.1 comes out just under 3 and would be
  // cut to 2.
  void seconds(double s, double dt = 0.1) { this->frames(int(s / dt + 0.5), dt); }
};

TEST(Advertising, OfflineNothingIsRequestedOrShownAndNothingWaits) {
  AdWorld<GameWorld> w(false);
  w.ints->ShowAd();
  w.game->gameCompleteEvent();
  w.seconds(2.0);
  EXPECT_EQ(w.ads.interstitialRequests, 0);
  EXPECT_EQ(w.ads.videoRequests, 0);
  EXPECT_EQ(w.ads.interstitialsShown, 0);
  EXPECT_FALSE(w.ints->isShowInterstitial);
  // The match must still reach its end screen when no advertisement can be shown.
  EXPECT_EQ(gameState(w.scene).curScreen, Screen::GameOver);
}

TEST(Advertising, OnlineTheStartLoadsOneAheadWhichShowAdShowsAtOnceAndUsesUp) {
  AdWorld w(true);
  EXPECT_EQ(w.ads.interstitialRequests, 1);
  EXPECT_EQ(w.ads.videoRequests, 1);
  EXPECT_EQ(w.ads.initializedWith, (std::vector<std::string>{"", w.video->appId}));
  w.seconds(1.5);
  ASSERT_TRUE(w.ints->interstitial->isLoaded());
  w.ints->ShowAd();
  EXPECT_EQ(w.ads.interstitialsShown, 1);
  EXPECT_FALSE(w.ints->interstitial->isLoaded());
  EXPECT_FALSE(w.ints->isShowInterstitial);
  // The next one is requested and shown as soon as it has loaded.
  w.ints->ShowAd();
  // The first was used up, so this call has to request another and wait the second it takes to
  // load.
  EXPECT_EQ(w.ads.interstitialRequests, 2);
  EXPECT_TRUE(w.ints->isShowInterstitial);
  w.seconds(1.5);
  EXPECT_EQ(w.ads.interstitialsShown, 2);
  EXPECT_FALSE(w.ints->isShowInterstitial);
}

TEST(Advertising, ALoadSlowerThanThirtySecondsIsGivenUpAndWaitsForTheNextShowAd) {
  AdWorld w(true, 40.0);
  w.ints->ShowAd();
  // One request from the start and one from ShowAd, as nothing had loaded yet.
  EXPECT_EQ(w.ads.interstitialRequests, 2);
  w.seconds(30.5);
  EXPECT_FALSE(w.ints->isShowInterstitial);
  // After this 40.5 seconds have passed and the load has landed, but the window had closed by
  // then, so it is kept for the next call.
  w.seconds(10.0);
  EXPECT_TRUE(w.ints->interstitial->isLoaded());
  EXPECT_EQ(w.ads.interstitialsShown, 0);
  w.ints->ShowAd();
  EXPECT_EQ(w.ads.interstitialsShown, 1);
}

TEST(Advertising, ASecondShowAdWithinTheWindowRequestsAgainAndRestartsIt) {
  AdWorld w(true, 100.0);
  w.ints->ShowAd();
  w.seconds(20.0);
  w.ints->ShowAd();
  EXPECT_EQ(w.ads.interstitialRequests, 3);
  w.seconds(20.0);
  EXPECT_TRUE(w.ints->isShowInterstitial);  // 40 s after the first call, 20 after the second
  w.seconds(10.5);
  EXPECT_FALSE(w.ints->isShowInterstitial);
  EXPECT_EQ(w.ads.interstitialsShown, 0);
}

TEST(Advertising, ThePendingWaitStandsStillWhileTheGameIsPaused) {
  AdWorld w(true, 40.0);
  w.ints->ShowAd();
  w.seconds(10.0);
  w.scene.time().setTimeScale(0.0f);
  w.seconds(25.0);
  // Only the 10 unpaused seconds count towards the 30, though 35 have passed for the load.
  EXPECT_NEAR(w.ints->time, 10.0f, 0.2f);
  EXPECT_TRUE(w.ints->isShowInterstitial);
  // The load lands during the pause, 40 real seconds on, and is shown.
  w.seconds(6.0);
  EXPECT_EQ(w.ads.interstitialsShown, 1);
}

TEST(Advertising, TheFirstManagerWinsAndALaterOneGoesWithItsObject) {
  AdWorld w(true);
  AdmobManagerInt* first = AdmobManagerInt::Instance();
  w.scene.createObject("Later").addComponent<AdmobManagerInt>();
  w.frame();
  EXPECT_EQ(AdmobManagerInt::Instance(), first);
  EXPECT_EQ(w.scene.find("Later"), nullptr);
  // The later manager asked for nothing before it was removed.
  EXPECT_EQ(w.ads.interstitialRequests, 1);
}

TEST(Advertising, RewardedVideoIsRequestedAgainAfterAFailureOrAShowingOnlyWhileOnline) {
  AdWorld w(true);
  w.ads.videos.fail = true;
  w.video->RequestRewardBasedVideo();  // this one fails...
  w.seconds(1.05);
  EXPECT_EQ(w.ads.videoRequests, 3);  // ...and is asked for again at once
  w.ads.videos.fail = false;
  w.seconds(2.1);  // the third fails as well, the fourth loads
  // Whether a request fails is settled when it is made: the third went out while fail was still
  // set, so it fails after a second and the fourth loads a second later.
  EXPECT_EQ(w.ads.videoRequests, 4);
  ASSERT_TRUE(w.video->rewardBasedVideo->isLoaded());
  w.video->ShowRewardAdd();
  w.frame();
  EXPECT_EQ(w.ads.videosShown, 1);
  EXPECT_FALSE(w.video->reward);
  w.ads.finishVideo(true);
  w.frame();
  EXPECT_EQ(w.ads.videoRequests, 5);

  w.seconds(1.05);
  w.video->ShowRewardAdd();
  // Going offline before the video ends is what keeps the count at 5; the earlier ending, online,
  // brought the fifth request.
  w.app.setInternetReachable(false);
  w.ads.finishVideo(false);
  w.seconds(2.0);
  EXPECT_EQ(w.ads.videosShown, 2);
  EXPECT_EQ(w.ads.videoRequests, 5);
}

TEST(Advertising, ShowRewardAddWithNoVideoLoadedShowsNothing) {
  AdWorld w(false);
  // Offline, so the start requested no video that could be ready.
  w.video->ShowRewardAdd();
  w.frame();
  EXPECT_EQ(w.ads.videosShown, 0);
}

}  // namespace
