/*
 * Paints the board, its frame and the pocket net from wood noise and distance shapes. The board
 * and frame functions only describe a picture: its size, a painting function to run later and a
 * path, while the net is painted at once. The board starts as a wood fill and the markings go over
 * it in turn, each covering what lies below. Markings and UV mapping both take their measures from
 * BoardLayout's defaults, which keeps the drawn lines and the world coordinates in step.
 */
#include "scene/content/boardTextures.h"

#include <cmath>

#include "scene/content/raster.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/wood.h"

namespace content {

namespace {

const Colour kInk = rgb(0x1e1510, 0.92f);
const Colour kRed = rgb(0xb02a1f, 0.95f);

// Quarter turns about the board centre: the four sides and corners share one drawing.
Vec2 turned(Vec2 p, int quarter) {
  // Each step maps (x, y) to (-y, x), so the side at (0, -9.5) goes to (9.5, 0) and then to (0,
  // 9.5).
  for (int i = 0; i < quarter; ++i) p = {-p.y, p.x};
  return p;
}

// Player 1's side (z = -baseline), turned to the other three.
void drawBaselines(Image& img, const View& view, const BoardLayout& b) {
  // The drawing's y axis stands for world z. On the first side the heavy outer line lies at -10.1
  // and the thin inner one at -8.9.
  const float l = b.baselineHalfLength, z = -b.baseline, h = b.stripHalfWidth;
  for (int q = 0; q < 4; ++q) {
    const auto at = [&](float x, float y) { return turned({x, y}, q); };
    draw(img, view, capsule(at(-l, z - h), at(l, z - h), 0.08f), kInk);
    draw(img, view, capsule(at(-l, z + h), at(l, z + h), 0.03f), kInk);
    // The ring's radius equals the strip's half width, so it touches both lines. End circles of
    // neighbouring sides, at (8.4, -9.5) and (9.5, -8.4), are 1.56 apart, more than their 1.2 of
    // two radii, so they stay separate.
    for (float end : {-l, l}) {
      draw(img, view, circle(at(end, z), h - 0.1f), kRed);
      draw(img, view, ring(at(end, z), h, 0.07f), kInk);
    }
  }
}

// From near the centre toward each pocket: a line, a head at the pocket end and an arc
// cupping the centre end.
void drawArrows(Image& img, const View& view, const BoardLayout& b) {
  const float pocketDistance = b.pocketCentre * std::sqrt(2.0f);
  // With the default layout the pocket centre is 18.47 from the middle, so the head lies at 15.73
  // and the tail at 5.73, outside the centre ring of 4.5. The line passes between the two end
  // circles of each corner.
  const float head = pocketDistance - b.pocketRadius - 1.9f, tail = head - 10.0f;
  const float arcRadius = 1.0f;
  for (int q = 0; q < 4; ++q) {
    const Vec2 d = turned(glm::normalize(Vec2(1, 1)), q), side{-d.y, d.x};
    const Vec2 tip = d * head;
    draw(img, view, capsule(d * tail, tip, 0.035f), kInk);
    for (float s : {-1.0f, 1.0f}) {
      draw(img, view, capsule(tip, tip - d * 0.6f + side * (s * 0.35f), 0.035f), kInk);
    }
    // The angle from the arc's centre back to the board's middle. Going 2.1 radians to each side
    // leaves the gap toward the pocket; the limits can pass pi, as in -4.46 to -0.26 for the first
    // arrow.
    const float back = std::atan2(-d.y, -d.x);
    draw(img, view, arc(d * (tail + arcRadius), arcRadius, 0.07f, back - 2.1f, back + 2.1f), kInk);
  }
}

void drawCentre(Image& img, const View& view, const BoardLayout& b) {
  const Vec2 o{0, 0};
  draw(img, view, ring(o, b.outerRadius, 0.08f), kInk);
  draw(img, view, ring(o, b.outerRadius - 0.18f, 0.035f), kInk);
  draw(img, view, circle(o, b.centreRadius), rgb(0xf1ddb4, 0.6f));
  draw(img, view, star(o, b.centreRadius * 0.82f, b.centreRadius * 0.34f, 8), kRed);
  draw(img, view, ring(o, b.centreRadius, 0.06f), kInk);
  draw(img, view, circle(o, 0.08f), kInk);
}

void drawPockets(Image& img, const View& view, const BoardLayout& b) {
  for (int q = 0; q < 4; ++q) {
    const Vec2 c = turned(Vec2(b.pocketCentre), q);
    // The soft shade goes first so that the hole covers all but its rim. Centre plus radius is
    // 13.06 + 0.84 = 13.9, the half size, so each hole just touches both rails.
    draw(img, view, circle(c, b.pocketRadius + 0.15f), rgb(0x3a2414, 0.5f), 0.3f);
    draw(img, view, circle(c, b.pocketRadius), rgb(0x0d0907));
  }
}

Colour boardWood(const Wood& wood, Vec2 p, float halfSize) {
  // Slightly brighter toward the middle, as worn varnish reads under a lamp.
  const float r = glm::length(p) / halfSize;
  // The factor is 1.04 in the middle, 0.97 halfway along a side and 0.90 in the corners, where r
  // squared is 2.
  return scaled(wood.at(p * 0.9f), 1.04f - 0.07f * r * r);
}

}  // namespace

BoardUvMapping boardUvMapping() { return {BoardLayout{}.halfSize}; }

Picture boardSurfacePicture() {
  return {kBoardTextureSize, kBoardTextureSize,
          [](Image& img) {
            const BoardLayout b;
            const View view = viewOf(img, {Vec2(-b.halfSize), Vec2(b.halfSize)});
            const Wood wood({.light = rgb(0xf2d7a6),
                             .dark = rgb(0xb98450),
                             .ringsPerUnit = 0.7f,
                             .ringWarp = 1.6f,
                             .ringSharpness = 10.0f,
                             .fibresPerUnit = 12.0f,
                             .fibreContrast = 0.3f,
                             .poreContrast = 0.06f,
                             .seed = 11});
            fill(img, view, [&](Vec2 p) { return boardWood(wood, p, b.halfSize); });
            drawCentre(img, view, b);
            drawBaselines(img, view, b);
            drawArrows(img, view, b);
            drawPockets(img, view, b);
          },
          paths::kBoard};
}

Picture framePicture() {
  return {512, 512,
          [](Image& img) {
            // Serves as both the wood's period and the width of the view; the two must stay equal
            // or the grain breaks where the texture repeats.
            const float units = 8.0f;
            const Wood wood({.light = rgb(0x8a4e2a),
                             .dark = rgb(0x3b1b0c),
                             .ringsPerUnit = 0.9f,
                             .ringWarp = 1.2f,
                             .fibreContrast = 0.3f,
                             .poreContrast = 0.2f,
                             .seed = 23,
                             .period = Vec2(units)});
            fill(img, viewOf(img, {Vec2(0), Vec2(units)}), [&](Vec2 p) { return wood.at(p); });
          },
          paths::kFrame, true};
}

// Dark cords over the darker gaps of a hole that goes down into shadow.
engine::Texture pocketNetTexture() {
  Image img(256, 256, rgb(0x0b0908));
  // Must be a whole number: crossing the texture then shifts each family by whole pitches and the
  // cords meet at the edges.
  const float cells = 8.0f;  // diamonds across the texture
  const float pitch = 1.0f / cells;
  // Distance to the nearest cord of the two diagonal families, in texture units.
  const auto cordDistance = [=](Vec2 p) {
    // Cords lie where f is 0.5. The sum or difference of x and y grows sqrt(2) times faster than
    // the true distance, hence the division. Using floor keeps f within 0 to 1 when x - y is
    // negative.
    const auto family = [&](float t) {
      const float f = t / pitch - std::floor(t / pitch);
      return std::abs(f - 0.5f) * pitch / std::sqrt(2.0f);
    };
    return std::min(family(p.x + p.y), family(p.x - p.y));
  };
  const float halfWidth = 0.006f;
  const Shape cords{[=](Vec2 p) { return cordDistance(p) - halfWidth; }, {Vec2(0), Vec2(1)}};
  const Colour cord = rgb(0x5a4c3e);
  draw(img, viewOf(img, {Vec2(0), Vec2(1)}), cords, [&](Vec2 p) {
    const float across = cordDistance(p) / halfWidth;  // round cord: darker at its sides
    return scaled(cord, 1.0f - 0.35f * across * across);
  });
  return img.toTexture(paths::kPocketNet, true);
}

}  // namespace content
