#pragma once
// Light and relief on round pieces seen from above: grooves, bevelled rims, and the shadow and
// gloss that lift a flat picture of a piece off the interface.
#include <span>

#include "scene/content/pieceTextures.h"

namespace content {

// Brightness about 1 at q (disc coordinates, radius 1) for turned grooves at the given radii
// and a rounded rim, lit from the upper left.
float discRelief(Vec2 q, std::span<const float> grooves, float grooveWidth);
// Darker below 1; above 1 it also whitens, so relief shows on dark pieces too.
Colour lit(const Colour& base, float light);
void drawDropShadow(Image& image, const View& view, const Disc& disc);
void drawGloss(Image& image, const View& view, const Disc& disc);

}  // namespace content
