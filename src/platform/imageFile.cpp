#include "platform/imageFile.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace engine {

namespace {

png_image rgbaImage(int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  return image;
}

// A negative stride makes libpng walk our bottom-to-top rows from the top of the picture.
png_int_32 bottomUpStride(int width) { return -png_int_32(width) * 4; }

}  // namespace

// Encoded in memory and then written as plain bytes: libpng's own file writer removes the path
// when a write fails, whatever it names (a device node, a link, someone's file).
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * height * 4) return false;
  png_image image = rgbaImage(width, height);
  png_alloc_size_t size = 0;
  bool ok = png_image_write_get_memory_size(image, size, 0, rgba.data(), bottomUpStride(width),
                                            nullptr) != 0;
  std::vector<uint8_t> encoded(ok ? size : 0);
  ok = ok && png_image_write_to_memory(&image, encoded.data(), &size, 0, rgba.data(),
                                       bottomUpStride(width), nullptr) != 0;
  png_image_free(&image);
  if (!ok) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  ok = std::fwrite(encoded.data(), 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

bool writePng(const std::string& path, const Texture& texture) {
  return writePng(path, texture.width, texture.height, texture.rgba);
}

std::optional<Texture> readPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGBA;
  Texture t;
  t.path = path;
  t.width = int(image.width);
  t.height = int(image.height);
  t.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, t.rgba.data(), bottomUpStride(t.width), nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return t;
}

}  // namespace engine
