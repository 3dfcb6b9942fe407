/*
 * Shows a full-screen advertisement on request. start() asks for the first one early; ShowAd()
 * shows it if it has loaded, and otherwise requests a new one and leaves update() to show it on
 * arrival or give up. Callers reach the surviving manager through _instance, which awake() sets
 * and the destructor clears.
 */
#include "startup/AdmobManagerInt.h"

#include "startup/deployment.h"

AdmobManagerInt* AdmobManagerInt::_instance = nullptr;

AdmobManagerInt::~AdmobManagerInt() {
  // A duplicate that awake() destroyed must not clear the pointer to the first manager.
  if (_instance == this) _instance = nullptr;
}

bool AdmobManagerInt::online() const { return scene().app().internetReachable(); }

// The first manager wins; one made by a later scene goes with its object.
void AdmobManagerInt::awake() {
  gameObject().keepAcrossSceneChanges();
  if (_instance) {
    scene().destroy(gameObject());
    return;
  }
  _instance = this;
  if (auto* sdk = scene().advertising()) sdk->initialize("");
}

void AdmobManagerInt::start() {
  isShowInterstitial = false;
  if (online() && _instance) _instance->RequestInterstitial();
}

void AdmobManagerInt::RequestInterstitial() {
  auto* sdk = scene().advertising();
  if (!sdk) return;
  interstitial = sdk->createInterstitial(startup::deployment().interstitialUnitId);
  engine::platformLog("advertisement: requesting an interstitial");
  interstitial->loadAd();
}

void AdmobManagerInt::ShowAd() {
  if (interstitial && interstitial->isLoaded()) {
    engine::platformLog("advertisement: showing the interstitial");
    interstitial->show();
  } else if (online()) {
    // A further request during a wait starts the 30 s afresh.
    time = 0.0f;
    isShowInterstitial = true;
    _instance->RequestInterstitial();
  }
}

void AdmobManagerInt::update() {
  if (!isShowInterstitial) return;
  time += scene().time().deltaTime();
  // Tested before the time limit, so an advertisement found loaded on the last frame is still
  // shown.
  if (interstitial && interstitial->isLoaded()) {
    isShowInterstitial = false;
    engine::platformLog("advertisement: showing the interstitial that has just loaded");
    interstitial->show();
  } else if (time > kShowWindow) {
    isShowInterstitial = false;
    engine::platformLog("advertisement: none loaded within 30 s; given up");
  }
}
