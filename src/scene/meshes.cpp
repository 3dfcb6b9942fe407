/*
 * Generates triangle meshes as plain data, either by turning a profile around the y axis or by
 * placing flat quads. Everything built from scratch goes through a Builder, which collects
 * vertices and fixes the winding from their normals, so a shape with wrong normals also faces the
 * wrong way. lathe does the work for the round shapes, which differ mainly in the profile they
 * pass. transformed and merged take finished meshes and return new ones.
 */
#include "scene/meshes.h"

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <numbers>

namespace scene::meshes {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

class Builder {
 public:
  // Each call adds a new vertex, even at a position already used, which is what lets neighbouring
  // faces keep different normals and a hard edge.
  uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uvs.push_back(uv);
    return uint32_t(mesh_.positions.size() - 1);
  }
  // Winds the triangle to face the way its normals do.
  void triangle(uint32_t a, uint32_t b, uint32_t c) {
    const auto& p = mesh_.positions;
    const auto& n = mesh_.normals;
    // The cross product points to the side from which a, b, c run counter-clockwise. If that
    // opposes the summed normals, swapping two corners turns the triangle over, so callers may
    // pass either order.
    const Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  // Corners in order around the quad.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Splits along the diagonal from a to c; corners given out of order would make the halves
    // overlap.
    triangle(a, b, c);
    triangle(a, c, d);
  }
  // Moves the mesh out, so this is the last call on a builder.
  Mesh take() { return std::move(mesh_); }

 private:
  Mesh mesh_;
};

// Angle 0 points along +z and a quarter turn along +x. lathe also uses it for normals, with the
// outward part as r and the upward part as y.
Vec3 onRing(float r, float y, float angle) { return {r * std::sin(angle), y, r * std::cos(angle)}; }

// Flat quad in the xz plane facing +y.
void flatQuad(Builder& b, const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3) {
  const Vec3 up = engine::kUp;
  const auto at = [&](const Vec3& p) { return b.vertex(p, up, {p.x, p.z}); };
  b.quad(at(p0), at(p1), at(p2), at(p3));
}

}  // namespace

MeshPtr share(Mesh mesh) { return std::make_shared<const Mesh>(std::move(mesh)); }

