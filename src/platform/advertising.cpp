/*
 * Hands out interstitials that never report themselves loaded, so callers that check first never
 * show one, and writes prefixed log lines to std::clog.
 */
#include "platform/advertising.h"

#include <iostream>

namespace engine {

namespace {
struct Unfilled : InterstitialAd {
  void loadAd() override {}
  bool isLoaded() const override { return false; }
  void show() override {}
};
}  // namespace

std::unique_ptr<InterstitialAd> NoFillAdvertising::createInterstitial(const std::string&) {
  return std::make_unique<Unfilled>();
}

void platformLog(const std::string& line) { std::clog << "carrom: " << line << '\n'; }

}  // namespace engine
