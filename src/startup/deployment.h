#pragma once
// Settings of one release: the store that sells it and its advertising account.
#include <string>

namespace startup {

struct Deployment {
  std::string storePagePrefix;  // followed by the application identifier; empty: no store
  std::string advertisingAppId, interstitialUnitId, rewardedUnitId;
};

const Deployment& deployment();

}  // namespace startup
