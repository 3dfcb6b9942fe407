#pragma once
// Every value read back from the settings store passes through here and comes out in the range
// the game itself writes: a file from another build, a hand edit or a damaged disk can hold
// anything, and the game indexes arrays, divides and counts with these values.
#include <cstddef>
#include <string>

namespace engine {
class SettingsStore;
}

namespace saved {

inline constexpr size_t kNameLength = 14;  // code points, as the name fields take them
inline constexpr float kSensitivityMin = 0.3f, kSensitivityMax = 2.0f;
// Counters and statistics stop here, far from where adding to them would overflow.
inline constexpr int kLargestCount = 1'000'000'000;

struct IntRange {
  int min, max;
};
struct FloatRange {
  float min, max;
};

// The ranges by key; every key the game reads has one (an unknown key is a fault of the build).
IntRange intRange(const std::string& key);
FloatRange floatRange(const std::string& key);

// The stored value kept to its key's range; `fallback` when the key is absent (or, for a float,
// not a finite number). Names are cut to kNameLength code points.
int readInt(const engine::SettingsStore& store, const std::string& key, int fallback);
float readFloat(const engine::SettingsStore& store, const std::string& key, float fallback);
std::string readName(const engine::SettingsStore& store, const std::string& key,
                     const std::string& fallback);

}  // namespace saved
