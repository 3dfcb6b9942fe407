#pragma once
// Surroundings of the board: the plain room and the furnished one.
#include "platform/graphics.h"

namespace content {

engine::Texture room0FloorTexture();  // 256x256, repeats
engine::Texture room1FloorTexture();  // 512x512, repeats; four boards across v
engine::Texture room1RugTexture();    // 512x512
engine::Texture room1WallTexture();   // 512x512, repeats

}  // namespace content
