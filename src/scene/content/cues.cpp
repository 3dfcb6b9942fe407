// Cue sticks: a painted butt with an inlay pattern, metal rings, a maple shaft, a white
// ferrule and a chalked tip. u runs along the cue, v around it.
#include <array>
#include <cmath>
#include <vector>

#include "scene/content/pieceTextures.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/wood.h"

namespace content {

namespace {

enum class Inlay { Points, Stripes, Barber, Bands };

struct CueLook {
  Colour butt, accent;
  Inlay inlay;
};

const std::array<CueLook, 6> kCues = {{
    {rgb(0x1b1210), rgb(0xc9a24a), Inlay::Points},
    {rgb(0xa3161d), rgb(0xf1c64a), Inlay::Points},
    {rgb(0x1d4f9c), rgb(0xf4f4f4), Inlay::Stripes},
    {rgb(0x1f7a3e), rgb(0xf2e8c8), Inlay::Barber},
    {rgb(0xd9b26e), rgb(0x2a1a10), Inlay::Bands},
    {rgb(0x26222e), rgb(0x9b5bd6), Inlay::Stripes},
}};

constexpr float kButtEnd = 0.32f, kFerrule = 0.955f, kTip = 0.985f;
constexpr float kAround = 0.125f;  // v spans this many u units in drawing space

Shape band(float u0, float u1) {
  return roundBox({(u0 + u1) / 2, kAround / 2}, {(u1 - u0) / 2, kAround}, 0);
}

// Inlay shapes over the butt, four repeats around the cue (extra ones cover the seam).
Shape inlayShape(Inlay inlay) {
  const float step = kAround / 4.0f;
  std::vector<Shape> parts;
  for (int i = -2; i <= 6; ++i) {
    const float v = step * float(i);
    switch (inlay) {
      case Inlay::Points:
        parts.push_back(polygon({{kButtEnd - 0.14f, v - step * 0.3f},
                                 {kButtEnd + 0.12f, v},
                                 {kButtEnd - 0.14f, v + step * 0.3f}}));
        break;
      case Inlay::Stripes:
        parts.push_back(roundBox({kButtEnd / 2, v}, {kButtEnd / 2 - 0.03f, step * 0.12f}, 0));
        break;
      case Inlay::Barber:
        parts.push_back(
            capsule({0.04f, v - step * 2}, {kButtEnd - 0.02f, v + step * 2}, step * 0.14f));
        break;
      case Inlay::Bands:
        if (i >= 0 && i < 5)
          parts.push_back(band(0.06f + 0.05f * float(i), 0.085f + 0.05f * float(i)));
        break;
    }
  }
  return intersect(uniteAll(parts), band(0.02f, kButtEnd + 0.12f));
}

}  // namespace

engine::Texture cueTexture(int design) {
  const CueLook& look = kCues.at(size_t(design));
  Image img(512, 64);
  const View view = viewOf(img, {Vec2(0), Vec2(1, kAround)});
  const Wood maple({.light = rgb(0xf3dcae),
                    .dark = rgb(0xd2ab72),
                    .ringsPerUnit = 1.2f,
                    .ringWarp = 0.6f,
                    .fibreContrast = 0.2f,
                    .poreContrast = 0.05f,
                    .seed = uint32_t(40 + design)});
  fill(img, view, [&](Vec2 p) { return maple.at(p * Vec2(30.0f, 60.0f)); });
  draw(img, view, band(0.0f, kButtEnd),
       [&](Vec2 p) { return mix(look.butt, rgb(0x000000), 0.15f * maple.at(p * 40.0f).r); });
  draw(img, view, inlayShape(look.inlay), look.accent);
  draw(img, view, band(0.0f, 0.02f), rgb(0x141414));  // rubber bumper
  for (float u : {kButtEnd - 0.008f, kButtEnd + 0.004f}) {
    draw(img, view, band(u, u + 0.006f), rgb(0xd9d4c8));
  }
  draw(img, view, band(kFerrule, kTip), rgb(0xf4efe2));
  draw(img, view, band(kTip, 1.0f), rgb(0x3a6fb5));
  return img.toTexture(paths::cue(design));
}

}  // namespace content
