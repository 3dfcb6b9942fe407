#pragma once
// Tops of the coins, the queen and the ten strikers (a disc inscribed in the square texture),
// the six cues and the shadow blob. The painters also serve the interface pictures.
#include "platform/graphics.h"
#include "scene/content/raster.h"

namespace content {

enum class Piece { White, Black, Queen };

// A disc on an image: centre and radius in drawing units.
struct Disc {
  Vec2 centre;
  float radius;
  Vec2 at(float x, float y) const { return centre + radius * Vec2(x, y); }
};

// `picture` adds a drop shadow and a gloss, for flat use in the interface.
void drawPiece(Image& image, const View& view, Piece piece, const Disc& disc, bool picture);
void drawStriker(Image& image, const View& view, int design, const Disc& disc, bool picture);

engine::Texture pieceTexture(Piece piece);   // 256x256
engine::Texture strikerTexture(int design);  // 256x256, design 0..9
engine::Texture strikerSprite(int design);   // 256x256, transparent round it
engine::Texture cueTexture(int design);      // 512x64, design 0..5; u butt to tip, v around
engine::Texture shadowTexture();             // 128x128

}  // namespace content
