/*
 * Copies the window's pixels into a texture, writes that as a PNG and builds time-stamped file
 * names.
 */
#include "platform/gl/screenshot.h"

#include <GLES3/gl3.h>

#include <cerrno>
#include <cstring>

#include "platform/imageFile.h"

namespace engine::gl {

Texture readFramebuffer(Vec2 size) {
  Texture t;
  t.width = int(size.x);
  t.height = int(size.y);
  // Sizes truncate, so 0.5 becomes 0 and returns an empty texture before any GL call.
  if (t.width <= 0 || t.height <= 0) return t;
  t.rgba.resize(size_t(t.width) * size_t(t.height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows must be unpadded to fit the buffer; this setting and the read binding outlast the call.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
  // A window without alpha reads back as whatever the driver leaves there.
  for (size_t i = 3; i < t.rgba.size(); i += 4) t.rgba[i] = 255;
  return t;
}

bool saveScreenshot(const std::string& path, Vec2 size, std::string& error) {
  const Texture frame = readFramebuffer(size);
  // Cleared so an older failure's reason is not reported.
  errno = 0;
  if (writePng(path, frame)) return true;
  error = "cannot write screenshot '" + path + "'" +
          (errno ? std::string(": ") + std::strerror(errno) : std::string());
  return false;
}

std::string screenshotName(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char name[64];
  // Two calls within one second give the same name.
  std::strftime(name, sizeof name, "carrom-%Y%m%d-%H%M%S.png", &local);
  return name;
}

}  // namespace engine::gl