// Each run of the profile is one smooth strip, and runs share no vertices, so a crease is made by
// ending one run and starting the next at the same point with another normal. Texture coordinates
// are measured over the whole profile, so they stay continuous from run to run.
Mesh lathe(const Profile& profile, int segments, LatheUv uv) {
  float maxR = 0.0f, minY = std::numeric_limits<float>::max(), maxY = -minY;
  for (const auto& run : profile)
    for (const ProfilePoint& p : run) {
      maxR = std::max(maxR, p.r);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
  // A flat profile such as annulus has no height; the floor avoids dividing by zero.
  const float spanY = std::max(maxY - minY, 1e-6f);
  Builder b;
  for (const auto& run : profile) {
    std::vector<uint32_t> previous;
    float previousR = 0.0f;
    for (const ProfilePoint& p : run) {
      std::vector<uint32_t> ring;
      // One vertex more than there are segments: the last lies on the first but has f = 1, so the
      // texture ends there instead of running backwards across the final segment.
      for (int s = 0; s <= segments; ++s) {
        const float f = float(s) / float(segments);
        const float angle = f * kTau;
        const Vec3 pos = onRing(p.r, p.y, angle);
        const Vec3 normal = glm::normalize(onRing(p.normal.x, p.normal.y, angle));
        const Vec2 texel = uv == LatheUv::Planar
                               ? Vec2(0.5f + pos.x / (2.0f * maxR), 0.5f + pos.z / (2.0f * maxR))
                               : Vec2((p.y - minY) / spanY, f);
        ring.push_back(b.vertex(pos, normal, texel));
      }
      // A ring on the axis closes a cap: one triangle a segment, not a quad of which one
      // half has no area.
      if (!previous.empty())
        for (int s = 0; s < segments; ++s) {
          // The test is exact, so a profile has to give a literal 0 for a point on the axis.
          if (previousR == 0.0f)
            b.triangle(previous[s], ring[s + 1], ring[s]);
          else if (p.r == 0.0f)
            b.triangle(previous[s], previous[s + 1], ring[s]);
          else
            b.quad(previous[s], previous[s + 1], ring[s + 1], ring[s]);
        }
      previous = std::move(ring);
      previousR = p.r;
    }
  }
  return b.take();
}

// Centred on y = 0, with only the top edge bevelled. Three runs keep the bottom, side and top
// creased apart. For radius 1, thickness 0.4 and bevel 0.1 the side goes through (1, -0.2), (1,
// 0.1) and (0.9, 0.2); with bevel 0 it is just (1, -0.2) to (1, 0.2).
Mesh disc(float radius, float thickness, float bevel, int segments) {
  const float h = thickness * 0.5f;
  std::vector<ProfilePoint> side{{radius, -h, {1, 0}}};
  // One chamfer with its normals turning smoothly across it reads as a rounded edge.
  const int bevelSteps = bevel > 0.0f ? 1 : 0;  // without a bevel, one straight side
  for (int i = 0; i <= bevelSteps; ++i) {
    const float a = bevelSteps > 0 ? float(i) / float(bevelSteps) * kTau * 0.25f : 0.0f;
    const Vec2 n(std::cos(a), std::sin(a));
    side.push_back({radius - bevel + bevel * n.x, h - bevel + bevel * n.y, n});
  }
  const Profile profile{{{0, -h, {0, -1}}, {radius, -h, {0, -1}}},
                        side,
                        {{radius - bevel, h, {0, 1}}, {0, h, {0, 1}}}};
  return lathe(profile, segments, LatheUv::Planar);
}

// `e` holds half extents. Each of the six faces gets its own four vertices, so the edges stay
// sharp.
Mesh box(const Vec3& e, float uvPerUnit) {
  Builder b;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n(0.0f);
      n[axis] = sign;
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      uint32_t corner[4];
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        // n * e is zero except along the face's axis, which puts the point in the face's plane;
        // the next two lines fill in the other axes.
        Vec3 p = n * e;
        p[u] = su[k] * e[u];
        p[v] = sv[k] * e[v];
        // A positive uvPerUnit keeps the texture at one scale whatever the size; otherwise each
        // face shows it once, stretched to fit.
        const Vec2 texel = uvPerUnit > 0.0f ? Vec2(p[u], p[v]) * uvPerUnit
                                            : Vec2((su[k] + 1) * 0.5f, (sv[k] + 1) * 0.5f);
        corner[k] = b.vertex(p, n, texel);
      }
      b.quad(corner[0], corner[1], corner[2], corner[3]);
    }
  return b.take();
}

Mesh plane(float halfX, float halfZ, float uvPerUnit) {
  Builder b;
  uint32_t c[4];
  const float sx[4] = {-1, 1, 1, -1}, sz[4] = {-1, -1, 1, 1};
  for (int k = 0; k < 4; ++k) {
    const Vec3 p(sx[k] * halfX, 0, sz[k] * halfZ);
    const Vec2 texel = uvPerUnit > 0.0f ? Vec2(p.x, p.z) * uvPerUnit
                                        : Vec2((sx[k] + 1) * 0.5f, (sz[k] + 1) * 0.5f);
    c[k] = b.vertex(p, engine::kUp, texel);
  }
  b.quad(c[0], c[1], c[2], c[3]);
  return b.take();
}

