#pragma once
// PNG files for textures and screenshots. In memory rows run bottom to top (GL order); in the
// file they run top to bottom, as every viewer expects.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace engine {

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
bool writePng(const std::string& path, const Texture& texture);
// RGBA8, rows bottom to top; nothing when the file is missing or not a PNG.
std::optional<Texture> readPng(const std::string& path);

}  // namespace engine
