// Pictures: HUD pieces, the level lock, and the guide and control-scheme choices.
#include <cmath>
#include <numbers>

#include "scene/content/pieceTextures.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/sprites.h"
#include "scene/content/wood.h"

namespace content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Colour kGuideWhite = rgb(0xffffff, 0.9f);

// Rounded tile behind a selection picture.
void drawTile(Image& img, const View& view, const Paint& paint) {
  const Shape tile = roundBox(Vec2(0), Vec2(0.96f), 0.22f);
  draw(img, view, grown(tile, 0.02f), rgb(0x2a1a10, 0.9f));
  draw(img, view, tile, paint);
}

// The one shot that the guide pictures share, in unitView coordinates. The aim must have unit
// length, because contact() measures travel along it with a dot product.
struct GuideScene {
  Disc striker{{-0.08f, -0.6f}, 0.2f};
  Disc coin{{0.2f, 0.3f}, 0.145f};
  Vec2 aim = glm::normalize(Vec2(0.2f, 1.0f));
  // Striker centre where it first touches the coin, along the aim.
  Vec2 contact() const {
    // Go to the point on the aim nearest the coin's centre, then step back by half the chord of a
    // circle with both radii. Here along is about 0.937, off2 0.0096 and r 0.345, so the striker
    // travels 0.937 - 0.331 = 0.607. The square root needs the aim to pass within r of the coin's
    // centre; keep that true when moving either disc.
    const Vec2 m = coin.centre - striker.centre;
    const float along = glm::dot(m, aim), r = striker.radius + coin.radius;
    const float off2 = glm::dot(m, m) - along * along;
    return striker.centre + aim * (along - std::sqrt(r * r - off2));
  }
};

// Type 3 adds its arrows to what type 2 draws, and type 0 leaves the tile without lines.
void drawGuideLines(Image& img, const View& view, const GuideScene& s, int type) {
  const Vec2 c = s.contact();
  if (type == 1) {
    // The long line runs from the striker to the board side.
    draw(img, view, capsule(s.striker.centre, s.striker.centre + s.aim * 1.55f, 0.024f),
         kGuideWhite);
  }
  if (type >= 2) {
    draw(img, view, capsule(s.striker.centre, c, 0.024f), kGuideWhite);
    draw(img, view, ring(c, s.striker.radius, 0.025f), kGuideWhite);
  }
  if (type == 3) {
    // n points from the contact to the coin's centre, the way the coin is pushed. Taking the aim's
    // part along n away leaves the sideways part for the striker. The hit must be off centre, or
    // there would be nothing left to normalise. Both arrows start clear of the coin and of the
    // contact ring.
    const Vec2 n = glm::normalize(s.coin.centre - c);
    const Vec2 glance = glm::normalize(s.aim - glm::dot(s.aim, n) * n);
    draw(img, view, arrow(s.coin.centre + n * 0.2f, s.coin.centre + n * 0.6f, 0.02f, 0.12f),
         rgb(0xffd54a, 0.95f));
    draw(img, view, arrow(c + glance * 0.24f, c + glance * 0.55f, 0.02f, 0.12f),
         rgb(0x8fd3ff, 0.95f));
  }
}

Shape sliderTrack(float x) { return roundBox({x, 0.0f}, {0.11f, 0.72f}, 0.11f); }

// A level of 0..1 maps to the track's height, so 0.62 puts the knob at y = 0.173. The fill is a
// box from -0.72 up to y, cut by the track to keep the rounded foot. The gradient spans the whole
// track, so a given height has the same colour at any level.
void drawFilledSlider(Image& img, const View& view, float x, float level) {
  draw(img, view, sliderTrack(x), rgb(0x10202e, 0.8f));
  const float y = -0.72f + 1.44f * level;
  draw(img, view,
       intersect(sliderTrack(x), roundBox({x, (y - 0.72f) / 2}, {0.2f, (y + 0.72f) / 2}, 0)),
       [](Vec2 p) { return mix(rgb(0xffb02e), rgb(0xe8452c), (p.y + 0.72f) / 1.44f); });
  draw(img, view, circle({x, y}, 0.17f), rgb(0xffffff));
  draw(img, view, ring({x, y}, 0.17f, 0.03f), rgb(0x3a4c5c));
}

void setPowerPicture(Image& img, const View& view) {
  drawFilledSlider(img, view, -0.45f, 0.62f);
  const Vec2 c{0.38f, -0.2f};
  draw(img, view, circle(c, 0.36f), rgb(0x8f1d14));
  draw(img, view, circle(c, 0.32f), [&](Vec2 p) {
    return mix(rgb(0xf0503a), rgb(0xb8261a), smoothstep(0.25f, -0.3f, p.y - c.y));
  });
  draw(img, view, ring(c, 0.22f, 0.05f), rgb(0xffffff, 0.9f));
  draw(img, view, circle(c, 0.09f), rgb(0xffffff, 0.9f));
}

