/*
 * Sums rings, fibres, broad patches and pores into one tone that picks a colour between light and
 * dark. Every noise layer and the ring count pass through snapped, so they all repeat over the
 * same period.
 */
#include "scene/content/wood.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace content {

namespace {

// A frequency that completes whole cycles over the period, so the pattern repeats.
float snapped(float frequency, float period) {
  // Over a period of 10, 0.07 becomes 0.1: the minimum of one cycle stops slow patterns from
  // rounding to none.
  return period > 0.0f ? std::max(1.0f, std::round(frequency * period)) / period : frequency;
}

}  // namespace

float Wood::layer(Vec2 p, Vec2 frequency, int octaves) const {
  const Vec2 f{snapped(frequency.x, style_.period.x), snapped(frequency.y, style_.period.y)};
  // The noise repeats in its own scaled coordinates, hence period times frequency.
  return noise_.fbm(p * f, octaves, 0.5f, style_.period * f);
}

Colour Wood::at(Vec2 p) const {
  const float warp = layer(p, {0.07f, 0.3f}, 2) * style_.ringWarp;
  const float phase = (p.y + warp) * snapped(style_.ringsPerUnit, style_.period.y);
  // Thin dark latewood lines between wide light bands.
  const float wave = 0.5f + 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * phase);
  const float ring = std::pow(wave, style_.ringSharpness);
  const float fibres = 0.5f + 0.5f * layer(p, {0.3f, style_.fibresPerUnit}, 2);
  const float broad = layer(p, {0.05f, 0.12f}, 1);
  const float pore = smoothstep(0.45f, 0.8f, layer(p, {2.0f, 24.0f}, 1));
  const float tone = std::clamp(
      0.45f * ring + style_.fibreContrast * fibres + 0.2f * broad + style_.poreContrast * pore,
      0.0f, 1.0f);
  return mix(style_.light, style_.dark, tone);
}

}  // namespace content
