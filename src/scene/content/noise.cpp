#include "scene/content/noise.h"

namespace content {

namespace {

uint32_t mixBits(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

// Lattice indices i and i + 1, wrapped into the period when there is one.
struct Span {
  int a, b;
};

Span span(int i, int period) {
  if (period <= 0) return {i, i + 1};
  const int a = ((i % period) + period) % period;
  return {a, a + 1 == period ? 0 : a + 1};
}

// Cheaper than std::floor without SSE4.1, and noise is the painters' inner loop.
int floorToInt(float v) {
  const int i = int(v);
  return i - int(v < float(i));
}

float quintic(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

}  // namespace

float Noise::hash(int x, int y) const {
  const uint32_t h = mixBits(uint32_t(x) * 0x8da6b343U ^ uint32_t(y) * 0xd8163841U ^ seed_);
  return float(h >> 8) / float(1 << 24);
}

float Noise::value(engine::Vec2 p, engine::Vec2 period) const {
  const int x0 = floorToInt(p.x), y0 = floorToInt(p.y);
  const float fx = float(x0), fy = float(y0);
  const float tx = quintic(p.x - fx), ty = quintic(p.y - fy);
  const Span xs = span(x0, int(period.x)), ys = span(y0, int(period.y));
  const float c00 = hash(xs.a, ys.a), c10 = hash(xs.b, ys.a);
  const float c01 = hash(xs.a, ys.b), c11 = hash(xs.b, ys.b);
  const float a = c00 + (c10 - c00) * tx, b = c01 + (c11 - c01) * tx;
  return (a + (b - a) * ty) * 2.0f - 1.0f;
}

float Noise::fbm(engine::Vec2 p, int octaves, float gain, engine::Vec2 period) const {
  float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
  for (int i = 0; i < octaves; ++i) {
    // Offsetting each octave keeps their lattices from lining up at the origin.
    sum += amplitude * value(p + engine::Vec2(17.3f * float(i), 9.1f * float(i)), period);
    norm += amplitude;
    amplitude *= gain;
    p *= 2.0f;
    period *= 2.0f;
  }
  return sum / norm;
}

}  // namespace content
