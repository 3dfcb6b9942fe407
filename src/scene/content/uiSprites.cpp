// Basic interface shapes, white so the interface can tint them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "scene/content/raster.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/sprites.h"

namespace content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Colour kWhite = rgb(0xffffff);

// A faint top-to-bottom shade keeps large tinted areas from looking flat.
Colour softShade(Vec2 p, float top, float bottom) {
  // Brightness runs from 0.9 at `bottom` to 1.0 at `top`, so callers pass the vertical extent of
  // the shape they fill.
  return scaled(kWhite, 0.9f + 0.1f * smoothstep(bottom, top, p.y));
}

engine::Texture sprite(int w, int h, const char* path,
                       const std::function<void(Image&, const View&)>& paint) {
  // The background is white with zero alpha, not black, so smoothing across a shape's edge mixes
  // in no dark fringe.
  Image img(w, h, withAlpha(kWhite, 0.0f));
  paint(img, unitView(img));
  return img.toTexture(path);
}

void panel(Image& img, const View& v) {
  const Shape box = roundBox(Vec2(0), Vec2(0.98f), 0.375f);
  draw(img, v, box, [](Vec2 p) { return softShade(p, 1.0f, -1.0f); });
  draw(img, v, outline(grown(box, -0.02f), 0.03f), rgb(0xd0d0d0));
}

void button(Image& img, const View& v) {
  // Sizes are half extents for a view whose x runs from about -1 to 1 and whose y keeps the
  // image's proportions: in 256 by 128, 0.45 nearly fills the 0.5 available.
  const Shape box = roundBox(Vec2(0), {0.97f, 0.45f}, 0.38f);
  draw(img, v, box, [](Vec2 p) { return softShade(p, 0.45f, -0.45f); });
  // The highlight has to be clipped to the box: at y 0.38 the rounded corner has narrowed to about
  // x 0.81, while the strip still reaches about 0.86.
  draw(img, v, intersect(box, roundBox({0.0f, 0.28f}, {0.9f, 0.12f}, 0.1f)), rgb(0xffffff, 0.6f));
}

void sliderHandle(Image& img, const View& v) {
  // Drawn first so the handle covers most of it. The offset leaves it showing below, at -0.92
  // against the handle's -0.82, but not above, at 0.80 against 0.82.
  draw(img, v, circle({0.03f, -0.06f}, 0.86f), rgb(0x000000, 0.3f), 0.12f);
  draw(img, v, circle(Vec2(0), 0.82f), kWhite);
  draw(img, v, ring(Vec2(0), 0.78f, 0.08f), rgb(0xc8c8c8));
}

void toggleBox(Image& img, const View& v) {
  const Shape box = roundBox(Vec2(0), Vec2(0.86f), 0.26f);
  draw(img, v, box, rgb(0xffffff, 0.25f));
  draw(img, v, outline(grown(box, -0.06f), 0.12f), kWhite);
}

void checkMark(Image& img, const View& v) {
  const Vec2 a{-0.6f, 0.02f}, b{-0.18f, -0.44f}, c{0.66f, 0.54f};
  // Both strokes share the point b, where their round ends fill the corner.
  draw(img, v, unite(capsule(a, b, 0.13f), capsule(b, c, 0.13f)), kWhite);
}

void gear(Image& img, const View& v) {
  const int teeth = 8;
  std::vector<Shape> parts{circle(Vec2(0), 0.64f)};
  for (int i = 0; i < teeth; ++i) {
    // Teeth sit 45 degrees apart. Each one starts at radius 0.55, inside the disc of 0.64, so no
    // gap opens between tooth and body; the base spans 0.52 of the 0.79 radians available, which
    // leaves the notches.
    const float a = 2.0f * kPi * float(i) / float(teeth);
    const auto at = [&](float r, float da) { return r * Vec2(std::cos(a + da), std::sin(a + da)); };
    parts.push_back(
        polygon({at(0.55f, -0.26f), at(0.92f, -0.15f), at(0.92f, 0.15f), at(0.55f, 0.26f)}));
  }
  // The hole is cut after everything is united, so it stays transparent.
  draw(img, v, subtract(uniteAll(parts), circle(Vec2(0), 0.28f)), kWhite);
}

