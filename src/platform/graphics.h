#pragma once
// What the renderer draws: meshes with materials on scene objects, one directional light,
// a three-band ambient light, and textures and meshes registered under resource paths.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/maths.h"

namespace engine {

// Triangles; normals and uvs are per vertex (empty uvs: no texture lookup).
struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
};

// RGBA8, rows bottom to top (GL order).
struct Texture {
  std::string path;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  bool repeat = false;  // wrap instead of clamp
  bool smooth = true;   // linear filtering with mipmaps
};

struct Material {
  Vec4 color{1.0f};  // multiplies the texture; alpha used when transparent
  const Texture* texture = nullptr;
  bool transparent = false;  // blended, drawn after opaque objects, no depth writes
  bool unlit = false;        // colour as is: markers and guides
  float specular = 0.2f;
  float shininess = 32.0f;
  bool receiveShadows = true;
  bool cullBackFaces = false;  // for closed meshes, whose back faces never show
  // Above 0: a fringe round a disc's rim, its coverage fading over one pixel beyond this
  // distance from the local y axis. Without multisampling it smooths the silhouette; with
  // samples it is not drawn. Wants `transparent`.
  float fringeRadius = 0.0f;
};

// Draws its mesh at its object's transform. Disable it to switch the renderer off.
class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  std::shared_ptr<const Mesh> mesh;
  // A simpler stand-in that casts the shadow; none: the mesh casts its own.
  std::shared_ptr<const Mesh> shadowMesh;
  Material material;
  bool castShadows = true;
  int drawOrder = 0;  // among transparent renderers: lower first
};

// Directional: light travels along its object's forward axis.
class Light : public Behaviour<Light> {
 public:
  Vec3 color{1.0f};
  float intensity = 1.0f;
  bool shadows = true;
  float shadowExtent = 20.0f;  // half size of the square the shadow map covers around the origin
};

struct AmbientLight {
  Vec3 sky{0.45f, 0.45f, 0.5f};
  Vec3 equator{0.35f, 0.33f, 0.3f};
  Vec3 ground{0.2f, 0.18f, 0.15f};
};

struct RenderSettings {
  AmbientLight ambient;
  Vec3 clearColor{0.12f, 0.1f, 0.09f};
};

// Textures and sprites by resource path ("guiballs/0", "Avatars/2").
class Textures {
 public:
  const Texture& add(Texture texture);
  const Texture* find(const std::string& path) const;
  std::vector<const Texture*> all() const;
  // Frees the pixels of one of these once the GPU holds them; its size stays.
  void releasePixels(const Texture& texture);

 private:
  std::map<std::string, std::unique_ptr<Texture>> textures_;
};

struct NamedMesh {
  std::string path;
  std::shared_ptr<const Mesh> mesh;
};

// Meshes by resource path ("board/surface"), shared by the renderers that draw them.
class Meshes {
 public:
  void add(NamedMesh mesh) { meshes_[std::move(mesh.path)] = std::move(mesh.mesh); }
  // Null when none is registered there.
  std::shared_ptr<const Mesh> find(const std::string& path) const;
  std::vector<std::shared_ptr<const Mesh>> all() const;

 private:
  std::map<std::string, std::shared_ptr<const Mesh>> meshes_;
};

}  // namespace engine