namespace {

// Grid lines of the surface, symmetric and ending exactly at the rails: corner squares around
// the holes, fine enough to follow them, and a coarser middle.
std::vector<float> surfaceLines(float half, float pocketSpan, int cornerCells, int middleCells) {
  std::vector<float> upper;
  // For half 10, span 2, 8 corner cells and 2 middle cells, inner is 8 and the upper lines are 8,
  // 8.25 up to 9.75, and 10. Mirrored around 0 that makes 19 lines, or 18 cells. middleCells has
  // to be even, because half of it goes to each side.
  const float inner = half - pocketSpan;
  for (int i = middleCells / 2; i > 0; --i) upper.push_back(inner * float(i) / (middleCells / 2));
  for (int i = 1; i < cornerCells; ++i)
    upper.push_back(inner + pocketSpan * float(i) / cornerCells);
  // Added as given instead of computed, so rounding can't leave a gap at the rail.
  upper.push_back(half);
  std::sort(upper.begin(), upper.end());
  std::vector<float> lines;
  for (auto it = upper.rbegin(); it != upper.rend(); ++it) lines.push_back(-*it);
  lines.push_back(0.0f);
  lines.insert(lines.end(), upper.begin(), upper.end());
  return lines;
}

// The corner square minus its hole: quads from the square's border in to the hole's edge.
void cornerAroundHole(Builder& b, const std::vector<Vec2>& border, const Vec2& centre, float radius,
                      float half) {
  const auto at = [&](const Vec2& p) {
    // The same mapping as uvOf in boardSurface, so the texture runs on from the grid into the
    // corners.
    return b.vertex(Vec3(p.x, 0, p.y), engine::kUp, (p + half) / (2 * half));
  };
  for (size_t i = 0; i < border.size(); ++i) {
    const Vec2 p0 = border[i], p1 = border[(i + 1) % border.size()];
    // Slides the border point along its ray from the centre onto the circle: with centre (9, 9)
    // and radius 1, (10, 10) goes to about (9.71, 9.71). The hole must fit inside the square, or
    // the quads would fold over.
    const Vec2 h0 = centre + radius * glm::normalize(p0 - centre);
    const Vec2 h1 = centre + radius * glm::normalize(p1 - centre);
    b.quad(at(p0), at(p1), at(h1), at(h0));
  }
}

// Grid points around the square of lines first..first + cells, in order.
std::vector<Vec2> squareBorder(const std::vector<float>& lines, int firstX, int firstZ, int cells) {
  // Each side leaves its last corner to the next one, so no point appears twice: 8 cells give 32
  // points. The caller closes the loop from the last back to the first.
  std::vector<Vec2> border;
  const auto point = [&](int i, int j) { return Vec2(lines[firstX + i], lines[firstZ + j]); };
  for (int k = 0; k < cells; ++k) border.push_back(point(k, 0));
  for (int k = 0; k < cells; ++k) border.push_back(point(cells, k));
  for (int k = cells; k > 0; --k) border.push_back(point(k, cells));
  for (int k = cells; k > 0; --k) border.push_back(point(0, k));
  return border;
}

}  // namespace

Mesh boardSurface(float half, float pocketCentre, float pocketRadius) {
  constexpr int kCornerCells = 8, kMiddleCells = 2;
  // This span also puts the hole in the middle of its square: for half 10 and centre 9, the square
  // runs from 8 to 10.
  const float span = 2 * (half - pocketCentre);  // the hole touches both rails
  const std::vector<float> lines = surfaceLines(half, span, kCornerCells, kMiddleCells);
  const int n = int(lines.size()) - 1;
  const auto inCorner = [&](int i) { return i < kCornerCells || i >= n - kCornerCells; };
  const auto uvOf = [&](float x, float z) { return Vec2(x + half, z + half) / (2 * half); };
  Builder b;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Only cells that are in a corner band on both axes are left out; cornerAroundHole fills
      // those four squares.
      if (inCorner(i) && inCorner(j)) continue;
      uint32_t c[4];
      const int di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
      for (int k = 0; k < 4; ++k) {
        const float x = lines[i + di[k]], z = lines[j + dj[k]];
        c[k] = b.vertex(Vec3(x, 0, z), engine::kUp, uvOf(x, z));
      }
      b.quad(c[0], c[1], c[2], c[3]);
    }
  for (int firstX : {0, n - kCornerCells})
    for (int firstZ : {0, n - kCornerCells}) {
      const Vec2 centre(firstX == 0 ? -pocketCentre : pocketCentre,
                        firstZ == 0 ? -pocketCentre : pocketCentre);
      // The border uses the grid's own lines, so its points meet those of the neighbouring cells
      // and no cracks show.
      cornerAroundHole(b, squareBorder(lines, firstX, firstZ, kCornerCells), centre, pocketRadius,
                       half);
    }
  return b.take();
}

