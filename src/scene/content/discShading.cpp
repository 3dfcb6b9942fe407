/*
 * Shades round pieces as if lit from one side. discRelief gives a brightness around 1 for a point
 * of the unit disc and lit applies it to a colour, while the shadow and gloss are separate layers,
 * offset away from and toward the light.
 */
#include "scene/content/discShading.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {

const Vec2 kLight = glm::normalize(Vec2(-0.6f, 0.8f));

}  // namespace

float discRelief(Vec2 q, std::span<const float> grooves, float grooveWidth) {
  const float r = glm::length(q);
  // Near the centre the direction is undefined, so dividing by r is avoided and the point counts
  // as unlit from either side.
  const float facing = r > 1e-4f ? glm::dot(q / r, kLight) : 0.0f;
  float light = 1.0f;
  for (float g : grooves) {
    // A groove's inner wall faces out, its outer wall faces in: the slope of -exp(-s^2).
    const float s = (r - g) / grooveWidth, bump = std::exp(-s * s);
    light += -0.45f * s * bump * facing - 0.12f * bump;
  }
  const float rim = smoothstep(0.86f, 1.0f, r);
  return light + 0.35f * rim * facing - 0.25f * smoothstep(0.96f, 1.0f, r);
}

Colour lit(const Colour& base, float light) {
  const Colour shaded = scaled(base, std::min(light, 1.0f));
  // Light above 1 blends toward white instead of overflowing: 1.5 gives 0.3 of white, with the
  // base's alpha kept.
  return mix(shaded, withAlpha(rgb(0xffffff), base.a),
             std::clamp((light - 1.0f) * 0.6f, 0.0f, 1.0f));
}

void drawDropShadow(Image& image, const View& view, const Disc& disc) {
  draw(image, view, circle(disc.at(0.05f, -0.07f), disc.radius * 0.98f), rgb(0x000000, 0.35f),
       disc.radius * 0.12f);
}

void drawGloss(Image& image, const View& view, const Disc& disc) {
  const Vec2 c = disc.at(-0.3f, 0.38f);
  draw(
      image, view, ellipse(c, Vec2(0.42f, 0.26f) * disc.radius),
      [&](Vec2 p) {
        const float t = glm::length((p - c) / (Vec2(0.42f, 0.26f) * disc.radius));
        return rgb(0xffffff, 0.35f * (1.0f - smoothstep(0.0f, 1.0f, t)));
      },
      disc.radius * 0.08f);
}

}  // namespace content
