// The two rooms around the board: "room0" a plain stand on a plain floor, "room1" a furnished
// room with a table, rug, lamp, sofa and shelf. Room units are board units (about 2.66 cm).
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "scene/content/resourcePaths.h"
#include "scene/gameScene.h"
#include "scene/sceneBuilding.h"
#include "scene/sceneNames.h"

namespace scene {

using namespace building;
using engine::Vec2;
using meshes::Mesh;

namespace {

constexpr float kBoardUnderside = sizes::kSurfaceY - sizes::kFrameDepth;  // the frame's lower edge
constexpr float kFloorY = kBoardUnderside - 26.0f;  // a table's height below it
constexpr float kCeilingY = kFloorY + 98.0f;
constexpr float kWallHeight = kCeilingY - kFloorY;
constexpr float kPlainHalf = 80.0f, kPanelTop = kFloorY + 24.0f;  // the plain room's walls
constexpr float kFurnishedHalf = 110.0f;
constexpr float kShadeTop = 58.0f;  // high enough to leave the camera's view clear

Mesh boxAt(const Vec3& half, const Vec3& centre, float uvPerUnit = 0.0f) {
  return meshes::transformed(meshes::box(half, uvPerUnit),
                             glm::translate(engine::Mat4(1.0f), centre));
}

Mesh columnAt(float radius, float low, float high) {
  return meshes::transformed(meshes::disc(radius, high - low, 0.0f, 32),
                             glm::translate(engine::Mat4(1.0f), Vec3(0, (low + high) * 0.5f, 0)));
}

// A column along y, `length` long, whose ends are rounded by `round`: a bolster, a cushion or
// an arm roll once turned and squashed.
Mesh roundedColumn(float radius, float length, float round, int segments = 24) {
  constexpr int kSteps = 4;
  const float h = length * 0.5f;
  std::vector<meshes::ProfilePoint> side{{0, -h, {0, -1}}};
  for (const float end : {-1.0f, 1.0f})
    for (int i = 0; i <= kSteps; ++i) {
      // From the end's flat face round to the side, or from the side round to the face.
      const float t = float(end < 0 ? i : kSteps - i) / float(kSteps);
      const float a = t * std::numbers::pi_v<float> * 0.5f;
      const Vec2 n(std::sin(a), end * std::cos(a));
      side.push_back({radius - round + round * n.x, end * (h - round) + round * n.y, n});
    }
  side.push_back({0, h, {0, 1}});
  return meshes::lathe({side}, segments, meshes::LatheUv::Wrapped);
}

// `mesh` turned by `euler` (degrees), scaled, then moved to `centre`.
Mesh posed(const Mesh& mesh, const Vec3& centre, const Vec3& euler, const Vec3& scale = Vec3(1)) {
  const engine::Mat4 m = glm::translate(engine::Mat4(1.0f), centre) *
                         glm::mat4_cast(engine::quatFromEuler(euler)) *
                         glm::scale(engine::Mat4(1.0f), scale);
  return meshes::transformed(mesh, m);
}

// A turned leg from the floor up to `high`: a slim foot, a bulb, a collar under the top.
Mesh turnedLeg(float low, float high, float thickness) {
  const float span = high - low;
  const std::vector<Vec2> shape{{0.55f, 0.0f},  {0.62f, 0.08f}, {0.5f, 0.2f},  {0.9f, 0.36f},
                                {0.62f, 0.52f}, {0.7f, 0.72f},  {1.0f, 0.84f}, {1.0f, 1.0f}};
  std::vector<meshes::ProfilePoint> side{{0, low, {0, -1}}};
  for (size_t i = 0; i < shape.size(); ++i) {
    const Vec2 a = shape[i == 0 ? 0 : i - 1], b = shape[std::min(i + 1, shape.size() - 1)];
    const Vec2 along((b.x - a.x) * thickness, (b.y - a.y) * span);
    side.push_back(
        {shape[i].x * thickness, low + shape[i].y * span, glm::normalize(Vec2(along.y, -along.x))});
  }
  return meshes::lathe({side, {{thickness, high, {0, 1}}, {0, high, {0, 1}}}}, 16,
                       meshes::LatheUv::Wrapped);
}

// A part of a room drawing the room's mesh of the same name ("room1/sofa").
engine::MeshRenderer& addPart(engine::Scene& scene, const std::string& name, GameObject& room,
                              const engine::Material& material, const Vec3& at = Vec3(0.0f),
                              const Vec3& euler = Vec3(0.0f)) {
  return addRenderer(place(scene, name, &room, at, euler), mesh(scene, room.name() + "/" + name),
                     material);
}

// Four walls facing in, `half` from the centre, floor to ceiling, drawing the room's "wall".
void addWalls(engine::Scene& scene, GameObject& room, float half,
              const engine::Material& material) {
  const meshes::MeshPtr wall = mesh(scene, room.name() + "/wall");
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * float(side);
    const Vec3 out = engine::forwardOf(engine::quatFromEuler(Vec3(0, yaw, 0)));
    GameObject& w = place(scene, "wall" + std::to_string(side), &room,
                          out * half + Vec3(0, kFloorY + kWallHeight * 0.5f, 0), Vec3(-90, yaw, 0));
    addRenderer(w, wall, material).castShadows = false;
  }
}

// A band round the foot of four walls `half` from the centre, from `low` to `high`, standing
// `depth` out from them: skirting, panelling, a rail.
Mesh wallBand(float half, float low, float high, float depth) {
  std::vector<Mesh> parts;
  const float h = (high - low) * 0.5f, d = depth * 0.5f;
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side % 2 == 0;
    const float at = (side < 2 ? 1.0f : -1.0f) * (half - d);
    parts.push_back(boxAt(alongX ? Vec3(half, h, d) : Vec3(d, h, half),
                          alongX ? Vec3(0, low + h, at) : Vec3(at, low + h, 0)));
  }
  return meshes::merged(parts);
}