Mesh frame(float half, float width, float height, float depth, float uvPerUnit) {
  // Cross-section from the inner bottom, over the rounded top, to the outer bottom; w runs
  // outward from the inner face.
  struct Section {
    float w, h;
    Vec2 normal;  // (outward, up)
  };
  // The two roundings together take at most 0.7 of the width, so a flat strip always remains on
  // top.
  const float round = std::min(width, height) * 0.35f;
  std::vector<Section> section{{0, -depth, {-1, 0}}};
  constexpr int kArcSteps = 6;
  for (int edge = 0; edge < 2; ++edge)
    for (int i = 0; i <= kArcSteps; ++i) {
      const float a = float(i) / kArcSteps * kTau * 0.25f;
      // Inner edge turns from facing in to facing up; the outer from up to facing out.
      const Vec2 n = edge == 0 ? Vec2(-std::cos(a), std::sin(a)) : Vec2(std::sin(a), std::cos(a));
      const float cw = edge == 0 ? round : width - round;
      // The inner arc climbs from (0, height - round) to (round, height) and the outer one mirrors
      // it. The straight parts between need no points of their own, since consecutive entries are
      // joined.
      section.push_back({cw + round * n.x, height - round + round * n.y, n});
    }
  section.push_back({width, -depth, {1, 0}});

  // Distance travelled along the section, used as a texture coordinate so that the grain isn't
  // stretched over the curves.
  std::vector<float> along{0};
  for (size_t i = 1; i < section.size(); ++i)
    along.push_back(along.back() + glm::length(Vec2(section[i].w - section[i - 1].w,
                                                    section[i].h - section[i - 1].h)));
  Builder b;
  // Four copies of the section, a quarter turn apart, each with its own vertices so that shading
  // breaks at the mitres.
  for (int side = 0; side < 4; ++side) {
    const float angle = float(side) * kTau * 0.25f;
    const Vec3 out(std::sin(angle), 0, std::cos(angle));
    const Vec3 tangent(out.z, 0, -out.x);
    std::vector<uint32_t> previous;
    for (size_t i = 0; i < section.size(); ++i) {
      const Section& s = section[i];
      const float reach = half + s.w;  // mitred: each line ends on the corner diagonal
      const Vec3 n = glm::normalize(out * s.normal.x + engine::kUp * s.normal.y);
      std::vector<uint32_t> line;
      // With half 10, the line at w = 1 runs from -11 to 11 at distance 11, ending where the next
      // side's line begins.
      for (float t : {-reach, reach}) {
        const Vec3 p = out * reach + tangent * t + engine::kUp * s.h;
        line.push_back(b.vertex(p, n, Vec2(t, along[i]) * uvPerUnit));
      }
      if (!previous.empty()) b.quad(previous[0], previous[1], line[1], line[0]);
      previous = std::move(line);
    }
  }
  return b.take();
}

// The normals point inwards and up, so the cup is seen from inside; the top stays open.
Mesh pocketCup(float radius, float depth, int segments) {
  const float bottom = -depth;
  const Profile inside{{{radius, 0, {-1, 0}}, {radius, bottom, {-1, 0}}},
                       {{radius, bottom, {0, 1}}, {0, bottom, {0, 1}}}};
  return lathe(inside, segments, LatheUv::Wrapped);
}

Mesh annulus(float inner, float outer, int segments) {
  const Profile ring{{{inner, 0, {0, 1}}, {outer, 0, {0, 1}}}};
  return lathe(ring, segments, LatheUv::Planar);
}

