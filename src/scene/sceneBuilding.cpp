/*
 * Builds the parts of a scene object in steps: place creates and poses it, then the add functions
 * attach a renderer, collider or body to it. Materials and shape parts are plain values, prepared
 * first and then handed to those functions. The references returned let a caller adjust what was
 * just made. Meshes take a separate route: they are collected in a list by path, and later looked
 * up in the scene by path.
 */
#include "scene/sceneBuilding.h"

#include "scene/boardPhysics.h"

namespace scene::building {

GameObject& place(engine::Scene& scene, std::string name, GameObject* parent,
                  const Vec3& localPosition, const Vec3& localEuler) {
  // Parented at creation, so the local pose set next is relative to `parent`.
  GameObject& object = scene.createObject(std::move(name), parent);
  object.transform().setLocalPosition(localPosition);
  object.transform().setLocalEulerAngles(localEuler);
  return object;
}

GameObject& placeOnLayer(engine::Scene& scene, std::string name, GameObject* parent,
                         const Vec3& localPosition, int layer, const char* tag,
                         const Vec3& localEuler) {
  GameObject& object = place(scene, std::move(name), parent, localPosition, localEuler);
  object.setLayer(layer);
  // A null tag leaves the object with the tag it was created with.
  if (tag) object.setTag(tag);
  return object;
}

engine::MeshRenderer& addRenderer(GameObject& object, meshes::MeshPtr mesh,
                                  const engine::Material& material) {
  auto& renderer = object.addComponent<engine::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  renderer.material = material;
  return renderer;
}

void add(MeshList& out, std::string path, meshes::Mesh mesh) {
  out.push_back({std::move(path), meshes::share(std::move(mesh))});
}

meshes::MeshPtr mesh(engine::Scene& scene, const std::string& path) {
  return scene.meshes().find(path);
}

engine::Material textured(engine::Scene& scene, const std::string& path, const Vec4& plain) {
  engine::Material m;
  m.texture = scene.textures().find(path);
  // White when the texture was found; `plain` counts only when the lookup came back null.
  m.color = m.texture ? Vec4(1.0f) : plain;
  return m;
}

engine::Material plain(const Vec4& colour, float specular) {
  engine::Material m;
  m.color = colour;
  m.specular = specular;
  return m;
}

engine::Material overlay(const Vec4& colour) {
  engine::Material m;
  m.color = colour;
  m.transparent = true;
  m.unlit = true;
  m.receiveShadows = false;
  return m;
}

engine::MeshRenderer& addOverlay(GameObject& object, meshes::MeshPtr mesh, const Vec4& colour) {
  auto& renderer = addRenderer(object, std::move(mesh), overlay(colour));
  renderer.castShadows = false;
  return renderer;
}

engine::MeshRenderer& addFringe(GameObject& object, meshes::MeshPtr fringe,
                                engine::Material material, float radius) {
  // `material` is the caller's copy, so these changes stay out of the disc's own material. They
  // must precede addRenderer, which copies the material into the renderer.
  material.transparent = true;
  material.cullBackFaces = false;
  material.fringeRadius = radius;
  auto& renderer = addRenderer(object, std::move(fringe), material);
  renderer.castShadows = false;
  return renderer;
}

engine::Collider& addCollider(GameObject& object, std::vector<engine::ShapePart> parts,
                              const engine::PhysicsMaterial& material, bool trigger) {
  auto& collider = object.addComponent<engine::Collider>();
  collider.setMaterial(material);
  collider.setTrigger(trigger);
  collider.setParts(std::move(parts));
  return collider;
}

engine::ShapePart boxPart(const Vec3& half, const Vec3& centre, const engine::Quat& rotation) {
  return {engine::ShapeType::Box, half, centre, rotation};
}

engine::ShapePart spherePart(float radius) {
  // The radius fills all three half extents, so spherePart(0.5) carries (0.5, 0.5, 0.5).
  return {engine::ShapeType::Sphere, Vec3(radius), Vec3(0.0f)};
}

engine::ShapePart cylinderPart(float radius, float halfHeight, const Vec3& centre) {
  // The axis runs along y: radius 0.5 and half height 0.16 give (0.5, 0.16, 0.5), a disc lying
  // flat.
  return {engine::ShapeType::Cylinder, Vec3(radius, halfHeight, radius), centre};
}

engine::Rigidbody& addBoardBody(GameObject& object, float mass) {
  auto& body = object.addComponent<engine::Rigidbody>();
  body.setMass(mass);
  // Freezing y holds the height the object already has, so its position has to be right
  // beforehand.
  body.setConstraints(engine::kFreezePositionY);
  body.setLinearDamping(tuning::kLinearDamping);
  body.setAngularDamping(tuning::kAngularDamping);
  return body;
}

}  // namespace scene::building
