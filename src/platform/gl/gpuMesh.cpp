/*
 * Packs a mesh's separate attribute arrays into one interleaved vertex buffer, uploads it with the
 * indices if there are any, and draws it as triangles. The bounds are taken once at upload, so
 * later changes to the mesh are not seen. It keeps a weak reference, so the upload does not keep
 * the mesh alive.
 */
#include "platform/gl/gpuMesh.h"

#include <vector>

namespace engine::gl {

namespace {

constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2;
constexpr int kFloatsPerVertex = 8;

std::vector<float> interleaved(const Mesh& mesh) {
  std::vector<float> v;
  v.reserve(mesh.positions.size() * kFloatsPerVertex);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    // Missing normals point up and missing texture coordinates are zero, so each vertex has the
    // full 8 floats the layout expects.
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : kUp;
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  return v;
}

Bounds boundsOf(const Mesh& mesh) {
  // A mesh without positions gets a zero box at the origin.
  if (mesh.positions.empty()) return {};
  Bounds b{mesh.positions[0], mesh.positions[0]};
  for (const Vec3& p : mesh.positions) {
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

}  // namespace

// The attributes start at bytes 0, 12 and 24 of a 32-byte vertex.
GpuMesh::GpuMesh(const std::shared_ptr<const Mesh>& mesh, unsigned serialNumber)
    : array({{kPosition, 3, GL_FLOAT, false, 0},
             {kNormal, 3, GL_FLOAT, false, 3 * sizeof(float)},
             {kUv, 2, GL_FLOAT, false, 6 * sizeof(float)}},
            kFloatsPerVertex * sizeof(float), !mesh->indices.empty()),
      indexed(!mesh->indices.empty()),
      owner(mesh),
      serial(serialNumber),
      count(GLsizei(indexed ? mesh->indices.size() : mesh->positions.size())),
      hasUvs(mesh->uvs.size() >= mesh->positions.size()),
      bounds(boundsOf(*mesh)) {
  const std::vector<float> vertices = interleaved(*mesh);
  array.setVertices(vertices.data(), vertices.size() * sizeof(float));
  if (indexed) array.setIndices(mesh->indices.data(), mesh->indices.size() * sizeof(uint32_t));
  // Unbound so that later buffer calls cannot alter this mesh's vertex array.
  glBindVertexArray(0);
}

void GpuMesh::draw() const {
  array.bind();
  if (indexed)
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  else
    glDrawArrays(GL_TRIANGLES, 0, count);
}

}  // namespace engine::gl
