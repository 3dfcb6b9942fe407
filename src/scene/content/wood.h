#pragma once
// Procedural wood: grain along x, growth rings warped by low-frequency noise, fine fibres and
// pores. Shared by the board, the frame, the floor boards and the cues.
#include <cstdint>

#include "scene/content/noise.h"
#include "scene/content/raster.h"

namespace content {

struct WoodStyle {
  Colour light, dark;
  float ringsPerUnit = 0.8f;   // across the grain
  float ringWarp = 1.5f;       // how far the rings wander, in units
  float ringSharpness = 6.0f;  // higher: thinner dark lines
  float fibresPerUnit = 7.0f;  // across the grain
  float fibreContrast = 0.25f;
  float poreContrast = 0.15f;
  uint32_t seed = 1;
  // Repeat every `period` units on each axis (0: no repeat); frequencies snap to fit.
  Vec2 period{0, 0};
};

class Wood {
 public:
  explicit Wood(const WoodStyle& style) : style_(style), noise_(style.seed) {}
  // Colour at p (units of the style; grain runs along x).
  Colour at(Vec2 p) const;

 private:
  float layer(Vec2 p, Vec2 frequency, int octaves) const;

  WoodStyle style_;
  Noise noise_;
};

}  // namespace content