Mesh rimFringe(float radius, int sides, float width, float height, Vec2 normal) {
  // The distance from the centre to the middle of a side of a polygon with `sides` corners.
  // Starting there covers the slivers between a coarse disc's straight edges and the true circle;
  // for 32 sides that is 0.995 of the radius.
  const float inner = radius * std::cos(kTau * 0.5f / float(sides));
  const Profile ring{{{inner, height, normal}, {radius + width, height, normal}}};
  Mesh m = lathe(ring, 2 * sides, LatheUv::Planar);
  // lathe scaled the texture to the fringe's outer edge. Measuring by `radius` instead lines it up
  // with a planar disc of that radius, so coordinates past the rim leave the 0 to 1 range.
  for (size_t i = 0; i < m.uvs.size(); ++i)
    m.uvs[i] = Vec2(0.5f) + Vec2(m.positions[i].x, m.positions[i].z) / (2.0f * radius);
  return m;
}

Mesh arrow(float width, float headWidth, float headLength) {
  Builder b;
  // The arrow is 1 long in z, so headLength is a fraction of it: 0.25 puts the neck at 0.75.
  const float w = width / 2, hw = headWidth / 2, neck = 1.0f - headLength;
  flatQuad(b, {-w, 0, 0}, {w, 0, 0}, {w, 0, neck}, {-w, 0, neck});
  const auto at = [&](const Vec3& p) { return b.vertex(p, engine::kUp, {p.x, p.z}); };
  b.triangle(at({-hw, 0, neck}), at({hw, 0, neck}), at({0, 0, 1}));
  return b.take();
}

// One unit long from the origin along +z, so a scale in z sets the length.
Mesh lineStrip(float width) {
  Builder b;
  const float w = width / 2;
  flatQuad(b, {-w, 0, 0}, {w, 0, 0}, {w, 0, 1}, {-w, 0, 1});
  return b.take();
}

Mesh cue(float length, float tipRadius, float buttRadius, int segments) {
  // The profile hangs from y = 0 down to -length; the quarter turn about x carries y to z, which
  // leaves the butt at z = -length.
  const Profile stick{{{0, -length, {0, -1}}, {buttRadius, -length, {0, -1}}},
                      {{buttRadius, -length, {1, 0}}, {tipRadius, 0, {1, 0}}},
                      {{tipRadius, 0, {0, 1}}, {0, 0, {0, 1}}}};
  // Turned about y, then laid along z with the tip at the origin.
  const engine::Mat4 lay = glm::rotate(engine::Mat4(1.0f), kTau * 0.25f, engine::kRight);
  return transformed(lathe(stick, segments, LatheUv::Wrapped), lay);
}

Mesh shade(float top, float bottom, float height, int segments) {
  // Perpendicular to the slope: for top 1, bottom 2 and height 1 the side runs (1, -1) and the
  // normal is (0.71, 0.71).
  const Vec2 n = glm::normalize(Vec2(height, bottom - top));
  const Profile cone{{{top, 0, n}, {bottom, -height, n}}};
  return lathe(cone, segments, LatheUv::Wrapped);
}

Mesh transformed(const Mesh& mesh, const engine::Mat4& m) {
  Mesh out = mesh;
  // Normals need the inverse transpose to stay perpendicular under uneven scaling. Indices are
  // kept as they are, so `m` must not mirror, or the winding would oppose the normals.
  const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
  for (Vec3& p : out.positions) p = Vec3(m * engine::Vec4(p, 1.0f));
  for (Vec3& n : out.normals) n = glm::normalize(normalMatrix * n);
  return out;
}

Mesh merged(const std::vector<Mesh>& parts) {
  Mesh out;
  for (const Mesh& part : parts) {
    // Taken before this part's vertices are added: after a first part of 4 vertices, index 0 of
    // the second becomes 4.
    const uint32_t base = uint32_t(out.positions.size());
    out.positions.insert(out.positions.end(), part.positions.begin(), part.positions.end());
    out.normals.insert(out.normals.end(), part.normals.begin(), part.normals.end());
    out.uvs.insert(out.uvs.end(), part.uvs.begin(), part.uvs.end());
    for (uint32_t i : part.indices) out.indices.push_back(base + i);
  }
  return out;
}

}  // namespace scene::meshes
