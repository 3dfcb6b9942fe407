#pragma once
// A mesh uploaded to GL: positions, normals and texture coordinates interleaved, with its
// bounds for sorting by depth and for finding what it covers in a shadow map.
#include <memory>

#include "platform/gl/glCommon.h"
#include "platform/graphics.h"

namespace engine::gl {

struct Bounds {
  Vec3 lo{0.0f}, hi{0.0f};
  Vec3 centre() const { return (lo + hi) * 0.5f; }
};

struct GpuMesh {
  // Uploads `mesh`; `serial` tells it from an earlier upload at the same address.
  GpuMesh(const std::shared_ptr<const Mesh>& mesh, unsigned serial);

  void draw() const;
  // Expired: the mesh is gone and its address may now hold another.
  bool expired() const { return owner.expired(); }

  VertexArray array;
  bool indexed;
  std::weak_ptr<const Mesh> owner;
  unsigned serial;
  GLsizei count;
  bool hasUvs;
  Bounds bounds;
};

}  // namespace engine::gl