void glowStar(Image& img, const View& v) {
  draw(img, v, circle(Vec2(0), 0.9f), [](Vec2 p) {
    // Alpha is 0.45 at the centre, about 0.11 halfway and 0 at the rim. Without the min, squaring
    // a negative value would make the glow rise again outside it.
    return rgb(0xffffff, 0.45f * std::pow(1.0f - std::min(glm::length(p) / 0.9f, 1.0f), 2.0f));
  });
  draw(img, v, star(Vec2(0), 0.92f, 0.38f, 5), kWhite);
}

void glowRing(Image& img, const View& v) {
  draw(img, v, ring(Vec2(0), 0.86f, 0.13f), rgb(0xffffff, 0.35f), 0.12f);
  draw(img, v, ring(Vec2(0), 0.86f, 0.05f), kWhite);
}

// An open book: two pages with lines of text.
Shape book() {
  std::vector<Shape> parts;
  for (const float side : {-1.0f, 1.0f}) {
    const Vec2 page{side * 0.42f, 0.0f};
    // The text lines are cut out, not painted, so the background shows through them. The pages
    // span 0.04 to 0.80 on each side, leaving a gap of 0.08 for the spine.
    parts.push_back(subtract(roundBox(page, {0.38f, 0.6f}, 0.08f),
                             uniteAll({roundBox(page + Vec2(0, 0.28f), {0.24f, 0.04f}, 0.03f),
                                       roundBox(page + Vec2(0, 0.08f), {0.24f, 0.04f}, 0.03f),
                                       roundBox(page + Vec2(0, -0.12f), {0.24f, 0.04f}, 0.03f),
                                       roundBox(page + Vec2(0, -0.32f), {0.16f, 0.04f}, 0.03f)})));
  }
  return uniteAll(parts);
}

// Three rising bars on a base line.
Shape barChart() {
  // Each bar's centre minus its half height is -0.6, so all three stand level; a new height needs
  // a new centre too. The tops come to 0, 0.4 and 0.8.
  return uniteAll({roundBox({-0.5f, -0.3f}, {0.15f, 0.3f}, 0.05f),
                   roundBox({0.0f, -0.1f}, {0.15f, 0.5f}, 0.05f),
                   roundBox({0.5f, 0.1f}, {0.15f, 0.7f}, 0.05f),
                   roundBox({0.0f, -0.72f}, {0.8f, 0.06f}, 0.04f)});
}

// A carrom coin seen from above: a rim, a groove and a plain centre.
void logoCoin(Image& img, const View& v, Vec2 centre, float r, Colour face, Colour groove) {
  draw(img, v, circle(centre + Vec2(0.006f, -0.014f), r * 1.04f), rgb(0x000000, 0.45f), 0.02f);
  // The face is scaled by 1.1 at its top edge, falling to 0.85 at the bottom.
  draw(img, v, circle(centre, r),
       [&](Vec2 p) { return scaled(face, 1.1f - 0.25f * smoothstep(-r, r, centre.y - p.y)); });
  draw(img, v, ring(centre, r * 0.72f, r * 0.07f), groove);
  draw(img, v, ring(centre, r * 0.35f, r * 0.06f), groove);
}