void flickPicture(Image& img, const View& view) {
  draw(img, view, sliderTrack(-0.2f), rgb(0x10202e, 0.8f));
  // Two faint knobs trail the solid one in equal steps of 0.4, which reads as motion.
  for (float y : {-0.35f, 0.05f}) draw(img, view, circle({-0.2f, y}, 0.17f), rgb(0xffffff, 0.25f));
  draw(img, view, circle({-0.2f, 0.45f}, 0.17f), rgb(0xffffff));
  draw(img, view, arrow({0.3f, -0.55f}, {0.3f, 0.55f}, 0.035f, 0.16f), rgb(0xffd54a));
  draw(img, view, arrow({0.55f, 0.55f}, {0.55f, -0.6f}, 0.05f, 0.2f), rgb(0xff8a3a));
}

void cuePicture(Image& img, const View& view) {
  drawStriker(img, view, 0, {{0.0f, 0.45f}, 0.24f}, true);
  // The cue, pulled back from the striker.
  const Shape stick =
      polygon({{-0.03f, 0.05f}, {0.03f, 0.05f}, {0.065f, -0.95f}, {-0.065f, -0.95f}});
  draw(img, view, grown(stick, 0.015f), rgb(0x2a1a10));
  draw(img, view, stick, [](Vec2 p) { return p.y < -0.55f ? rgb(0x3b2013) : rgb(0xe8c890); });
  draw(img, view, roundBox({0.0f, 0.06f}, {0.032f, 0.03f}, 0.01f), rgb(0x3a6fb5));
  draw(img, view, arrow({0.42f, 0.0f}, {0.42f, -0.6f}, 0.045f, 0.18f), rgb(0xffd54a));
  // The dots sit at 0.145, 0.18 and 0.215, bridging the space from the cue's tip at 0.09 to the
  // striker's edge at 0.21.
  for (int i = 0; i < 3; ++i) {
    draw(img, view, circle({0.0f, 0.12f + 0.025f + 0.035f * float(i)}, 0.008f),
         rgb(0xffffff, 0.8f));
  }
}

}  // namespace

engine::Texture lockSprite() {
  Image img(128, 128);
  const View view = unitView(img);
  const Shape shackle = arc({0.0f, 0.12f}, 0.36f, 0.17f, 0.0f, kPi);
  // The legs are as wide as the arc's stroke and centred on its ends, so they continue it down
  // behind the body, whose top is at 0.08.
  const Shape legs = unite(roundBox({-0.36f, 0.0f}, {0.085f, 0.14f}, 0.0f),
                           roundBox({0.36f, 0.0f}, {0.085f, 0.14f}, 0.0f));
  const Shape body = roundBox({0.0f, -0.38f}, {0.6f, 0.46f}, 0.14f);
  const Colour dark = rgb(0x4a3208);
  // The outline goes down first, so the parts cover all but its outer 0.06.
  draw(img, view, grown(unite(unite(shackle, legs), body), 0.06f), dark);
  draw(img, view, unite(shackle, legs), rgb(0xc9ccd2));
  draw(img, view, body,
       [](Vec2 p) { return mix(rgb(0xffd86a), rgb(0xc8891c), smoothstep(0.0f, -0.8f, p.y)); });
  draw(img, view,
       unite(circle({0.0f, -0.28f}, 0.11f),
             polygon({{-0.06f, -0.3f}, {0.06f, -0.3f}, {0.09f, -0.58f}, {-0.09f, -0.58f}})),
       dark);
  return img.toTexture(paths::kLock);
}

// Indices 0 to 2 are cast to Piece and so depend on the order of that enum; 3 draws an empty slot.
engine::Texture guiBallSprite(int index) {
  Image img(128, 128);
  const View view = unitView(img);
  const Disc disc{Vec2(0.0f, 0.02f), 0.86f};
  if (index == 3) {
    draw(img, view, circle(disc.centre, disc.radius), rgb(0x000000, 0.3f));
    draw(img, view, ring(disc.centre, disc.radius - 0.05f, 0.08f), rgb(0xffffff, 0.55f));
  } else {
    drawPiece(img, view, Piece(index), disc, true);
  }
  return img.toTexture(paths::guiBall(index));
}

engine::Texture guideSprite(int type) {
  Image img(256, 256);
  const View view = unitView(img);
  const Wood wood({.light = rgb(0xf0d3a0), .dark = rgb(0xc08a50), .ringsPerUnit = 2.0f, .seed = 3});
  drawTile(img, view, [&](Vec2 p) { return wood.at(p * 3.0f); });
  const GuideScene scene;
  // The lines go under the pieces, which hide the ends that start at the striker's centre.
  drawGuideLines(img, view, scene, type);
  drawPiece(img, view, Piece::Black, scene.coin, true);
  drawStriker(img, view, 0, scene.striker, true);
  return img.toTexture(paths::guide(type));
}

engine::Texture controlSprite(int scheme) {
  Image img(256, 256);
  const View view = unitView(img);
  drawTile(img, view,
           [](Vec2 p) { return mix(rgb(0x3d6f8f), rgb(0x1f3b52), (1.0f - p.y) / 2.0f); });
  if (scheme == 0) setPowerPicture(img, view);
  if (scheme == 1) flickPicture(img, view);
  if (scheme == 2) cuePicture(img, view);
  return img.toTexture(paths::control(scheme));
}

}  // namespace content
