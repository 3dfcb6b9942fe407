#pragma once
// Small helpers the scene builders share.
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scene/meshes.h"

namespace scene::building {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;

// A new object at a local pose below `parent` (the root when null).
GameObject& place(engine::Scene& scene, std::string name, GameObject* parent,
                  const Vec3& localPosition, const Vec3& localEuler = Vec3(0.0f));
// The same, on a physics layer and with a tag when given.
GameObject& placeOnLayer(engine::Scene& scene, std::string name, GameObject* parent,
                         const Vec3& localPosition, int layer, const char* tag = nullptr,
                         const Vec3& localEuler = Vec3(0.0f));
engine::MeshRenderer& addRenderer(GameObject& object, meshes::MeshPtr mesh,
                                  const engine::Material& material);

// The meshes the builders draw are made before them, off the game thread (generateMeshes),
// each builder's beside it; a builder takes them from the scene by path.
using MeshList = std::vector<engine::NamedMesh>;
void add(MeshList& out, std::string path, meshes::Mesh mesh);
void boardMeshes(MeshList& out);
void pieceMeshes(MeshList& out);
void rigMeshes(MeshList& out);
void roomMeshes(MeshList& out);
// Null while none is installed there: a run that draws nothing needs none.
meshes::MeshPtr mesh(engine::Scene& scene, const std::string& path);

// Lit surface with the texture at `path`, or the plain colour while that texture is missing.
engine::Material textured(engine::Scene& scene, const std::string& path, const Vec4& plain);
engine::Material plain(const Vec4& colour, float specular = 0.2f);
// Unlit and blended: guides and markers over the board.
engine::Material overlay(const Vec4& colour);
// An overlay that casts no shadow.
engine::MeshRenderer& addOverlay(GameObject& object, meshes::MeshPtr mesh, const Vec4& colour);

// A disc's fringe (meshes::rimFringe) in its `material`, fading beyond `radius`; it casts no
// shadow.
engine::MeshRenderer& addFringe(GameObject& object, meshes::MeshPtr fringe,
                                engine::Material material, float radius);

// Colliders, on the object's current layer.
engine::Collider& addCollider(GameObject& object, std::vector<engine::ShapePart> parts,
                              const engine::PhysicsMaterial& material, bool trigger);
engine::ShapePart boxPart(const Vec3& half, const Vec3& centre = Vec3(0.0f),
                          const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));
engine::ShapePart spherePart(float radius);
engine::ShapePart cylinderPart(float radius, float halfHeight, const Vec3& centre = Vec3(0.0f));

// A body whose centre stays on the pieces' plane: vertical position frozen, no linear damping.
engine::Rigidbody& addBoardBody(GameObject& object, float mass);

}  // namespace scene::building
