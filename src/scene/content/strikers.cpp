// The ten striker designs: printed under a clear, milky-white acrylic top.
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "scene/content/discShading.h"
#include "scene/content/pieceTextures.h"

namespace content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// A fraction of the disc's radius, as pearlAt divides positions by the radius before passing them
// on. The sun's backing disc, at 0.92, stops just inside it.
constexpr std::array<float, 1> kRimGroove = {0.93f};

// Lets a design give its sizes as fractions of the disc's radius, so it scales with the disc. It
// holds only references, so it must not outlive the call that made it.
struct Pen {
  Image& image;
  const View& view;
  const Disc& disc;
  void operator()(const Shape& s, const Colour& c) const { draw(image, view, s, c); }
  Shape circleAt(float x, float y, float r) const { return circle(disc.at(x, y), r * disc.radius); }
  Shape ringAt(float r, float w) const {
    return ring(disc.centre, r * disc.radius, w * disc.radius);
  }
};

float sq(float v) { return v * v; }

Colour pearlAt(const Disc& disc, Vec2 p) {
  const Vec2 q = (p - disc.centre) / disc.radius;
  const float r = glm::length(q);
  Colour c = mix(rgb(0xfbfaf6), rgb(0xd9e0e8), smoothstep(0.15f, 1.0f, r));
  // A soft white band around r = 0.55, half white at its middle and about 0.18 at r = 0.7. The
  // relief is applied afterwards, so it shades this tint too.
  c = mix(c, rgb(0xffffff), 0.5f * std::exp(-sq((r - 0.55f) / 0.15f)));
  return lit(c, discRelief(q, kRimGroove, 0.02f));
}

// An alpha of 0.9 lets a little of the pearl and its shading show through the print.
void classic(const Pen& pen) {
  const Colour blue = rgb(0x2a5db0, 0.9f);
  pen(pen.ringAt(0.78f, 0.06f), blue);
  pen(pen.ringAt(0.3f, 0.04f), blue);
  pen(pen.circleAt(0, 0, 0.07f), blue);
}

void redStar(const Pen& pen) {
  const Colour red = rgb(0xd23a2e, 0.92f);
  pen(star(pen.disc.centre, 0.62f * pen.disc.radius, 0.26f * pen.disc.radius, 5), red);
  pen(pen.ringAt(0.8f, 0.03f), red);
}

void ocean(const Pen& pen) {
  pen(pen.ringAt(0.725f, 0.35f), rgb(0x1f6fc0, 0.9f));
  // Same radius as the broad blue ring, so it must be drawn after it to show.
  pen(pen.ringAt(0.725f, 0.03f), rgb(0xffffff, 0.9f));
  pen(pen.circleAt(0, 0, 0.2f), rgb(0x7fb6e8, 0.9f));
}

void leaf(const Pen& pen) {
  const Disc& d = pen.disc;
  // The cosine makes five cycles from centre to rim: light green at r = 0, 0.2, 0.4 and dark at
  // 0.1, 0.3. The disc ends at 0.9, on a dark band.
  draw(pen.image, pen.view, pen.circleAt(0, 0, 0.9f), [&](Vec2 p) {
    const float r = glm::length(p - d.centre) / d.radius;
    return mix(rgb(0x2f9a4a, 0.92f), rgb(0x7cc96a, 0.92f),
               0.5f + 0.5f * std::cos(r * 2.0f * kPi * 5.0f));
  });
  pen(pen.circleAt(0, 0, 0.18f), rgb(0xf4f8ee));
}

void sun(const Pen& pen) {
  const Disc& d = pen.disc;
  pen(pen.circleAt(0, 0, 0.92f), rgb(0xfde3a0, 0.9f));
  const int rays = 12;
  for (int i = 0; i < rays; ++i) {
    // Rays are 30 degrees apart and each base spans 9 degrees either side of its axis, which
    // leaves gaps between them.
    const float a = 2.0f * kPi * float(i) / float(rays), w = kPi / float(rays) * 0.6f;
    const auto dir = [](float t) { return Vec2(std::cos(t), std::sin(t)); };
    pen(polygon({d.at(0, 0) + dir(a - w) * 0.28f * d.radius, d.at(0, 0) + dir(a) * 0.9f * d.radius,
                 d.at(0, 0) + dir(a + w) * 0.28f * d.radius}),
        rgb(0xf2b61f, 0.95f));
  }
  // Drawn last, and wider than the 0.28 at which the rays start, so it covers their bases.
  pen(pen.circleAt(0, 0, 0.32f), rgb(0xe8741c, 0.95f));
}

