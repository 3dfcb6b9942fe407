/*
 * Builds the pictures of two floors, a rug and a wallpaper, each as a size, a paint function, a
 * path and, for those that tile, a repeat flag. Building one draws nothing; the paint function
 * does that when called, working out each colour from the drawing position. Noise and wood are
 * made inside that function from fixed seeds, so painting again, or in another window of rows,
 * gives the same colours.
 */
#include "scene/content/roomTextures.h"

#include <cmath>

#include "scene/content/noise.h"
#include "scene/content/raster.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/wood.h"

namespace content {

namespace {

// Board index and position along it for a floor of staggered boards, in 0..1 texture units.
struct Plank {
  int row;
  float along;  // 0..1 within the board's length
  float across;
};

// Each row is one board as long as the texture is wide. With 4 rows, p = (0.8, 0.6) gives y = 2.4,
// so row 2, across 0.4, shift 0.74 and along fract(1.54) = 0.54.
Plank plankAt(Vec2 p, int rows) {
  const float y = p.y * float(rows);
  const int row = int(std::floor(y));
  const float shift = 0.37f * float(row % rows);  // joints staggered per row
  return {row, fract(p.x + shift), fract(y)};
}

Colour rugAt(Vec2 p) {
  const Vec2 q = glm::abs(p);  // symmetric about the centre
  const float edge = std::max(q.x, q.y);
  const Colour field = rgb(0x8e2424), navy = rgb(0x1f2a4d), cream = rgb(0xe8d9b5);
  Colour c = field;
  if (edge > 0.93f) {
    c = navy;
  } else if (edge > 0.9f) {
    c = cream;
  } else if (edge > 0.78f) {
    // Border: a row of diamonds.
    const float along = (q.x > q.y ? p.y : p.x) * 12.0f;
    // Each term runs from 0 at a diamond's centre to 1 at its tip, and the second reaches 1
    // exactly at the border's edges, 0.78 and 0.9. At along 3.25 and edge 0.85 the sum is 0.5 +
    // 0.17, which is cream.
    const float d = std::abs(fract(along) - 0.5f) * 2.0f + std::abs(edge - 0.84f) / 0.06f;
    c = d < 1.0f ? cream : navy;
  } else if (edge > 0.75f) {
    c = cream;
  }
  // Central medallion: a lozenge with a star.
  const float lozenge = q.x / 0.45f + q.y / 0.62f;
  if (lozenge < 1.0f) c = lozenge < 0.92f ? navy : cream;
  // Eight petals, their radius swinging between 0.14 and 0.30, which still fits inside the navy
  // lozenge. Later tests paint over earlier ones, so the order matters.
  const float petals = 0.22f + 0.08f * std::cos(8.0f * std::atan2(p.y, p.x));
  if (glm::length(p) < petals) c = cream;
  if (glm::length(p) < 0.08f) c = field;
  return c;
}

Colour wallpaperAt(Vec2 p) {
  const Colour base = rgb(0xd9cfb2), stripe = rgb(0xc5b894), motif = rgb(0xa89a72);
  Colour c = std::abs(fract(p.x * 4.0f) - 0.5f) < 0.08f ? stripe : base;
  // A small lozenge between stripes, every other row offset.
  const Vec2 cell{fract(p.x * 4.0f + 0.5f) - 0.5f, fract(p.y * 8.0f) - 0.5f};
  // Half-widths are 0.11 of a cell 1/4 wide and 0.22 of a cell 1/8 high, both 0.0275, so the
  // lozenge is as wide as it is high.
  if (std::abs(cell.x) * 2.0f + std::abs(cell.y) < 0.22f) c = motif;
  return c;
}

}  // namespace

Picture room0FloorPicture() {
  return {256, 256,
          [](Image& img) {
            const Noise noise(71);
            // Plain felt-like flooring: broad clouds and a fine weave, both tiling.
            fill(img, viewOf(img, {Vec2(0), Vec2(1)}), [&](Vec2 p) {
              // The period equals the scale applied to p, here and for the weave; change them
              // together or the edges stop meeting.
              const float clouds = noise.fbm(p * 4.0f, 4, 0.5f, Vec2(4.0f));
              const float weave = noise.value(p * 128.0f, Vec2(128.0f));
              return scaled(rgb(0x544a40), 1.0f + 0.3f * clouds + 0.08f * weave);
            });
          },
          paths::kRoom0Floor, true};
}

Picture room1FloorPicture() {
  return {512, 512,
          [](Image& img) {
            const int rows = 4;
            const Wood oak({.light = rgb(0xb98a56),
                            .dark = rgb(0x7a5230),
                            .ringsPerUnit = 0.7f,
                            .ringWarp = 1.0f,
                            .fibreContrast = 0.25f,
                            .poreContrast = 0.2f,
                            .seed = 5,
                            .period = Vec2(12.0f)});
            const Noise tone(6);
            fill(img, viewOf(img, {Vec2(0), Vec2(1)}), [&](Vec2 p) {
              const Plank k = plankAt(p, rows);
              // The offset of 1.7 per row keeps the grain from running on into the next board.
              const Colour wood = scaled(
                  oak.at(p * 12.0f + Vec2(0, 1.7f * float(k.row))),
                  0.92f + 0.12f * tone.hash(k.row, int(std::floor(p.x + 0.37f * float(k.row)))));
              // Bevelled joints between boards, along and across.
              const float gap = std::min({k.across, 1.0f - k.across}) * 128.0f;
              const float joint = std::min(k.along, 1.0f - k.along) * 512.0f;
              return scaled(wood, 0.45f + 0.55f * smoothstep(0.0f, 2.5f, std::min(gap, joint)));
            });
          },
          paths::kRoom1Floor, true};
}

Picture room1RugPicture() {
  return {512, 512,
          [](Image& img) {
            const View view = viewOf(img, {Vec2(-1), Vec2(1)});
            // The pattern has hard edges, so each pixel averages 2 x 2 points.
            fill(img, view, rugAt, 2);
            const Noise noise(8);
            // Wool: knots and a little fading.
            modulate(img, view, [&](Vec2 p) {
              return 0.9f + 0.06f * noise.value(p * 180.0f) + 0.05f * noise.fbm(p * 4.0f, 2);
            });
          },
          paths::kRoom1Rug};
}

Picture room1WallPicture() {
  return {512, 512,
          [](Image& img) {
            const View view = viewOf(img, {Vec2(0), Vec2(1)});
            fill(img, view, wallpaperAt, 2);
            const Noise noise(9);
            modulate(img, view, [&](Vec2 p) {
              // The wall repeats, so this noise needs a period equal to its scale, unlike the
              // rug's.
              return 1.0f + 0.03f * noise.fbm(p * 16.0f, 3, 0.5f, Vec2(16.0f));
            });
          },
          paths::kRoom1Wall, true};
}

}  // namespace content