// A window in the wall plane (x across, y up, facing -z): a frame with a sill and a cross of
// glazing bars, and daylight in the panes.
constexpr float kWindowHalfWidth = 18.0f, kWindowHalfHeight = 16.0f;

Mesh windowFrame() {
  constexpr float kFrame = 1.6f, kBar = 0.6f;
  const float w = kWindowHalfWidth, h = kWindowHalfHeight, f = kFrame;
  return meshes::merged(
      {boxAt(Vec3(w + f, f, 1.2f), Vec3(0, h + f, 0)),
       boxAt(Vec3(w + f, f, 1.2f), Vec3(0, -h - f, 0)), boxAt(Vec3(f, h, 1.2f), Vec3(-w - f, 0, 0)),
       boxAt(Vec3(f, h, 1.2f), Vec3(w + f, 0, 0)),
       boxAt(Vec3(w + 3.5f, 0.7f, 3.0f), Vec3(0, -h - 2.0f * f - 0.7f, -1.8f)),
       boxAt(Vec3(kBar, h, 0.6f), Vec3(0.0f)), boxAt(Vec3(w, kBar, 0.6f), Vec3(0.0f))});
}

// The window's frame in `wood`.
void addWindow(engine::Scene& scene, GameObject& room, const char* name, const Vec3& at, float yaw,
               const engine::Material& wood) {
  GameObject& window = place(scene, name, &room, at, Vec3(0, yaw, 0));
  addRenderer(place(scene, "frame", &window, Vec3(0.0f)), mesh(scene, "window/frame"), wood)
      .castShadows = false;
  engine::Material daylight = plain(Vec4(0.78f, 0.87f, 0.96f, 1), 0.0f);
  daylight.unlit = true;
  addRenderer(place(scene, "daylight", &window, Vec3(0, 0, 0.4f), Vec3(-90, 0, 0)),
              mesh(scene, "window/daylight"), daylight)
      .castShadows = false;
}

