#pragma once
// Application services the game reaches through the platform, and the one random source.
#include <cstdint>
#include <string>

#include "platform/maths.h"

namespace engine {

// Seedable generator (splitmix64 seeding, xoshiro256**) with its own distributions, so a seed
// gives the same game on every build.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }
  void setSeed(uint64_t seed);
  uint64_t next();
  float value();                                  // [0, 1)
  int range(int minInclusive, int maxExclusive);  // [min, max); min when the range is empty
  float range(float minInclusive, float maxInclusive);

 private:
  uint64_t s_[4];
};

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual Vec2 screenSize() const = 0;  // pixels
  virtual void setScreenSleep(bool allowed) = 0;
  virtual void quit() = 0;
  virtual bool quitRequested() const = 0;
  virtual void openUrl(const std::string& url) = 0;
  virtual std::string identifier() const { return "com.carromstudio.carrom"; }
  virtual bool internetReachable() const = 0;
  Random& random() { return random_; }

 private:
  Random random_;
};

}  // namespace engine