void dots(const Pen& pen) {
  const Colour purple = rgb(0x7a3fb0, 0.92f);
  pen(pen.ringAt(0.72f, 0.26f), purple);
  for (int i = 0; i < 10; ++i) {
    const float a = 2.0f * kPi * float(i) / 10.0f;
    // Dots sit on the purple ring's own radius, 36 degrees apart, and are 0.14 across against its
    // width of 0.26.
    pen(pen.circleAt(0.72f * std::cos(a), 0.72f * std::sin(a), 0.07f), rgb(0xffffff));
  }
  pen(pen.circleAt(0, 0, 0.15f), purple);
}

void checker(const Pen& pen) {
  const Colour ink = rgb(0x1f1f24, 0.95f);
  const float r = 0.85f;
  // Steps over every other one of eight 45 degree sectors, filling four. Each triangle reaches out
  // to 1.5, so even the middle of its far side, at about 1.39, lies beyond the circle, which alone
  // shapes the outer edge.
  for (int i = 0; i < 8; i += 2) {
    const float a0 = kPi * float(i) / 4.0f, a1 = a0 + kPi / 4.0f;
    pen(intersect(pen.circleAt(0, 0, r),
                  polygon({pen.disc.at(0, 0), pen.disc.at(1.5f * std::cos(a0), 1.5f * std::sin(a0)),
                           pen.disc.at(1.5f * std::cos(a1), 1.5f * std::sin(a1))})),
        ink);
  }
  pen(pen.ringAt(r, 0.04f), ink);
}

void spiral(const Pen& pen) {
  const Disc d = pen.disc;
  // Three arms: the level set of sin(3 angle + 10 r), divided by its gradient's length.
  const Shape arms{[d](Vec2 p) {
                     const Vec2 q = (p - d.centre) / d.radius;
                     // The floor avoids dividing by zero at the centre.
                     const float r = std::max(glm::length(q), 1e-3f);
                     // Positive inside an arm; subtracting 0.2 leaves the arms about 44% of each
                     // turn. The jump in atan2 doesn't show, as three times a full turn is a whole
                     // number of sine periods.
                     const float f = std::sin(3.0f * std::atan2(q.y, q.x) + 10.0f * r) - 0.2f;
                     // Negated because distances are negative inside, and multiplied by the radius
                     // because q is in disc units. At r = 0.5 the divisor is sqrt(36 + 100), about
                     // 11.7.
                     return -f * d.radius / std::sqrt(9.0f / (r * r) + 100.0f);
                   },
                   pen.circleAt(0, 0, 1).bounds};
  pen(intersect(arms, pen.circleAt(0, 0, 0.88f)), rgb(0xef7f1a, 0.92f));
  pen(pen.circleAt(0, 0, 0.12f), rgb(0xef7f1a));
}

void compass(const Pen& pen) {
  const Disc& d = pen.disc;
  // The shorter star is turned 45 degrees to point between the arms of the longer one, which is
  // drawn over its middle.
  pen(star(d.centre, 0.62f * d.radius, 0.2f * d.radius, 4, kPi / 4.0f), rgb(0x7fd0c8, 0.95f));
  pen(star(d.centre, 0.86f * d.radius, 0.22f * d.radius, 4), rgb(0x137a7a, 0.95f));
  pen(pen.ringAt(0.9f, 0.03f), rgb(0x137a7a, 0.95f));
}

void target(const Pen& pen) {
  const Colour red = rgb(0xd0202a, 0.95f), white = rgb(0xfbfaf6);
  // Discs go from largest to smallest, each covering the middle of the one before; another order
  // would hide the inner bands.
  pen(pen.circleAt(0, 0, 0.86f), red);
  pen(pen.circleAt(0, 0, 0.66f), white);
  pen(pen.circleAt(0, 0, 0.46f), red);
  pen(pen.circleAt(0, 0, 0.26f), white);
  pen(pen.circleAt(0, 0, 0.1f), red);
}

using Design = void (*)(const Pen&);
// The position here is the design number given to drawStriker, so reordering changes which striker
// gets which print. With fewer than ten entries the rest would be null and still pass the range
// check in at().
constexpr std::array<Design, 10> kDesigns = {classic, redStar, ocean,  leaf,    sun,
                                             dots,    checker, spiral, compass, target};

}  // namespace

// Layers go from bottom to top: shadow, pearl base, print, edge highlight, gloss. The shadow and
// gloss are added only when `picture` is set.
void drawStriker(Image& image, const View& view, int design, const Disc& disc, bool picture) {
  if (picture) drawDropShadow(image, view, disc);
  draw(image, view, circle(disc.centre, disc.radius), [&](Vec2 p) { return pearlAt(disc, p); });
  // A design outside 0..9 throws here, after the base has been painted. The temporary Pen lasts
  // until the design returns.
  kDesigns.at(size_t(design))({image, view, disc});
  // The clear top catches light at its edge.
  draw(image, view, ring(disc.centre, disc.radius * 0.965f, disc.radius * 0.03f),
       rgb(0xffffff, 0.45f));
  if (picture) drawGloss(image, view, disc);
}

}  // namespace content
