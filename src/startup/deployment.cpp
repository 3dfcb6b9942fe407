#include "startup/deployment.h"

namespace startup {

const Deployment& deployment() {
#if defined(__ANDROID__)
  static const Deployment d{"market://details?id=", "carrom-android-app", "carrom-android-int",
                            "carrom-android-rewarded"};
#else
  // The desktop has no store; its advertisements are the game's own.
  static const Deployment d{"", "carrom-house-app", "carrom-house-int", "carrom-house-rewarded"};
#endif
  return d;
}

}  // namespace startup
