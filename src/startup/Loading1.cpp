/*
 * Runs the loading screen as one timed sequence. The game scene's load starts at once but is
 * barred from activating while the bar fills on its own timer, so the bar shows time and not load
 * progress. Activation is then allowed and an advertisement requested.
 */
#include "startup/Loading1.h"

#include <algorithm>
#include <string>

#include "startup/AdmobManagerInt.h"
#include "startup/deployment.h"

void Loading1::start() {
  // The bar advances by deltaTime, so a time scale left at zero would stall it.
  scene().time().setTimeScale(1.0f);
  startSequence(StartLight());
}

void Loading1::showFill(float fill) {
  if (image) image->fillAmount = fill;
  if (fillPercent) fillPercent->text = std::to_string(int(fill * 100.0f)) + "%";
}

engine::Sequence Loading1::StartLight() {
  async = &scene().loader().loadSceneAsync(kGameScene);
  async->allowSceneActivation = false;
  co_await engine::WaitSeconds{delayStart};
  float timer = 0.0f;
  while (timer < duration) {
    timer += scene().time().deltaTime();
    // The last frame usually overshoots duration; the cap stops the bar at 100%.
    showFill(std::min(timer / duration, 1.0f));
    co_await engine::NextFrame{};
  }
  co_await engine::WaitSeconds{delay};
  async->allowSceneActivation = true;
  if (AdmobManagerInt* ads = AdmobManagerInt::Instance()) ads->ShowAd();
}

void Loading1::RateClick() {
  const std::string& prefix = startup::deployment().storePagePrefix;
  const std::string id = scene().app().identifier();
  if (prefix.empty()) {
    engine::platformLog("rating: no store on this platform for " + id + "; nothing opened");
    return;
  }
  scene().app().openUrl(prefix + id);
}