void plainRoomMeshes(MeshList& out) {
  add(out, "room0/floor", meshes::plane(kPlainHalf, kPlainHalf, 0.05f));
  add(out, "room0/rugBorder", meshes::plane(44, 44, 0.0f));
  add(out, "room0/rug", meshes::plane(40, 40, 0.0f));
  const float slab = sizes::kOuterHalfSize + 0.5f;
  add(out, "room0/stand",
      meshes::merged({boxAt(Vec3(slab, 0.4f, slab), Vec3(0, kBoardUnderside - 0.4f, 0)),
                      columnAt(4.0f, kFloorY + 1.0f, kBoardUnderside - 0.8f),
                      columnAt(10.0f, kFloorY, kFloorY + 1.0f)}));
  add(out, "room0/wall", meshes::plane(kPlainHalf, kWallHeight * 0.5f, 0.0f));
  add(out, "room0/panelling", wallBand(kPlainHalf, kFloorY, kPanelTop, 0.8f));
  add(out, "room0/trim",
      meshes::merged({wallBand(kPlainHalf, kPanelTop, kPanelTop + 1.6f, 1.8f),
                      wallBand(kPlainHalf, kFloorY, kFloorY + 5.0f, 1.6f)}));
  add(out, "window/frame", windowFrame());
  add(out, "window/daylight", meshes::plane(kWindowHalfWidth, kWindowHalfHeight, 0.0f));
}

void buildPlainRoom(engine::Scene& scene) {
  GameObject& room = place(scene, paths::kRoom0, nullptr, Vec3(0.0f));
  engine::Material carpet =
      textured(scene, content::paths::kRoom0Floor, Vec4(0.3f, 0.29f, 0.28f, 1));
  carpet.specular = 0.0f;
  addPart(scene, "floor", room, carpet, Vec3(0, kFloorY, 0));
  // A rug under the stand: a dark gold border round a deep red field, both dimmer than the
  // board so that it stands out.
  addPart(scene, "rugBorder", room, plain(Vec4(0.4f, 0.33f, 0.22f, 1), 0.0f),
          Vec3(0, kFloorY + 0.05f, 0))
      .castShadows = false;
  addPart(scene, "rug", room, plain(Vec4(0.3f, 0.1f, 0.09f, 1), 0.0f), Vec3(0, kFloorY + 0.1f, 0))
      .castShadows = false;
  addPart(scene, "stand", room, plain(Vec4(0.2f, 0.2f, 0.22f, 1), 0.4f)).material.cullBackFaces =
      true;
  // Painted walls over darker panelling, a rail and skirting, two windows of daylight.
  addWalls(scene, room, kPlainHalf, plain(Vec4(0.5f, 0.46f, 0.4f, 1), 0.0f));
  addPart(scene, "panelling", room, plain(Vec4(0.3f, 0.25f, 0.2f, 1), 0.1f)).castShadows = false;
  const engine::Material trim = plain(Vec4(0.88f, 0.85f, 0.78f, 1), 0.2f);
  addPart(scene, "trim", room, trim).castShadows = false;
  const float sill = kPanelTop + 20.0f;
  addWindow(scene, room, "windowLeft", Vec3(-kPlainHalf + 1.2f, sill, 30.0f), 270.0f, trim);
  addWindow(scene, room, "windowBack", Vec3(-30.0f, sill, kPlainHalf - 1.2f), 0.0f, trim);
}

Mesh table() {
  const float top = sizes::kOuterHalfSize + 4.5f, leg = top - 3.0f;
  std::vector<Mesh> parts{boxAt(Vec3(top, 0.6f, top), Vec3(0, kBoardUnderside - 0.6f, 0), 0.1f)};
  const float legHigh = kBoardUnderside - 1.2f;
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      parts.push_back(
          posed(turnedLeg(kFloorY, legHigh, 1.5f), Vec3(sx * leg, 0, sz * leg), Vec3(0.0f)));
  return meshes::merged(parts);
}

