#pragma once
// The board's playing surface with its markings, the frame's wood and the pocket net.
#include "platform/graphics.h"
#include "platform/maths.h"

namespace content {

struct Picture;

// Where the markings sit, in world units on the board plane (x, z).
struct BoardLayout {
  float halfSize = 13.9f;  // inner rail faces
  float baseline = 9.5f;   // striker line, each side
  float baselineHalfLength = 8.4f;
  float stripHalfWidth = 0.6f;  // the two lines of a baseline, either side of it
  float centreRadius = 0.85f;
  float outerRadius = 4.5f;
  float pocketCentre = 13.06f;  // on both axes
  float pocketRadius = 0.84f;
};

// The board texture covers exactly the playing area: u along +x, v along +z, (0, 0) at
// (-halfSize, -halfSize); row 0 of the texture is v = 0.
struct BoardUvMapping {
  float halfSize = 13.9f;
  engine::Vec2 uv(float x, float z) const {
    return {(x + halfSize) / (2.0f * halfSize), (z + halfSize) / (2.0f * halfSize)};
  }
};

inline constexpr int kBoardTextureSize = 1024;

BoardUvMapping boardUvMapping();
// Painted a band of rows at a time while loading (raster.h).
Picture boardSurfacePicture();
Picture framePicture();              // 512x512, repeats
engine::Texture pocketNetTexture();  // 256x256, repeats

}  // namespace content
