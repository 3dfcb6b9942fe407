#pragma once
// Meshes of the authored scene, generated in code. Every triangle is wound so that
// cross(b - a, c - a) points the way its vertex normals do, out of the surface.
#include <memory>
#include <vector>

#include "platform/graphics.h"
#include "platform/maths.h"

namespace scene::meshes {

using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

using MeshPtr = std::shared_ptr<const Mesh>;
MeshPtr share(Mesh mesh);

// A point of a profile turned about the y axis: radius, height and the normal in (r, y).
struct ProfilePoint {
  float r, y;
  Vec2 normal;
};
// Runs of points with smooth normals; a new run starts a hard edge.
using Profile = std::vector<std::vector<ProfilePoint>>;
enum class LatheUv { Planar, Wrapped };  // top view in a unit square / around and along y
Mesh lathe(const Profile& profile, int segments, LatheUv uv);

// Round piece standing on y = -thickness / 2, its top edge rounded by `bevel`; the top view
// maps a texture's inscribed disc.
Mesh disc(float radius, float thickness, float bevel, int segments);
// uvPerUnit 0: each face spans the texture once; otherwise world units times uvPerUnit.
Mesh box(const Vec3& halfExtents, float uvPerUnit = 0.0f);
// Flat rectangle in the xz plane facing +y; uv as for box.
Mesh plane(float halfX, float halfZ, float uvPerUnit);

// Playing surface at height 0 over -half..half with the four corner holes cut; the texture
// covers exactly that square, u along +x and v along +z.
Mesh boardSurface(float half, float pocketCentre, float pocketRadius);
// Wooden frame around the surface: inner faces at +-half, `width` wide, rising `height` above
// height 0 and reaching `depth` below it, with rounded top edges and mitred corners.
Mesh frame(float half, float width, float height, float depth, float uvPerUnit);
// Open cup below a hole at height 0: wall and bottom, seen from inside.
Mesh pocketCup(float radius, float depth, int segments = 24);

// Flat ring in the xz plane facing +y.
Mesh annulus(float inner, float outer, int segments = 48);
// Flat ring at `height` round a disc of `radius` drawn with `sides` sides, from inside the
// sides' flats out to `radius + width`: the rim's fringe (see Material::fringeRadius). Its
// normals are (outward, up) `normal`; its uvs are where the disc's planar uvs would be.
Mesh rimFringe(float radius, int sides, float width, float height, Vec2 normal);
// Flat arrow in the xz plane facing +y, from z = 0 to its tip at z = 1.
Mesh arrow(float width, float headWidth, float headLength);
// Flat strip in the xz plane facing +y, from z = 0 to z = 1.
Mesh lineStrip(float width);
// Tapered stick along -z: tip at z = 0, butt at z = -length; u from butt 0 to tip 1.
Mesh cue(float length, float tipRadius, float buttRadius, int segments = 24);
// Lamp shade: an open cone from `top` radius at height 0 down to `bottom` radius.
Mesh shade(float top, float bottom, float height, int segments = 32);

Mesh transformed(const Mesh& mesh, const engine::Mat4& m);
Mesh merged(const std::vector<Mesh>& parts);

}  // namespace scene::meshes
