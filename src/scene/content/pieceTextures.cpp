#include "scene/content/pieceTextures.h"

#include <array>
#include <cmath>
#include <numbers>

#include "scene/content/discShading.h"
#include "scene/content/resourcePaths.h"

namespace content {

namespace {

constexpr std::array<float, 4> kGrooves = {0.12f, 0.4f, 0.66f, 0.84f};

Colour pieceColour(Piece piece) {
  switch (piece) {
    case Piece::White:
      return rgb(0xefe4c8);
    case Piece::Black:
      return rgb(0x24201e);
    case Piece::Queen:
      return rgb(0xc3202c);
  }
  return {};
}

const char* piecePath(Piece piece) {
  switch (piece) {
    case Piece::White:
      return paths::kCoinWhite;
    case Piece::Black:
      return paths::kCoinBlack;
    case Piece::Queen:
      return paths::kQueen;
  }
  return "";
}

Colour pieceAt(Piece piece, const Disc& disc, Vec2 p) {
  const Vec2 q = (p - disc.centre) / disc.radius;
  // Fine lathe lines between the grooves.
  const float lathe =
      1.0f + 0.03f * std::sin(glm::length(q) * 2.0f * std::numbers::pi_v<float> * 23.0f);
  return lit(scaled(pieceColour(piece), lathe), discRelief(q, kGrooves, 0.035f));
}

}  // namespace

void drawPiece(Image& image, const View& view, Piece piece, const Disc& disc, bool picture) {
  if (picture) drawDropShadow(image, view, disc);
  draw(image, view, circle(disc.centre, disc.radius),
       [&](Vec2 p) { return pieceAt(piece, disc, p); });
  if (picture) drawGloss(image, view, disc);
}

engine::Texture pieceTexture(Piece piece) {
  Image img(256, 256);
  const View view = unitView(img);
  // Outside the disc: the rim's colour, so mipmaps do not bleed another colour in.
  fill(img, view, [&](Vec2) { return scaled(pieceColour(piece), 0.75f); });
  drawPiece(img, view, piece, {Vec2(0), 1.0f}, false);
  return img.toTexture(piecePath(piece));
}

engine::Texture strikerTexture(int design) {
  Image img(256, 256);
  const View view = unitView(img);
  fill(img, view, [&](Vec2) { return rgb(0xd8d8d4); });
  drawStriker(img, view, design, {Vec2(0), 1.0f}, false);
  return img.toTexture(paths::striker(design));
}

// The design as a picture for the interface: round, on nothing, with its shadow and gloss.
engine::Texture strikerSprite(int design) {
  Image img(256, 256);
  drawStriker(img, unitView(img), design, {Vec2(0), 0.9f}, true);
  return img.toTexture(paths::strikerSprite(design));
}

engine::Texture shadowTexture() {
  Image img(128, 128);
  fill(img, unitView(img), [](Vec2 p) {
    const float r = glm::length(p);
    // Dark under the piece and at its rim, fading to nothing a little beyond it.
    return rgb(0x000000, 0.7f * (1.0f - smoothstep(0.5f, 1.0f, r)));
  });
  return img.toTexture(paths::kShadow);
}

}  // namespace content
