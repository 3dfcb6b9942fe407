#pragma once
// Hashed value noise: deterministic, stateless, and optionally periodic so textures tile.
#include <cstdint>

#include "platform/maths.h"

namespace content {

class Noise {
 public:
  explicit Noise(uint32_t seed) : seed_(seed * 0x9e3779b9U) {}
  // Smooth noise in -1..1 with one lattice cell per unit. A period (in cells, per axis; 0 for
  // none) makes it repeat, so a texture covering whole periods tiles without a seam.
  float value(engine::Vec2 p, engine::Vec2 period = {0, 0}) const;
  // Sum of octaves, each twice the frequency and `gain` times the amplitude; about -1..1.
  float fbm(engine::Vec2 p, int octaves, float gain = 0.5f, engine::Vec2 period = {0, 0}) const;
  // Uniform in 0..1 for a lattice point: for scattering things.
  float hash(int x, int y) const;

 private:
  uint32_t seed_;
};

}  // namespace content
