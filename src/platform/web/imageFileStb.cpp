// PNG files in a browser build, through the header-only stb coders (libpng is not built for it).
#include <cstring>

#include "platform/imageFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

// Rows are kept bottom to top; the files have them top to bottom.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) return false;
  stbi_flip_vertically_on_write(1);
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool writePng(const std::string& path, const Texture& texture) {
  return writePng(path, texture.width, texture.height, texture.rgba);
}

std::optional<Texture> readPng(const std::string& path) {
  int width = 0, height = 0, channels = 0;
  stbi_set_flip_vertically_on_load(1);
  stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) return std::nullopt;
  Texture t;
  t.path = path;
  t.width = width;
  t.height = height;
  t.rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
  stbi_image_free(pixels);
  return t;
}

}  // namespace engine