void logoPlaque(Image& img, const View& v) {
  const Shape board = roundBox(Vec2(0), {0.9f, 0.2f}, 0.1f);
  draw(img, v, roundBox({0.0f, -0.02f}, {0.91f, 0.21f}, 0.11f), rgb(0x000000, 0.5f), 0.04f);
  // Dark walnut with faint grain along its length, lighter at the top edge.
  draw(img, v, board, [](Vec2 p) {
    // One streak takes about 0.07 units of y, so the board's height of 0.4 holds nearly six; the
    // inner sine bends them along x.
    const float grain = 0.5f + 0.5f * std::sin(p.y * 90.0f + 6.0f * std::sin(p.x * 7.0f));
    return scaled(mix(rgb(0x2a160b), rgb(0x6b3d22), smoothstep(-0.2f, 0.2f, p.y)),
                  0.92f + 0.08f * grain);
  });
  draw(img, v, outline(grown(board, -0.018f), 0.022f), rgb(0xf0c35a));
  draw(img, v, outline(grown(board, -0.05f), 0.006f), rgb(0xf0c35a, 0.55f));
  logoCoin(img, v, {-0.73f, 0.0f}, 0.09f, rgb(0xf1e2c0), rgb(0xb69968));
  logoCoin(img, v, {0.73f, 0.0f}, 0.09f, rgb(0x34302c), rgb(0x6d655c));
}

struct ShapeSprite {
  const char* path;
  int width, height;
  std::function<void(Image&, const View&)> paint;
};

std::vector<ShapeSprite> shapeSprites() {
  // The shape is captured by value, because the paint function outlives the expression that built
  // it.
  const auto drawn = [](const Shape& s) {
    return [s](Image& img, const View& v) { draw(img, v, s, kWhite); };
  };
  return {
      {paths::kPanel, 128, 128, panel},
      {paths::kButton, 256, 128, button},
      {paths::kCircle, 128, 128, drawn(circle(Vec2(0), 0.96f))},
      {paths::kSliderTrack, 256, 32, drawn(roundBox(Vec2(0), {0.98f, 0.1f}, 0.1f))},
      {paths::kSliderHandle, 64, 64, sliderHandle},
      {paths::kToggleBox, 64, 64, toggleBox},
      {paths::kCheck, 64, 64, checkMark},
      {paths::kBackArrow, 128, 128, drawn(arrow({0.7f, 0.0f}, {-0.7f, 0.0f}, 0.12f, 0.75f))},
      {paths::kPause, 128, 128,
       drawn(unite(roundBox({-0.3f, 0.0f}, {0.17f, 0.68f}, 0.08f),
                   roundBox({0.3f, 0.0f}, {0.17f, 0.68f}, 0.08f)))},
      {paths::kGear, 128, 128, gear},
      {paths::kStar, 64, 64, glowStar},
      {paths::kRing, 128, 128, glowRing},
      {paths::kPlayIcon, 128, 128,
       drawn(grown(polygon({{-0.34f, 0.52f}, {-0.34f, -0.52f}, {0.56f, 0.0f}}), 0.1f))},
      {paths::kRulesIcon, 128, 128, drawn(book())},
      {paths::kStatsIcon, 128, 128, drawn(barChart())},
      {paths::kLogoPlaque, 512, 128, logoPlaque},
  };
}

}  // namespace

// Nothing is drawn until a maker is called. Each one owns its table entry, moved out of a
// temporary list, so it doesn't depend on the others and can be called again.
std::vector<std::function<engine::Texture()>> uiShapeSpriteMakers() {
  std::vector<std::function<engine::Texture()>> out;
  for (ShapeSprite& s : shapeSprites())
    out.push_back([s = std::move(s)] { return sprite(s.width, s.height, s.path, s.paint); });
  return out;
}

// An empty `only` selects every sprite. Paths are compared as text, unknown ones are ignored
// without notice, and the result keeps the table's order, not the order of `only`.
std::vector<engine::Texture> uiShapeSprites(std::initializer_list<std::string_view> only) {
  std::vector<engine::Texture> out;
  for (const ShapeSprite& s : shapeSprites())
    if (only.size() == 0 || std::find(only.begin(), only.end(), s.path) != only.end())
      out.push_back(sprite(s.width, s.height, s.path, s.paint));
  return out;
}

}  // namespace content
