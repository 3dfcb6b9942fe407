/*
 * Keeps textures and meshes in maps keyed by resource path, looks them up there and lists them in
 * path order. A texture's address holds for as long as the registry does, while a mesh is shared
 * and outlives its entry if someone still holds it.
 */
#include "platform/graphics.h"

namespace engine {

const Texture& Textures::add(Texture texture) {
  auto& slot = textures_[texture.path];
  // Replacing keeps the address, so materials holding it see the new pixels.
  if (slot) {
    *slot = std::move(texture);
  } else {
    slot = std::make_unique<Texture>(std::move(texture));
  }
  return *slot;
}

const Texture* Textures::find(const std::string& path) const {
  auto it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second.get();
}

void Textures::releasePixels(const Texture& texture) {
  auto it = textures_.find(texture.path);
  // A copy that merely carries a registered path is left alone. Swapping with an empty vector
  // gives the memory back, which clear() need not do.
  if (it != textures_.end() && it->second.get() == &texture)
    std::vector<uint8_t>().swap(it->second->rgba);
}

std::vector<const Texture*> Textures::all() const {
  std::vector<const Texture*> out;
  for (const auto& [path, texture] : textures_) out.push_back(texture.get());
  return out;
}

std::shared_ptr<const Mesh> Meshes::find(const std::string& path) const {
  auto it = meshes_.find(path);
  return it == meshes_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<const Mesh>> Meshes::all() const {
  std::vector<std::shared_ptr<const Mesh>> out;
  for (const auto& [path, mesh] : meshes_) out.push_back(mesh);
  return out;
}

}  // namespace engine