// A frame on short legs, two puffed seat cushions, a bolster along the back, rolled arms.
Mesh sofa() {
  const float seat = kFloorY + 16.0f;
  const Mesh cushion = roundedColumn(7.0f, 32.0f, 3.0f);
  const Mesh armRoll = roundedColumn(4.6f, 27.0f, 2.0f);
  std::vector<Mesh> parts{
      boxAt(Vec3(34, 5, 13), Vec3(0, seat - 10, 0)),
      boxAt(Vec3(34, 12, 3.5f), Vec3(0, seat + 3, 10.5f)),
      posed(roundedColumn(5.0f, 66.0f, 2.5f), Vec3(0, seat + 15, 9.5f), Vec3(0, 0, 90))};
  for (const float side : {-1.0f, 1.0f}) {
    parts.push_back(posed(cushion, Vec3(side * 16.5f, seat - 2.5f, -2.0f), Vec3(0, 0, 90),
                          Vec3(1.0f, 1.0f, 1.55f)));
    parts.push_back(boxAt(Vec3(4, 9, 12.5f), Vec3(side * 34, seat - 7, 0)));
    parts.push_back(posed(armRoll, Vec3(side * 34, seat + 2, -0.5f), Vec3(90, 0, 0)));
    for (const float end : {-1.0f, 1.0f})
      parts.push_back(
          posed(turnedLeg(kFloorY, seat - 15, 1.1f), Vec3(side * 33, 0, end * 11), Vec3(0.0f)));
  }
  return meshes::merged(parts);
}

Mesh shelf() {
  const float height = 70.0f;
  std::vector<Mesh> parts{
      boxAt(Vec3(1, height * 0.5f, 12), Vec3(-20, kFloorY + height * 0.5f, 0)),
      boxAt(Vec3(1, height * 0.5f, 12), Vec3(20, kFloorY + height * 0.5f, 0)),
      // A back, a plinth and a cornice standing proud of the sides.
      boxAt(Vec3(20, height * 0.5f, 0.4f), Vec3(0, kFloorY + height * 0.5f, -11.4f)),
      boxAt(Vec3(21.4f, 1.6f, 12.6f), Vec3(0, kFloorY + 1.6f, 0.2f)),
      boxAt(Vec3(22.5f, 1.2f, 13.2f), Vec3(0, kFloorY + height + 1.2f, 0.4f))};
  for (int level = 0; level < 4; ++level)
    parts.push_back(boxAt(Vec3(21, 0.8f, 12), Vec3(0, kFloorY + 4.0f + 21.0f * float(level), 0)));
  return meshes::merged(parts);
}

constexpr int kBindings = 4;

// The books of one binding (0 .. kBindings - 1) on the three lower shelves: rows of varied
// heights and thicknesses, the last of each row leaning on its neighbour.
Mesh books(int binding) {
  std::vector<Mesh> parts;
  for (int level = 0; level < 3; ++level) {
    const float base = kFloorY + 4.8f + 21.0f * float(level);
    float x = -19.0f;
    for (int i = 0; i < 9; ++i) {
      const int k = i * 7 + level * 3;
      const float half = 0.9f + 0.3f * float(k % 3), h = 6.0f + float(k % 5);
      const float depth = 6.0f + 0.5f * float(k % 2);
      // The last one leans its top on the one before, its foot on the shelf.
      const float tilt = i == 8 ? glm::radians(20.0f) : 0.0f;
      const Vec3 centre(x + half * std::cos(tilt) + h * std::sin(tilt),
                        base + h * std::cos(tilt) + half * std::sin(tilt), 0);
      if ((i + 2 * level) % kBindings == binding)
        parts.push_back(
            posed(meshes::box(Vec3(half, h, depth)), centre, Vec3(0, 0, glm::degrees(tilt))));
      x += 2.0f * half + 0.15f;
    }
  }
  return meshes::merged(parts);
}

