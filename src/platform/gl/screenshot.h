#pragma once
// Screenshots: the default framebuffer read back after drawing, before the swap shows it.
#include <ctime>
#include <string>

#include "platform/graphics.h"
#include "platform/maths.h"

namespace engine::gl {

// The default framebuffer's pixels, RGBA8 rows bottom to top, made opaque.
Texture readFramebuffer(Vec2 size);
// Writes the default framebuffer as a PNG; false with one line in `error`.
bool saveScreenshot(const std::string& path, Vec2 size, std::string& error);
// "carrom-YYYYMMDD-HHMMSS.png" in local time.
std::string screenshotName(std::time_t when);

}  // namespace engine::gl
