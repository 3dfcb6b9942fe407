// Three friendly flat portraits in round badges.
#include <array>
#include <numbers>

#include "scene/content/raster.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/sprites.h"

namespace content {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

enum class Hair { Short, Long, Cap };

// The cap takes the shirt colour, so with Hair::Cap the hair colour shows only in the brows.
struct Portrait {
  Colour badge, shirt, skin, hair, eyes;
  Hair style;
  bool blush;
};

const std::array<Portrait, 3> kPortraits = {{
    {rgb(0x4fa3c7), rgb(0x2b5d8c), rgb(0xe9b892), rgb(0x3b2416), rgb(0x2a1a12), Hair::Short, false},
    {rgb(0xf2a7a0), rgb(0x8a3f9c), rgb(0xc98d68), rgb(0x1f1310), rgb(0x24150f), Hair::Long, true},
    {rgb(0xa9b4c2), rgb(0x4f8f74), rgb(0xf0cfae), rgb(0x6b5a4a), rgb(0x33302e), Hair::Cap, false},
}};

// Draws clipped to the badge.
struct Painter {
  Image& image;
  const View& view;
  Shape badge;
  void operator()(const Shape& s, const Colour& c) const {
    draw(image, view, intersect(s, badge), c);
  }
};

// Has to run before the shirt, neck and head, which then cover its middle. The hair reaches about
// 0.55 from the axis and the head 0.42, so a strip stays visible at each side.
void hairBehind(const Painter& pen, const Portrait& p) {
  if (p.style != Hair::Long) return;
  pen(unite(ellipse({0.0f, 0.12f}, {0.56f, 0.6f}), roundBox({0.0f, -0.32f}, {0.54f, 0.4f}, 0.22f)),
      p.hair);
}

// Hair over the head: a hood with the face cut out along a curved hairline.
Shape hood(Vec2 faceCentre, Vec2 faceRadii) {
  // The box keeps only the part above y = 0. The ellipse is 0.06 wider than the head at each side
  // and rises to 0.64 against the head's 0.55, which gives the hair its thickness.
  return subtract(intersect(ellipse({0.0f, 0.1f}, {0.48f, 0.54f}),
                            roundBox({0.0f, 0.45f}, {0.6f, 0.45f}, 0.0f)),
                  ellipse(faceCentre, faceRadii));
}

void hairOnTop(const Painter& pen, const Portrait& p) {
  switch (p.style) {
    case Hair::Short:
      pen(hood({0.06f, -0.06f}, {0.38f, 0.42f}), p.hair);
      pen(ellipse({-0.18f, 0.44f}, {0.2f, 0.1f}), p.hair);  // a swept tuft at the parting
      break;
    case Hair::Long:
      pen(hood({-0.1f, -0.08f}, {0.42f, 0.4f}), p.hair);  // fringe swept to one side
      break;
    case Hair::Cap:
      // The box cuts the dome flat at y = 0.22; the brim, spanning 0.19 to 0.29, is drawn next and
      // hides part of that edge.
      pen(intersect(ellipse({0.0f, 0.2f}, {0.47f, 0.42f}),
                    roundBox({0.0f, 0.5f}, {0.6f, 0.28f}, 0.0f)),
          p.shirt);
      pen(roundBox({0.16f, 0.24f}, {0.36f, 0.05f}, 0.05f), scaled(p.shirt, 0.8f));  // the brim
      pen(circle({0.0f, 0.6f}, 0.045f), scaled(p.shirt, 0.8f));
      break;
  }
}

void face(const Painter& pen, const Portrait& p) {
  for (float s : {-1.0f, 1.0f}) {
    pen(ellipse({0.16f * s, 0.05f}, {0.055f, 0.075f}), p.eyes);
    // The 0.02 is not multiplied by s, so both glints sit on the same side of their eyes, as from
    // one light.
    pen(circle({0.16f * s + 0.02f, 0.075f}, 0.018f), rgb(0xffffff));
    pen(arc({0.16f * s, 0.1f}, 0.1f, 0.035f, kPi * 0.32f, kPi * 0.68f), scaled(p.hair, 0.9f));
    if (p.blush) pen(ellipse({0.25f * s, -0.1f}, {0.08f, 0.05f}), rgb(0xff6f7a, 0.35f));
  }
  // Angles around 1.5 pi take the bottom of a circle, so nose and mouth turn up at the ends; the
  // brows use the top, around 0.5 pi.
  pen(arc({0.0f, -0.05f}, 0.06f, 0.035f, kPi * 1.15f, kPi * 1.85f), scaled(p.skin, 0.78f));
  pen(arc({0.0f, -0.08f}, 0.18f, 0.045f, kPi * 1.2f, kPi * 1.8f), rgb(0x9c3030));
}

}  // namespace

// Paints back to front, so the order of the calls decides what hides what. An index outside 0 to 2
// makes at() throw std::out_of_range, a negative one too, since it becomes a huge size_t.
engine::Texture avatarSprite(int index) {
  const Portrait& p = kPortraits.at(size_t(index));
  Image img(256, 256);
  const View view = unitView(img);
  const Shape badge = circle(Vec2(0), 0.97f);
  draw(img, view, badge,
       [&](Vec2 q) { return mix(scaled(p.badge, 1.1f), p.badge, glm::length(q)); });
  const Painter pen{img, view, badge};
  hairBehind(pen, p);
  pen(ellipse({0.0f, -1.05f}, {0.78f, 0.52f}), p.shirt);
  pen(polygon({{-0.16f, -0.56f}, {0.16f, -0.56f}, {0.0f, -0.74f}}), scaled(p.skin, 0.92f));
  pen(roundBox({0.0f, -0.45f}, {0.14f, 0.16f}, 0.05f), scaled(p.skin, 0.88f));
  // Centred on the head's edge, so the head drawn next covers the inner half of each ear.
  for (float s : {-1.0f, 1.0f}) pen(circle({0.42f * s, 0.02f}, 0.09f), scaled(p.skin, 0.95f));
  pen(ellipse({0.0f, 0.05f}, {0.42f, 0.5f}), p.skin);
  hairOnTop(pen, p);
  face(pen, p);
  draw(img, view, ring(Vec2(0), 0.95f, 0.04f), rgb(0xffffff, 0.85f));
  return img.toTexture(paths::avatar(index));
}

}  // namespace content
