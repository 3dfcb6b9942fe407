#pragma once
// An advertising SDK for tests: loads take a set time on the clock given and may fail; it
// counts requests and shows, and plays the rewarded video's events when told.
#include <limits>
#include <string>
#include <vector>

#include "platform/advertising.h"

namespace engine {

class GameTime;

class ScriptedAdvertising : public Advertising {
 public:
  struct Loads {
    double latency = 1.0;  // real seconds from the request until it has loaded or failed
    bool fail = false;
  };
  Loads interstitials, videos;

  // Loads count real (unscaled) time on the scene's clock, as a network does.
  void setClock(const GameTime* clock) { clock_ = clock; }

  void initialize(const std::string& appId) override { initializedWith.push_back(appId); }
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
  RewardedVideo& rewardedVideo() override { return video_; }
  void update(Scene& scene) override;
  bool showing() const override { return false; }

  // The rewarded video on screen ends: watched to the end (rewarded) or closed early.
  void finishVideo(bool rewarded);

  std::vector<std::string> initializedWith;
  int interstitialRequests = 0, interstitialsShown = 0, videoRequests = 0, videosShown = 0;

 private:
  static constexpr double kNever = std::numeric_limits<double>::infinity();
  double now() const;

  class Video : public RewardedVideo {
   public:
    explicit Video(ScriptedAdvertising& sdk) : sdk_(sdk) {}
    void loadAd(const std::string& unitId) override;
    bool isLoaded() const override { return state_ == State::Loaded; }
    void show() override;

   private:
    friend class ScriptedAdvertising;
    enum class State { None, Loading, Loaded, Showing };
    ScriptedAdvertising& sdk_;
    State state_ = State::None;
    double due_ = kNever;
    bool fails_ = false;
  };
  friend class Video;
  friend class ScriptedInterstitial;

  const GameTime* clock_ = nullptr;
  Video video_{*this};
  std::vector<AdEvent*> pending_;  // events to deliver at the next update
};

}  // namespace engine
