#pragma once
// Scalar shaping shared by the painters and the synthesiser.
#include <algorithm>
#include <cmath>

namespace content {

inline float smoothstep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

inline float fract(float v) { return v - std::floor(v); }

}  // namespace content
