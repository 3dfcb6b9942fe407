#include "game/mainScript.h"
#include "startup/AdmobManagerInt.h"

// Always through the one manager, which lives on from the loading scene (none: no ads).
void mainScript::requestInterstitialAdvertisement() {
  if (AdmobManagerInt* ads = AdmobManagerInt::Instance()) ads->ShowAd();
}
