#pragma once
// The mobile advertising SDK as the game uses it: interstitials and one rewarded video, loaded
// ahead and shown on request. Loads finish and events arrive on the game thread, in update().
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// Listeners keyed by their owner, so an owner that goes away takes its listeners with it.
class AdEvent {
 public:
  void subscribe(const void* owner, std::function<void()> listener) {
    listeners_.emplace_back(owner, std::move(listener));
  }
  void unsubscribe(const void* owner) {
    std::erase_if(listeners_, [owner](const auto& l) { return l.first == owner; });
  }
  void operator()() const {
    const auto copy = listeners_;
    for (const auto& l : copy) l.second();
  }

 private:
  std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

// One full-screen advertisement for one request.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void loadAd() = 0;  // a default request
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;  // when loaded; a shown advertisement is used up
};

class RewardedVideo {
 public:
  AdEvent onAdOpening, onAdFailedToLoad, onAdClosed, onAdRewarded;
  virtual ~RewardedVideo() = default;
  virtual void loadAd(const std::string& unitId) = 0;
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
};

class Advertising {
 public:
  virtual ~Advertising() = default;
  virtual void initialize(const std::string& appId) = 0;
  virtual std::unique_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
  virtual RewardedVideo& rewardedVideo() = 0;
  // Once a frame after the frame ticks: finished loads, events, whatever is on screen.
  virtual void update(Scene& scene) = 0;
  // Something is on screen over the game.
  virtual bool showing() const = 0;
};

// A desktop without an advertising account: requests are taken and never filled.
class NoFillAdvertising : public Advertising {
 public:
  void initialize(const std::string&) override {}
  std::unique_ptr<InterstitialAd> createInterstitial(const std::string&) override;
  RewardedVideo& rewardedVideo() override { return video_; }
  void update(Scene&) override {}
  bool showing() const override { return false; }

 private:
  struct Video : RewardedVideo {
    void loadAd(const std::string&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
  } video_;
};

// The platform log: plain lines around advertisement requests and store pages.
void platformLog(const std::string& line);

}  // namespace engine