void furnishedRoomMeshes(MeshList& out) {
  add(out, "room1/floor", meshes::plane(kFurnishedHalf, kFurnishedHalf, 0.04f));
  add(out, "room1/rug", meshes::plane(46, 36, 0.0f));
  add(out, "room1/table", table());
  add(out, "room1/sofa", sofa());
  add(out, "room1/shelf", shelf());
  for (int b = 0; b < kBindings; ++b) add(out, "room1/books" + std::to_string(b), books(b));
  add(out, "room1/lampCord",
      boxAt(Vec3(0.15f, (kCeilingY - kShadeTop) * 0.5f, 0.15f),
            Vec3(0, (kCeilingY + kShadeTop) * 0.5f, 0)));
  add(out, "room1/lampShade", meshes::shade(2.5f, 9.0f, 7.0f));
  add(out, "room1/lampBulb", meshes::disc(2.2f, 1.2f, 0.5f, 32));
  add(out, "room1/wall", meshes::plane(kFurnishedHalf, kWallHeight * 0.5f, 0.02f));
  add(out, "room1/skirting", wallBand(kFurnishedHalf, kFloorY, kFloorY + 5.0f, 1.0f));
  add(out, "room1/ceiling", meshes::plane(kFurnishedHalf, kFurnishedHalf, 0.0f));
}

void buildFurnishedRoom(engine::Scene& scene) {
  GameObject& room = place(scene, paths::kRoom1, nullptr, Vec3(0.0f));
  const Vec4 oak(0.5f, 0.32f, 0.17f, 1);
  addPart(scene, "floor", room,
          textured(scene, content::paths::kRoom1Floor, Vec4(0.55f, 0.4f, 0.27f, 1)),
          Vec3(0, kFloorY, 0));
  addPart(scene, "rug", room,
          textured(scene, content::paths::kRoom1Rug, Vec4(0.45f, 0.15f, 0.12f, 1)),
          Vec3(0, kFloorY + 0.05f, 0));
  // The frame's shadow on the table top would reach past the shadow map's edge, which cuts it
  // into slivers; the table shows none.
  addPart(scene, "table", room, textured(scene, content::paths::kFrame, oak))
      .material.receiveShadows = false;
  addPart(scene, "sofa", room, plain(Vec4(0.22f, 0.32f, 0.42f, 1), 0.05f), Vec3(0, 0, 72));
  addPart(scene, "shelf", room, textured(scene, content::paths::kFrame, oak), Vec3(-96, 0, -20),
          Vec3(0, 90, 0));
  constexpr Vec4 kBindingColours[kBindings] = {{0.45f, 0.12f, 0.1f, 1},
                                               {0.14f, 0.2f, 0.36f, 1},
                                               {0.16f, 0.3f, 0.2f, 1},
                                               {0.7f, 0.55f, 0.25f, 1}};
  for (int b = 0; b < kBindings; ++b)
    addPart(scene, "books" + std::to_string(b), room, plain(kBindingColours[b], 0.15f),
            Vec3(-96, 0, -20), Vec3(0, 90, 0));
  // Lamp over the table.
  addPart(scene, "lampCord", room, plain(Vec4(0.1f, 0.1f, 0.1f, 1)));
  addPart(scene, "lampShade", room, plain(Vec4(0.85f, 0.78f, 0.55f, 1), 0.3f),
          Vec3(0, kShadeTop, 0));
  engine::Material glow = plain(Vec4(1.0f, 0.95f, 0.8f, 1), 0.0f);
  glow.unlit = true;
  addPart(scene, "lampBulb", room, glow, Vec3(0, kShadeTop - 5.0f, 0)).castShadows = false;
  addWalls(scene, room, kFurnishedHalf,
           textured(scene, content::paths::kRoom1Wall, Vec4(0.78f, 0.72f, 0.62f, 1)));
  addPart(scene, "skirting", room, plain(Vec4(0.93f, 0.9f, 0.84f, 1), 0.2f)).castShadows = false;
  addPart(scene, "ceiling", room, plain(Vec4(0.85f, 0.83f, 0.8f, 1), 0.0f), Vec3(0, kCeilingY, 0),
          Vec3(180, 0, 0))
      .castShadows = false;
  room.setActive(false);
}

}  // namespace

void building::roomMeshes(MeshList& out) {
  plainRoomMeshes(out);
  furnishedRoomMeshes(out);
}

void buildRooms(engine::Scene& scene) {
  buildPlainRoom(scene);
  buildFurnishedRoom(scene);
}

}  // namespace scene
