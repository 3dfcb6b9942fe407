#pragma once
// Surroundings of the board: the plain room and the furnished one.

namespace content {

struct Picture;  // raster.h

Picture room0FloorPicture();  // 256x256, repeats
Picture room1FloorPicture();  // 512x512, repeats; four boards across v
Picture room1RugPicture();    // 512x512
Picture room1WallPicture();   // 512x512, repeats

}  // namespace content
