/*
 * Plays an ad network against a clock: a load notes its due time and outcome when requested, and
 * the result shows once the clock gets there. An interstitial works this out whenever isLoaded()
 * is asked, while the rewarded video moves through states and queues events for update() to
 * deliver. The video therefore becomes loaded or failed only when update() runs.
 */
#include "platform/headless/scriptedAdvertising.h"

#include "platform/gameTime.h"

namespace engine {

class ScriptedInterstitial : public InterstitialAd {
 public:
  explicit ScriptedInterstitial(ScriptedAdvertising& sdk) : sdk_(sdk) {}
  void loadAd() override {
    ++sdk_.interstitialRequests;
    due_ = sdk_.now() + sdk_.interstitials.latency;
    // Fixed at the request, so changing the settings later leaves this load as it was.
    fails_ = sdk_.interstitials.fail;
  }
  // Before loadAd() the due time is infinite, so this is false.
  bool isLoaded() const override { return !shown_ && !fails_ && sdk_.now() >= due_; }
  void show() override {
    if (!isLoaded()) return;
    shown_ = true;
    ++sdk_.interstitialsShown;
  }

 private:
  ScriptedAdvertising& sdk_;
  double due_ = ScriptedAdvertising::kNever;
  bool fails_ = false, shown_ = false;
};

double ScriptedAdvertising::now() const { return clock_ ? clock_->unscaledTime() : 0.0; }

std::unique_ptr<InterstitialAd> ScriptedAdvertising::createInterstitial(const std::string&) {
  return std::make_unique<ScriptedInterstitial>(*this);
}

void ScriptedAdvertising::Video::loadAd(const std::string&) {
  ++sdk_.videoRequests;
  state_ = State::Loading;
  due_ = sdk_.now() + sdk_.videos.latency;
  fails_ = sdk_.videos.fail;
}

void ScriptedAdvertising::Video::show() {
  if (state_ != State::Loaded) return;
  state_ = State::Showing;
  ++sdk_.videosShown;
  sdk_.pending_.push_back(&onAdOpening);
}

void ScriptedAdvertising::finishVideo(bool rewarded) {
  if (video_.state_ != Video::State::Showing) return;
  video_.state_ = Video::State::None;
  // Queued ahead of the close, so the reward's handler runs first.
  if (rewarded) pending_.push_back(&video_.onAdRewarded);
  pending_.push_back(&video_.onAdClosed);
}

void ScriptedAdvertising::update(Scene&) {
  if (video_.state_ == Video::State::Loading && now() >= video_.due_) {
    video_.state_ = video_.fails_ ? Video::State::None : Video::State::Loaded;
    if (video_.fails_) pending_.push_back(&video_.onAdFailedToLoad);
  }
  // Handlers may request again, which queues nothing until a later update.
  const auto events = std::move(pending_);
  // A moved-from vector has no promised content, hence the clear.
  pending_.clear();
  for (AdEvent* e : events) (*e)();
}

}  // namespace engine
