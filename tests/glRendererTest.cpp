#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/camera.h"
#include "platform/gl/glRenderer.h"
#include "platform/gl/screenshot.h"
#include "platform/headless/headlessBackend.h"
#include "platform/imageFile.h"
#include "platform/scene.h"
#include "platform/sdl/sdlPlatform.h"
#include "platform/ui/ui.h"
#include "scene/meshes.h"

using namespace engine;
using namespace engine::gl;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 320, kHeight = 200;
const Vec2 kScreen(kWidth, kHeight);
constexpr float kTolerance = 3.0f;  // 0..255 per channel

// A square of half size `half` centred on `centre`, facing `normal`; wound so that
// cross(b - a, c - a) points along the normal, as the scene's meshes are.
void addQuad(Mesh& mesh, Vec3 centre, Vec3 normal, Vec2 half) {
  const Vec3 u = std::abs(normal.y) > 0.9f ? kForward : kUp;
  const Vec3 v = glm::cross(normal, u);
  const uint32_t first = uint32_t(mesh.positions.size());
  const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (Vec2 c : corners) {
    mesh.positions.push_back(centre + u * c.x * half.x + v * c.y * half.y);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(c * 0.5f + 0.5f);
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + i);
}

std::shared_ptr<const Mesh> plane(float half) {
  Mesh m;
  addQuad(m, Vec3(0.0f), kUp, Vec2(half));
  return std::make_shared<const Mesh>(std::move(m));
}

std::shared_ptr<const Mesh> box(Vec3 half) {
  Mesh m;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      Vec3 n(0.0f);
      n[axis] = sign;
      const Vec3 u = std::abs(n.y) > 0.9f ? kForward : kUp;
      const Vec3 v = glm::cross(n, u);
      addQuad(m, n * half, n, Vec2(glm::dot(glm::abs(u), half), glm::dot(glm::abs(v), half)));
    }
  return std::make_shared<const Mesh>(std::move(m));
}

Material unlit(Vec4 color) {
  Material m;
  m.color = color;
  m.unlit = true;
  return m;
}

Material lit(Vec4 color) {
  Material m;
  m.color = color;
  m.specular = 0.0f;
  return m;
}

Material transparent(Vec4 color) {
  Material m = unlit(color);
  m.transparent = true;
  return m;
}

MeshRenderer& addMesh(Scene& scene, std::shared_ptr<const Mesh> mesh, const Material& material,
                      Vec3 position, GameObject* parent = nullptr) {
  GameObject& o = scene.createObject("mesh", parent);
  o.transform().setLocalPosition(position);
  auto& r = o.addComponent<MeshRenderer>();
  r.mesh = std::move(mesh);
  r.material = material;
  return r;
}

Camera& addCamera(Scene& scene, Vec3 position, Vec3 euler) {
  GameObject& o = scene.createObject("camera");
  o.transform().setPosition(position);
  o.transform().setEulerAngles(euler);
  return o.addComponent<Camera>();
}

Camera& cameraLookingDown(Scene& scene) { return addCamera(scene, Vec3(0, 10, 0), Vec3(90, 0, 0)); }

Light& addLight(Scene& scene, Vec3 euler, float intensity) {
  GameObject& o = scene.createObject("light");
  o.transform().setEulerAngles(euler);
  auto& light = o.addComponent<Light>();
  light.intensity = intensity;
  return light;
}

void setAmbient(Scene& scene, Vec3 sky, Vec3 equator, Vec3 ground) {
  scene.renderSettings().ambient = {sky, equator, ground};
}

Vec3 rgb255(Vec3 c) { return glm::clamp(c, 0.0f, 1.0f) * 255.0f; }

struct Frame {
  Texture image;
  Vec3 at(Vec2 pixel) const {
    const int x = int(pixel.x), y = int(pixel.y);
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
      ADD_FAILURE() << "pixel " << x << ", " << y << " is off the screen";
      return Vec3(-1.0f);
    }
    const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
    return Vec3(p[0], p[1], p[2]);
  }
  Vec3 atWorld(const Camera& camera, Vec3 world) const {
    return at(Vec2(camera.worldToScreenPoint(world, kScreen)));
  }
  size_t count(bool (*matches)(Vec3)) const {
    size_t n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) n += matches(at(Vec2(x, y)));
    return n;
  }
};

::testing::AssertionResult nearColour(const char* actualText, const char*, Vec3 actual,
                                      Vec3 expected) {
  if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vec3(kTolerance))))
    return ::testing::AssertionSuccess();
  auto text = [](Vec3 c) {
    return "(" + std::to_string(int(c.x)) + ", " + std::to_string(int(c.y)) + ", " +
           std::to_string(int(c.z)) + ")";
  };
  return ::testing::AssertionFailure()
         << actualText << " is " << text(actual) << ", expected " << text(expected);
}
#define EXPECT_COLOUR(actual, expected) EXPECT_PRED_FORMAT2(nearColour, actual, expected)
#define ASSERT_COLOUR(actual, expected) ASSERT_PRED_FORMAT2(nearColour, actual, expected)

bool reddish(Vec3 c) { return c.x > 100 && c.x > 2 * c.y && c.x > 2 * c.z; }
bool mixedRedBlue(Vec3 c) { return c.x > 20 && c.z > 20 && c.x < 235 && c.z < 235; }

// Turns a renderer's colour red on the given frame (counting from 1).
class TurnRedOnFrame : public Behaviour<TurnRedOnFrame> {
 public:
  TurnRedOnFrame(MeshRenderer* renderer, int frame) : renderer_(renderer), frame_(frame) {}
  void update() override {
    if (++seen_ == frame_) renderer_->material.color = Vec4(1, 0, 0, 1);
  }

 private:
  MeshRenderer* renderer_;
  int frame_, seen_ = 0;
};

class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window_ = sdl::SdlWindow::open({kWidth, kHeight, false, true}, error);
    if (!window_) GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
    renderer_ = makeRenderer({});
    ASSERT_TRUE(renderer_);
  }

  std::unique_ptr<GlRenderer> makeRenderer(const Quality& quality) {
    std::string error;
    auto r = GlRenderer::create([] { return kScreen; }, error, quality);
    EXPECT_TRUE(r) << error;
    return r;
  }

  Frame draw(Scene& scene) { return draw(scene, *renderer_); }
  Frame draw(Scene& scene, GlRenderer& renderer) {
    renderer.render(scene);
    EXPECT_EQ(glError("drawing"), std::nullopt);
    return {readFramebuffer(kScreen)};
  }

  HeadlessApp app_{kScreen};
  Scene scene_{Services{nullptr, &app_}};
  std::unique_ptr<sdl::SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
};

// A lit red box on a green plane under a light shining straight down.
struct BoxOnPlane {
  explicit BoxOnPlane(Scene& scene)
      : camera(cameraLookingDown(scene)),
        plane(addMesh(scene, ::plane(20.0f), lit(Vec4(0, 1, 0, 1)), Vec3(0.0f))),
        box(addMesh(scene, ::box(Vec3(1.0f)), lit(Vec4(1, 0, 0, 1)), Vec3(2, 1, 1))),
        light(addLight(scene, Vec3(90, 0, 0), 0.5f)) {
    setAmbient(scene, Vec3(0.2f), Vec3(0.1f), Vec3(0.05f));
  }
  Vec3 boxTop() const { return box.transform().position() + Vec3(0, 1, 0); }
  Camera& camera;
  MeshRenderer& plane;
  MeshRenderer& box;
  Light& light;
};

// Glides the camera sideways by a fraction of a pixel a frame until the renderer draws again;
// returns how far the picture moved on screen since the frame drawn before.
float glideUntilDrawn(BoxOnPlane& s, GlRenderer& renderer) {
  Scene& scene = s.camera.scene();
  const Vec3 start = s.camera.transform().position();
  const Vec3 drawnTop = s.camera.worldToScreenPoint(s.boxTop(), kScreen);
  Redraw glided = Redraw::Pending;
  int steps = 0;
  while (glided == Redraw::Pending && steps < 1000) {
    s.camera.transform().setPosition(start + Vec3(0.0005f * float(++steps), 0, 0));
    glided = renderer.renderIfChanged(scene);
  }
  EXPECT_EQ(glided, Redraw::Drawn);
  EXPECT_GT(steps, 3) << "each step alone changes too little to draw";
  return glm::distance(Vec2(s.camera.worldToScreenPoint(s.boxTop(), kScreen)), Vec2(drawnTop));
}

// A menu's dim: a plain colour over the whole screen, or short of its edges by `inset` units.
ui::Image& addShade(Scene& scene, Vec4 colour, float inset = 0.0f) {
  GameObject& canvas = scene.createObject(ui::Canvas::kObjectName);
  canvas.addComponent<ui::Canvas>();
  GameObject& panel = ui::createElement(canvas, "Shade");
  ui::RectTransform& rect = *ui::RectTransform::of(panel);
  rect.stretch();
  rect.sizeDelta = Vec2(-2.0f * inset);
  ui::Image& image = panel.addComponent<ui::Image>();
  image.colour = colour;
  image.raycastTarget = false;
  scene.runFrame(InputFrame{});
  return image;
}

}  // namespace

TEST_F(GlRendererTest, DrawsTheLitBoxWhereTheCameraProjectsItAndThePlaneAround) {
  BoxOnPlane s(scene_);
  scene_.renderSettings().clearColor = Vec3(0, 0, 1);
  const Frame frame = draw(scene_);

  EXPECT_FLOAT_EQ(s.camera.aspect, float(kWidth) / kHeight);
  // Top faces: colour times (sky + light), the light at full strength straight down.
  EXPECT_COLOUR(frame.atWorld(s.camera, s.boxTop()), rgb255(Vec3(0.7f, 0, 0)));
  for (Vec3 p : {Vec3(-4, 0, -2), Vec3(4, 0, -3), Vec3(-5, 0, 3)})
    EXPECT_COLOUR(frame.atWorld(s.camera, p), rgb255(Vec3(0, 0.7f, 0)));
  // The box covers roughly the area its projected size predicts, not more, not less.
  const Vec3 a = s.camera.worldToScreenPoint(s.boxTop() - Vec3(1, 0, 1), kScreen);
  const Vec3 b = s.camera.worldToScreenPoint(s.boxTop() + Vec3(1, 0, 1), kScreen);
  const float area = std::abs((b.x - a.x) * (b.y - a.y));
  EXPECT_NEAR(float(frame.count(reddish)), area, area * 0.15f);
}

TEST_F(GlRendererTest, FramesFollowTheDrawableSizeAsItChanges) {
  BoxOnPlane s(scene_);
  Vec2 size = kScreen;
  std::string error;
  auto renderer = GlRenderer::create([&size] { return size; }, error);
  ASSERT_TRUE(renderer) << error;
  for (Vec2 next : {kScreen, Vec2(200, 100), Vec2(180, 150), kScreen}) {
    SCOPED_TRACE(std::to_string(int(next.x)) + "x" + std::to_string(int(next.y)));
    size = next;
    const Frame frame = draw(scene_, *renderer);
    EXPECT_FLOAT_EQ(s.camera.aspect, next.x / next.y);
    const Vec2 top = Vec2(s.camera.worldToScreenPoint(s.boxTop(), next));
    EXPECT_COLOUR(frame.at(top), rgb255(Vec3(0.7f, 0, 0)));
    const Vec2 plane = Vec2(s.camera.worldToScreenPoint(Vec3(-3, 0, -2), next));
    EXPECT_COLOUR(frame.at(plane), rgb255(Vec3(0, 0.7f, 0)));
  }
}

TEST_F(GlRendererTest, TheCanvasIsDrawnOverTheScene) {
  BoxOnPlane s(scene_);
  GameObject& canvas = scene_.createObject(ui::Canvas::kObjectName);
  canvas.addComponent<ui::Canvas>();
  GameObject& panel = ui::createElement(canvas, "Panel");
  ui::RectTransform& rect = *ui::RectTransform::of(panel);
  rect.anchorMin = Vec2(0.0f);
  rect.anchorMax = Vec2(0.25f, 1.0f);  // the left quarter of the screen
  rect.sizeDelta = Vec2(0.0f);
  panel.addComponent<ui::Panel>().colour = Vec4(1, 1, 0, 1);
  scene_.runFrame(InputFrame{});

  const Frame frame = draw(scene_);
  for (float y : {10.0f, kHeight / 2.0f, kHeight - 10.0f})
    EXPECT_COLOUR(frame.at(Vec2(kWidth * 0.2f, y)), Vec3(255, 255, 0));
  EXPECT_COLOUR(frame.atWorld(s.camera, s.boxTop()), rgb255(Vec3(0.7f, 0, 0)));
  EXPECT_COLOUR(frame.at(Vec2(kWidth * 0.3f, kHeight / 2.0f)), rgb255(Vec3(0, 0.7f, 0)));
}

TEST_F(GlRendererTest, WithoutACameraTheFrameIsTheClearColour) {
  addMesh(scene_, plane(20.0f), unlit(Vec4(1)), Vec3(0.0f));
  scene_.renderSettings().clearColor = Vec3(0.2f, 0.4f, 0.6f);
  const Frame frame = draw(scene_);
  for (Vec2 p : {Vec2(0, 0), Vec2(kWidth / 2, kHeight / 2), Vec2(kWidth - 1, kHeight - 1)})
    EXPECT_COLOUR(frame.at(p), rgb255(Vec3(0.2f, 0.4f, 0.6f)));
}

TEST_F(GlRendererTest, SwitchedOffRenderersAndInactiveParentsHideTheirMeshes) {
  struct Case {
    const char* name;
    void (*hide)(MeshRenderer& renderer, GameObject& parent);
  };
  const std::vector<Case> cases = {
      {"renderer disabled", [](MeshRenderer& r, GameObject&) { r.setEnabled(false); }},
      {"object inactive", [](MeshRenderer& r, GameObject&) { r.gameObject().setActive(false); }},
      {"parent inactive", [](MeshRenderer&, GameObject& parent) { parent.setActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp app(kScreen);
    Scene scene(Services{nullptr, &app});
    Camera& camera = cameraLookingDown(scene);
    addMesh(scene, plane(20.0f), unlit(Vec4(0, 0, 1, 1)), Vec3(0.0f));
    GameObject& parent = scene.createObject("parent");
    parent.transform().setPosition(Vec3(-2, 0, 0));
    MeshRenderer& r =
        addMesh(scene, box(Vec3(1.0f)), unlit(Vec4(1, 0, 0, 1)), Vec3(0, 1, 0), &parent);
    const Vec3 top(-2, 2, 0);
    EXPECT_COLOUR(draw(scene).atWorld(camera, top), Vec3(255, 0, 0));
    c.hide(r, parent);
    EXPECT_COLOUR(draw(scene).atWorld(camera, top), Vec3(0, 0, 255));
    EXPECT_EQ(renderer_->sceneRenderer().drawCount(), 1u);
  }
}

TEST_F(GlRendererTest, TransparentQuadsBlendBackToFrontInDrawOrderWithoutHidingEachOther) {
  struct Case {
    const char* name;
    int nearOrder, farOrder;
    Vec3 expected;  // red near at half alpha, blue far at half alpha, over white
  };
  const Vec3 white(1), red(1, 0, 0), blue(0, 0, 1);
  const Vec3 nearOnTop = glm::mix(glm::mix(white, blue, 0.5f), red, 0.5f);
  const Vec3 farOnTop = glm::mix(glm::mix(white, red, 0.5f), blue, 0.5f);
  const std::vector<Case> cases = {
      {"far to near by depth", 0, 0, nearOnTop},
      {"draw order before depth", 0, 1, farOnTop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp app(kScreen);
    Scene scene(Services{nullptr, &app});
    Camera& camera = cameraLookingDown(scene);
    // Added near first, so the scene's order alone would draw them the wrong way round.
    MeshRenderer& nearQuad =
        addMesh(scene, plane(2.0f), transparent(Vec4(red, 0.5f)), Vec3(0, 2, 0));
    MeshRenderer& farQuad =
        addMesh(scene, plane(2.0f), transparent(Vec4(blue, 0.5f)), Vec3(0, 1, 0));
    addMesh(scene, plane(20.0f), unlit(Vec4(white, 1)), Vec3(0.0f));
    nearQuad.drawOrder = c.nearOrder;
    farQuad.drawOrder = c.farOrder;
    const Frame frame = draw(scene);
    EXPECT_COLOUR(frame.atWorld(camera, Vec3(0, 2, 0)), rgb255(c.expected));
    EXPECT_COLOUR(frame.atWorld(camera, Vec3(5, 0, 3)), Vec3(255));
  }
}

TEST_F(GlRendererTest, AReplacedProjectionMatrixIsUsedAsGiven) {
  BoxOnPlane s(scene_);
  const Vec3 top = s.boxTop();
  const Vec2 before = Vec2(s.camera.worldToScreenPoint(top, kScreen));
  EXPECT_TRUE(reddish(draw(scene_).atWorld(s.camera, top)));

  // The lens shifted 0.8 of half a screen left: the box must land where this matrix puts it.
  const Mat4 shifted = glm::translate(Mat4(1.0f), Vec3(-0.8f, 0, 0)) * s.camera.perspectiveMatrix();
  s.camera.setProjectionMatrix(shifted);
  const Frame frame = draw(scene_);
  const Vec2 after = Vec2(s.camera.worldToScreenPoint(top, kScreen));
  EXPECT_GT(glm::distance(before, after), 40.0f);
  EXPECT_TRUE(reddish(frame.at(after)));
  EXPECT_FALSE(reddish(frame.at(before)));
  EXPECT_EQ(s.camera.projectionMatrix(), shifted);
}

TEST_F(GlRendererTest, AmbientBandsLightFacesByWhichWayTheyFace) {
  struct Case {
    const char* name;
    Vec3 cameraPosition, cameraEuler;
    Vec3 face;    // world point on the face seen
    size_t band;  // sky, equator, ground
  };
  // No light: a white box shows the ambient band of each face; each camera looks straight
  // at one face from outside.
  const std::vector<Case> cases = {
      {"top: sky", Vec3(0, 10, 0), Vec3(90, 0, 0), Vec3(0, 1, 0), 0},
      {"side: equator", Vec3(0, 0, -10), Vec3(0, 0, 0), Vec3(0, 0, -1), 1},
      {"bottom: ground", Vec3(0, -10, 0), Vec3(270, 0, 0), Vec3(0, -1, 0), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp app(kScreen);
    Scene scene(Services{nullptr, &app});
    Camera& camera = addCamera(scene, c.cameraPosition, c.cameraEuler);
    addMesh(scene, box(Vec3(1.0f)), lit(Vec4(1)), Vec3(0.0f));
    std::array<Vec3, 3> bands = {Vec3(0.8f, 0.1f, 0.1f), Vec3(0.1f, 0.7f, 0.2f),
                                 Vec3(0.2f, 0.1f, 0.6f)};
    for (Vec3 colour : {bands[c.band], Vec3(1, 0.5f, 0)}) {
      bands[c.band] = colour;
      setAmbient(scene, bands[0], bands[1], bands[2]);
      EXPECT_COLOUR(draw(scene).atWorld(camera, c.face), rgb255(colour));
    }
  }
}

TEST_F(GlRendererTest, ShadowsDarkenThePlaneBelowACasterUnlessSwitchedOff) {
  struct Case {
    const char* name;
    bool casts, receives, lightShadows;
  };
  const std::vector<Case> cases = {
      {"casting and receiving", true, true, true},
      {"caster does not cast", false, true, true},
      {"plane does not receive", true, false, true},
      {"light without shadows", true, true, false},
  };
  // Light falls at 60 degrees toward +z, so a shadow lies 1 / tan 60 of the height beyond.
  const float run = 1.0f / std::tan(glm::radians(60.0f));
  const Vec3 sky(0.2f), lightOn(0.2f + 0.8f * std::sin(glm::radians(60.0f)));
  auto oneTap = makeRenderer({kDefaultSamples, ShadowFilter::OneTap});
  ASSERT_TRUE(oneTap);
  for (GlRenderer* renderer : {renderer_.get(), oneTap.get()})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(renderer == oneTap.get() ? "one tap" : "four taps");
      HeadlessApp app(kScreen);
      Scene scene(Services{nullptr, &app});
      Camera& camera = cameraLookingDown(scene);
      setAmbient(scene, sky, Vec3(0.1f), Vec3(0.1f));
      Light& light = addLight(scene, Vec3(60, 0, 0), 0.8f);
      light.shadows = c.lightShadows;
      MeshRenderer& plane = addMesh(scene, ::plane(20.0f), lit(Vec4(1)), Vec3(0.0f));
      plane.material.receiveShadows = c.receives;
      // A floating box and one resting on the plane, whose shadow must touch its base.
      MeshRenderer& floating =
          addMesh(scene, box(Vec3(0.5f)), lit(Vec4(1, 0, 0, 1)), Vec3(-3, 3, -2));
      MeshRenderer& resting =
          addMesh(scene, box(Vec3(0.5f)), lit(Vec4(1, 0, 0, 1)), Vec3(3, 0.5f, -2));
      floating.castShadows = resting.castShadows = c.casts;
      const Frame frame = draw(scene, *renderer);

      const bool shadowed = c.casts && c.receives && c.lightShadows;
      const Vec3 dark = rgb255(shadowed ? sky : lightOn);
      EXPECT_COLOUR(frame.atWorld(camera, Vec3(-3, 0, -2 + 3.0f * run)), dark);  // floating
      EXPECT_COLOUR(frame.atWorld(camera, Vec3(3, 0, -2 + 0.5f + 0.1f)), dark);  // at contact
      EXPECT_COLOUR(frame.atWorld(camera, Vec3(3, 0, -2 + 0.5f + run - 0.1f)), dark);
      // Lit plane everywhere else: no speckles of self-shadowing anywhere on a grid.
      for (float x = -5; x <= 5; x += 1.25f)
        for (float z = 1; z <= 3; z += 0.5f)
          EXPECT_COLOUR(frame.atWorld(camera, Vec3(x, 0, z)), rgb255(lightOn)) << x << ", " << z;
      EXPECT_COLOUR(frame.atWorld(camera, Vec3(3, 0, -2 - 1.0f)), rgb255(lightOn));  // light side
    }
}

TEST_F(GlRendererTest, ShadowsFollowMovingCastersAndTheLightRedrawingOnlyWhatChanged) {
  Camera& camera = cameraLookingDown(scene_);
  setAmbient(scene_, Vec3(0.2f), Vec3(0.1f), Vec3(0.1f));
  // At 45 degrees a box centred 3 above the plane throws its shadow 3 along the light.
  Light& light = addLight(scene_, Vec3(45, 0, 0), 0.8f);
  addMesh(scene_, plane(20.0f), lit(Vec4(1)), Vec3(0.0f));
  MeshRenderer& mover = addMesh(scene_, box(Vec3(0.5f)), lit(Vec4(1, 0, 0, 1)), Vec3(-3, 3, 0));
  addMesh(scene_, box(Vec3(0.5f)), lit(Vec4(1, 0, 0, 1)), Vec3(0, 3, -5));  // out of view
  const SceneRenderer& r = renderer_->sceneRenderer();
  auto shadowed = [&](const Frame& f, Vec3 p) { return f.atWorld(camera, p).x < 100; };
  auto settle = [&] {
    for (int i = 0; i < 20; ++i) draw(scene_);
  };

  settle();
  Frame frame = draw(scene_);
  EXPECT_EQ(r.shadowCastersDrawn(), 0u);  // nothing moved: nothing redrawn
  EXPECT_TRUE(shadowed(frame, Vec3(-3, 0, 3)));
  EXPECT_TRUE(shadowed(frame, Vec3(0, 0, -2)));
  EXPECT_FALSE(shadowed(frame, Vec3(3, 0, 3)));

  // Moving every frame: the first move redraws what lies under where it stood (the plane,
  // not the other box), then only the mover is drawn, over the still casters copied back
  // where it was.
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    mover.transform().setPosition(Vec3(-3 + step, 3, 0));
    frame = draw(scene_);
    EXPECT_EQ(r.shadowCastersDrawn(), step == 1 ? 2u : 1u);
    EXPECT_TRUE(shadowed(frame, Vec3(-3 + step, 0, 3)));
    EXPECT_TRUE(shadowed(frame, Vec3(0, 0, -2)));
    // Where it was two steps ago is lit again: the old shadow does not linger.
    if (step >= 2) {
      EXPECT_FALSE(shadowed(frame, Vec3(-5 + step, 0, 3)));
    }
  }
  EXPECT_FALSE(shadowed(frame, Vec3(-3, 0, 3)));

  // Coming to rest, it joins the still casters without redrawing them.
  for (int i = 0; i < 20; ++i) {
    frame = draw(scene_);
    EXPECT_LE(r.shadowCastersDrawn(), 1u);
  }
  EXPECT_EQ(r.shadowCastersDrawn(), 0u);
  EXPECT_TRUE(shadowed(frame, Vec3(3, 0, 3)));
  EXPECT_TRUE(shadowed(frame, Vec3(0, 0, -2)));
  EXPECT_FALSE(shadowed(frame, Vec3(1, 0, 3)));

  // Switched off, it leaves: its texels are redrawn from the plane alone.
  mover.setEnabled(false);
  frame = draw(scene_);
  EXPECT_EQ(r.shadowCastersDrawn(), 1u);
  EXPECT_FALSE(shadowed(frame, Vec3(3, 0, 3)));
  EXPECT_TRUE(shadowed(frame, Vec3(0, 0, -2)));

  // Switched on again, it joins the still casters at once, drawn over them alone.
  mover.setEnabled(true);
  frame = draw(scene_);
  EXPECT_EQ(r.shadowCastersDrawn(), 1u);
  EXPECT_TRUE(shadowed(frame, Vec3(3, 0, 3)));
  frame = draw(scene_);
  EXPECT_EQ(r.shadowCastersDrawn(), 0u);
  EXPECT_TRUE(shadowed(frame, Vec3(3, 0, 3)));

  settle();
  light.transform().setEulerAngles(Vec3(45, 180, 0));  // now along -z
  frame = draw(scene_);
  EXPECT_EQ(r.shadowCastersDrawn(), 3u);
  EXPECT_FALSE(shadowed(frame, Vec3(3, 0, 3)));
  EXPECT_TRUE(shadowed(frame, Vec3(3, 0, -3)));
}

Texture solid(const char* path, Vec3 c) {
  Texture t;
  t.path = path;
  t.width = t.height = 4;
  for (int i = 0; i < 16; ++i)
    t.rgba.insert(t.rgba.end(),
                  {uint8_t(c.x * 255), uint8_t(c.y * 255), uint8_t(c.z * 255), uint8_t(255)});
  return t;
}

TEST_F(GlRendererTest, SharedMeshesUploadOnceAndReplacedTexturesShowTheirNewPixels) {
  Camera& camera = cameraLookingDown(scene_);
  const Texture& texture = scene_.textures().add(solid("tiles", Vec3(1, 0, 0)));
  auto quad = plane(1.0f);
  Material m = unlit(Vec4(1));
  m.texture = &texture;
  for (float x : {-3.0f, 0.0f, 3.0f}) addMesh(scene_, quad, m, Vec3(x, 0, 0));

  Frame frame = draw(scene_);
  EXPECT_EQ(renderer_->sceneRenderer().meshesUploaded(), 1u);
  for (float x : {-3.0f, 0.0f, 3.0f})
    EXPECT_COLOUR(frame.atWorld(camera, Vec3(x, 0, 0)), Vec3(255, 0, 0));

  scene_.textures().add(solid("tiles", Vec3(0, 1, 0)));  // same address, new pixels
  frame = draw(scene_);
  for (float x : {-3.0f, 0.0f, 3.0f})
    EXPECT_COLOUR(frame.atWorld(camera, Vec3(x, 0, 0)), Vec3(0, 255, 0));
}

// Each shader variant is built the first time a frame draws with it (two are built at once to
// check the shaders build): a scene uses about half of the 18.
TEST_F(GlRendererTest, AShaderVariantIsBuiltWhenAFrameFirstDrawsWithIt) {
  const SceneRenderer& scenes = renderer_->sceneRenderer();
  EXPECT_EQ(scenes.programsBuilt(), 2u);
  BoxOnPlane s(scene_);
  draw(scene_);
  EXPECT_EQ(scenes.programsBuilt(), 3u) << "the box and the plane share one";
  draw(scene_);
  EXPECT_EQ(scenes.programsBuilt(), 3u);
  s.box.material.unlit = true;
  const Frame frame = draw(scene_);
  EXPECT_EQ(scenes.programsBuilt(), 3u) << "the unlit one was built at the start";
  EXPECT_COLOUR(frame.atWorld(s.camera, s.boxTop()), Vec3(255, 0, 0));
  Material textured = unlit(Vec4(1));
  textured.texture = &scene_.textures().add(solid("tiles", Vec3(0, 0, 1)));
  addMesh(scene_, plane(1.0f), textured, Vec3(-4, 0.5f, -2));
  EXPECT_COLOUR(draw(scene_).atWorld(s.camera, Vec3(-4, 0.5f, -2)), Vec3(0, 0, 255));
  EXPECT_EQ(scenes.programsBuilt(), 4u);
}

// The game's one renderer lets each texture's pixels go once the GPU has them, and goes on
// drawing it; new pixels for the texture are uploaded and let go in turn.
TEST_F(GlRendererTest, ARendererThatReleasesPixelsKeepsDrawingWhatItUploaded) {
  Camera& camera = cameraLookingDown(scene_);
  renderer_->releasePixelsAfterUpload();
  const Texture& texture = scene_.textures().add(solid("tiles", Vec3(1, 0, 0)));
  Material m = unlit(Vec4(1));
  m.texture = &texture;
  addMesh(scene_, plane(1.0f), m, Vec3(0.0f));

  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_COLOUR(draw(scene_).atWorld(camera, Vec3(0.0f)), Vec3(255, 0, 0));
    EXPECT_TRUE(texture.rgba.empty());
    EXPECT_EQ(texture.width, 4);
  }
  scene_.textures().add(solid("tiles", Vec3(0, 1, 0)));
  EXPECT_COLOUR(draw(scene_).atWorld(camera, Vec3(0.0f)), Vec3(0, 255, 0));
  EXPECT_TRUE(texture.rgba.empty());
}

// A scene being loaded has its textures and meshes uploaded in the frames before the change,
// which waits for each: the new scene's first frame has only to draw.
TEST_F(GlRendererTest, ALoadedScenesTexturesAndMeshesAreUploadedBeforeItReplacesThisOne) {
  renderer_->releasePixelsAfterUpload();  // so an uploaded texture shows by its empty pixels
  for (const bool mesh : {true, false}) {
    SCOPED_TRACE(mesh ? "mesh" : "texture");
    Scene scene{Services{nullptr, &app_}};
    SceneLoader& loader = scene.loader();
    loader.add("next", {{[mesh] {
                          return SceneRecipe::Install([mesh](Scene& s) {
                            if (mesh)
                              s.meshes().add({"quad", plane(1.0f)});
                            else
                              s.textures().add(solid("tiles", Vec3(1, 0, 0)));
                          });
                        }},
                        [](Scene&) {}});
    loader.setUploadsAhead(true);
    loader.setThreaded(false);
    loader.loadSceneAsync("next");
    const size_t meshesBefore = renderer_->sceneRenderer().meshesUploaded();
    int frames = 0;
    for (; frames < 10 && !loader.poll(scene); ++frames) draw(scene);
    EXPECT_EQ(frames, 2);  // the first shows the loading screen, the second uploads
    if (mesh)
      EXPECT_EQ(renderer_->sceneRenderer().meshesUploaded(), meshesBefore + 1);
    else
      EXPECT_TRUE(scene.textures().find("tiles")->rgba.empty());
  }
}

// Seen far smaller than its texels, a fine checker of red and blue blends to their mean:
// every smaller level is there and made from the one above (a missing one samples black).
TEST_F(GlRendererTest, MinifiedTexturesSampleTheirSmallerLevels) {
  Camera& camera = cameraLookingDown(scene_);
  Texture checker;
  checker.path = "checker";
  checker.width = checker.height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t red = (x + y) % 2 ? 255 : 0;
      checker.rgba.insert(checker.rgba.end(), {red, 0, uint8_t(255 - red), 255});
    }
  Material m = unlit(Vec4(1));
  m.texture = &scene_.textures().add(std::move(checker));
  addMesh(scene_, plane(0.3f), m, Vec3(0.0f));

  const Vec3 centre = draw(scene_).atWorld(camera, Vec3(0.0f));
  EXPECT_NEAR(centre.x, 128.0f, 4.0f);
  EXPECT_NEAR(centre.z, 128.0f, 4.0f);
}

// A texture gets the levels it is drawn through and no more: a driver left to guess keeps a
// whole chain for one never minified.
TEST_F(GlRendererTest, TexturesHoldTheirMipmapChainOnlyWhenSmooth) {
  TextureCache cache;
  for (const auto& [smooth, width, height, levels] :
       {std::tuple{true, 64, 16, 7}, std::tuple{false, 64, 16, 1}, std::tuple{true, 1, 1, 1}}) {
    Texture t = solid("levels", Vec3(1));
    t.width = width;
    t.height = height;
    t.rgba.assign(size_t(width) * size_t(height) * 4, 255);
    t.smooth = smooth;
    glBindTexture(GL_TEXTURE_2D, cache.get(t));
    GLint held = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &held);
    EXPECT_EQ(held, levels) << width << "x" << height << (smooth ? " smooth" : " sharp");
  }
}

TEST(MipLevels, EachTexelIsTheRoundedMeanOfTheTwoByTwoItCovers) {
  struct Case {
    int width, height;
    std::vector<uint8_t> grey;  // one value for all four channels of each texel
    int nextWidth, nextHeight;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      {2, 2, {0, 10, 20, 31}, 1, 1, {15}},                  // 61 / 4 rounds down
      {2, 2, {0, 10, 20, 32}, 1, 1, {16}},                  // 62 / 4 rounds up
      {4, 1, {0, 100, 200, 255}, 2, 1, {50, 228}},          // one row counts twice
      {3, 3, {8, 8, 99, 8, 8, 99, 99, 99, 99}, 1, 1, {8}},  // odd: the last row and column left out
      {1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba;
    for (uint8_t v : c.grey) rgba.insert(rgba.end(), {v, v, v, v});
    const MipLevel next = halved(rgba.data(), c.width, c.height);
    ASSERT_EQ(next.width, c.nextWidth) << c.width << "x" << c.height;
    ASSERT_EQ(next.height, c.nextHeight) << c.width << "x" << c.height;
    std::vector<uint8_t> expected;
    for (uint8_t v : c.expected) expected.insert(expected.end(), {v, v, v, v});
    EXPECT_EQ(next.rgba, expected) << c.width << "x" << c.height;
  }
}

TEST_F(GlRendererTest, FramesAreMultisampledInAFramebufferOfTheirOwnOffscreen) {
  cameraLookingDown(scene_);
  addMesh(scene_, plane(20.0f), unlit(Vec4(0, 0, 1, 1)), Vec3(0.0f));
  MeshRenderer& b = addMesh(scene_, box(Vec3(2.0f)), unlit(Vec4(1, 0, 0, 1)), Vec3(0, 1, 0));
  b.transform().setEulerAngles(Vec3(0, 30, 0));  // slanted edges
  struct Case {
    int samples;
    bool blended;  // edges blend red into blue
  };
  for (const Case c : {Case{kDefaultSamples, true}, Case{1, false}}) {
    SCOPED_TRACE(c.samples);
    auto renderer = makeRenderer(Quality{c.samples});
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->target().ownFramebuffer(), c.blended);
    EXPECT_EQ(renderer->target().samples(), c.samples);
    const size_t blended = draw(scene_, *renderer).count(mixedRedBlue);
    if (c.blended)
      EXPECT_GT(blended, 40u);
    else
      EXPECT_EQ(blended, 0u);
  }
}

// A red disc on a blue plane, seen from above: without samples its rim is a hard staircase
// unless a fringe fades it; the fade stays within a pixel or so of the rim, and with samples
// the fringe is not drawn at all.
TEST_F(GlRendererTest, ADiscsFringeSmoothsItsRimOnlyWithoutMultisampling) {
  Camera& camera = cameraLookingDown(scene_);
  addLight(scene_, Vec3(90, 0, 0), 0.5f);
  setAmbient(scene_, Vec3(0.5f), Vec3(0.5f), Vec3(0.5f));
  addMesh(scene_, plane(20.0f), lit(Vec4(0, 0, 1, 1)), Vec3(0.0f));
  constexpr float kRadius = 2.5f;
  constexpr int kSides = 20;
  const Material red = lit(Vec4(1, 0, 0, 1));
  addMesh(scene_, std::make_shared<const Mesh>(scene::meshes::annulus(0.0f, kRadius, kSides)), red,
          Vec3(0, 0.01f, 0));
  Material fading = red;
  fading.transparent = true;
  fading.fringeRadius = kRadius;
  MeshRenderer& fringe = addMesh(
      scene_,
      std::make_shared<const Mesh>(scene::meshes::rimFringe(kRadius, kSides, 0.6f, 0.0f, {0, 1})),
      fading, Vec3(0, 0.01f, 0));
  struct Case {
    int samples;
    bool withFringe;
    size_t drawn;  // objects the frame draws
    bool blended;  // some rim pixels mix red and blue
  };
  for (const Case c :
       {Case{1, false, 2, false}, Case{1, true, 3, true}, Case{kDefaultSamples, true, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.samples) + (c.withFringe ? " with fringe" : " without"));
    fringe.setEnabled(c.withFringe);
    auto renderer = makeRenderer(Quality{c.samples});
    ASSERT_TRUE(renderer);
    const Frame frame = draw(scene_, *renderer);
    EXPECT_EQ(renderer->sceneRenderer().drawCount(), c.drawn);
    const Vec2 centre(camera.worldToScreenPoint(Vec3(0.0f), kScreen));
    const float rim =
        glm::distance(centre, Vec2(camera.worldToScreenPoint(Vec3(kRadius, 0, 0), kScreen)));
    size_t mixed = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const Vec3 colour = frame.at(Vec2(x, y));
        const float out = glm::distance(Vec2(x + 0.5f, y + 0.5f), centre) - rim;
        if (!mixedRedBlue(colour)) continue;
        ++mixed;
        // Half a pixel in (the polygon's flats), a pixel and a half out at most.
        EXPECT_GT(out, -1.5f) << x << ", " << y;
        EXPECT_LT(out, 1.5f) << x << ", " << y;
      }
    if (c.blended)
      EXPECT_GT(mixed, size_t(2.0f * rim));  // round most of the rim's 2 pi r pixels
    else
      EXPECT_EQ(mixed, 0u);
  }
}

TEST_F(GlRendererTest, ScreenshotsWriteTheDrawnFrameAsAPng) {
  BoxOnPlane s(scene_);
  const Frame frame = draw(scene_);
  const fs::path path = fs::temp_directory_path() / "carrom-glRendererTest-shot.png";
  std::string error;
  ASSERT_TRUE(saveScreenshot(path.string(), kScreen, error)) << error;
  const std::optional<Texture> back = readPng(path.string());
  fs::remove(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, kWidth);
  EXPECT_EQ(back->height, kHeight);
  EXPECT_EQ(back->rgba, frame.image.rgba);

  const std::string missing = "/nonexistent-folder/shot.png";
  EXPECT_FALSE(saveScreenshot(missing, kScreen, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
}

TEST_F(GlRendererTest, F12SavesTheNextFrameInTheCurrentFolderAndSaysWhere) {
  BoxOnPlane s(scene_);
  const fs::path folder = fs::temp_directory_path() / ("carrom-f12-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  sdl::SdlPlatform platform(*window_);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_F12;
  SDL_PushEvent(&key);
  InputQueue queue;
  platform.pollEvents(queue);
  const Frame drawn = draw(scene_);
  ::testing::internal::CaptureStdout();
  platform.present();
  platform.present();  // no key this time: nothing more is saved
  const std::string said = ::testing::internal::GetCapturedStdout();
  fs::current_path(previous);

  const std::vector<fs::path> saved{fs::directory_iterator(folder), fs::directory_iterator()};
  const std::optional<Texture> back = saved.size() == 1 ? readPng(saved[0].string()) : std::nullopt;
  fs::remove_all(folder);
  ASSERT_EQ(saved.size(), 1u);
  // carrom-YYYYMMDD-HHMMSS.png
  const std::string name = saved[0].filename().string();
  const std::string digits = name.size() == 26 ? name.substr(7, 8) + name.substr(16, 6) : "";
  EXPECT_TRUE(
      name.size() == 26 && name.rfind("carrom-", 0) == 0 && name[15] == '-' &&
      name.substr(22) == ".png" && digits.size() == 14 &&
      std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      << saved[0];
  EXPECT_EQ(said, "carrom: screenshot saved to " + saved[0].string() + "\n");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, drawn.image.rgba);
}

TEST(ScreenshotSession, ARunSavesItsLastFrameAndFailsWhenTheFileCannotBeWritten) {
  std::string error;
  if (!sdl::SdlWindow::open({kWidth, kHeight, false, true}, error))
    GTEST_SKIP() << "no offscreen GLES 3 context: " << error;
  const fs::path path =
      fs::temp_directory_path() / ("carrom-last-" + std::to_string(getpid()) + ".png");
  RunConfig config;
  config.mode = RunConfig::Mode::Offscreen;
  config.width = kWidth;
  config.height = kHeight;
  config.mute = true;
  config.frames = 3;
  config.screenshotPath = path.string();
  // The plane turns red on the last frame, so only that frame matches.
  auto setup = [](Scene& scene) {
    cameraLookingDown(scene);
    MeshRenderer& plane = addMesh(scene, ::plane(20.0f), unlit(Vec4(0, 0, 1, 1)), Vec3(0.0f));
    scene.createObject("turner").addComponent<TurnRedOnFrame>(&plane, 3);
  };
  ASSERT_EQ(runSession(config, setup), kExitOk);
  const std::optional<Texture> back = readPng(path.string());
  fs::remove(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, kWidth);
  EXPECT_EQ(back->height, kHeight);
  const Frame frame{*back};
  EXPECT_COLOUR(frame.at(Vec2(kWidth / 2, kHeight / 2)), Vec3(255, 0, 0));

  config.screenshotPath = "/nonexistent-folder/last.png";
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(runSession(config, setup), kExitFailed);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said,
            "carrom: cannot write screenshot '/nonexistent-folder/last.png': No such file or "
            "directory\n");
}

TEST(Screenshot, NamesCarryTheLocalDateAndTime) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(screenshotName(0), "carrom-19700101-000000.png");
  EXPECT_EQ(screenshotName(1700000000), "carrom-20231114-221320.png");
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST_F(GlRendererTest, ShaderErrorsNameTheProgramTheStageAndTheDriversReason) {
  const char* vertex = "#version 300 es\nvoid main() { gl_Position = vec4(0.0); }\n";
  const char* broken =
      "#version 300 es\nprecision highp float;\nout vec4 c;\nvoid main() { c = nope; }\n";
  std::string error;
  EXPECT_FALSE(Program::build("probe", vertex, broken, error));
  EXPECT_EQ(error.rfind("probe: fragment shader: ", 0), 0u) << error;
  EXPECT_NE(error.find("nope"), std::string::npos) << error;
  EXPECT_FALSE(Program::build("probe", "#version 300 es\nvoid main() { x; }\n", broken, error));
  EXPECT_EQ(error.rfind("probe: vertex shader: ", 0), 0u) << error;
}

TEST_F(GlRendererTest, AFrameIsDrawnAgainOnlyWhenWhatItShowsChanged) {
  BoxOnPlane s(scene_);
  draw(scene_);
  EXPECT_EQ(renderer_->renderIfChanged(scene_), Redraw::Unchanged) << "nothing changed";
  s.box.transform().setPosition(Vec3(-2, 1, 1));
  EXPECT_EQ(renderer_->renderIfChanged(scene_), Redraw::Drawn) << "a mesh moved";
  EXPECT_EQ(renderer_->renderIfChanged(scene_), Redraw::Unchanged);
  s.box.material.color = Vec4(0, 0, 1, 1);
  EXPECT_EQ(renderer_->renderIfChanged(scene_), Redraw::Drawn) << "a colour changed";
  const Frame frame{readFramebuffer(kScreen)};
  EXPECT_EQ(frame.count(reddish), 0u) << "and the new frame is the one drawn";

  // A camera gliding by a fraction of a pixel a frame is drawn again once it has moved about
  // half a pixel since the frame drawn, also past a plane reaching far out of the view.
  for (const float planeScale : {1.0f, 1000.0f}) {
    SCOPED_TRACE(planeScale);
    s.plane.transform().setLocalScale(Vec3(planeScale));
    EXPECT_EQ(renderer_->renderIfChanged(scene_),
              planeScale == 1.0f ? Redraw::Unchanged : Redraw::Drawn);
    const float shift = glideUntilDrawn(s, *renderer_);
    EXPECT_GT(shift, 0.25f);
    EXPECT_LT(shift, kUnseenMotionPixels + 0.1f);
    EXPECT_EQ(renderer_->renderIfChanged(scene_), Redraw::Unchanged);
  }

  GameObject& canvas = scene_.createObject(ui::Canvas::kObjectName);
  canvas.addComponent<ui::Canvas>();
  auto& panel = ui::createElement(canvas, "Panel").addComponent<ui::Panel>();
  scene_.runFrame(InputFrame{});
  EXPECT_EQ(renderer_->renderIfChanged(scene_), Redraw::Drawn) << "an element appeared";
  EXPECT_EQ(renderer_->renderIfChanged(scene_), Redraw::Unchanged);
  panel.colour.w = 0.5f;
  EXPECT_EQ(renderer_->renderIfChanged(scene_), Redraw::Drawn) << "an element faded";
}

// Laid over the scene as it is drawn, a menu's dim shows the same pixels as blended over the
// finished frame: over a lit face brighter than white, a transparent quad and the clear colour.
TEST_F(GlRendererTest, AMenusShadeLaidOverTheSceneShowsWhatTheCanvasBlendingItShows) {
  const Vec4 shade(0.1f, 0.2f, 0.3f, 0.45f);
  std::vector<Frame> frames;
  for (const float inset : {0.0f, 4.0f}) {
    SCOPED_TRACE(inset == 0.0f ? "laid over the scene" : "blended by the canvas");
    HeadlessApp app(kScreen);
    Scene scene(Services{nullptr, &app});
    BoxOnPlane s(scene);
    s.light.intensity = 1.5f;                       // the box's top: 1.7 times red
    s.plane.transform().setLocalScale(Vec3(0.3f));  // the clear colour round it
    scene.renderSettings().clearColor = Vec3(0.9f, 0.8f, 0.1f);
    addMesh(scene, plane(2.0f), transparent(Vec4(0, 0, 1, 0.5f)), Vec3(-2, 0.5f, 0));
    addShade(scene, shade, inset);
    frames.push_back(draw(scene));
    EXPECT_EQ(renderer_->canvasRenderer().shade(), inset == 0.0f ? shade : Vec4(0.0f));
    EXPECT_COLOUR(frames.back().atWorld(s.camera, s.boxTop()),
                  rgb255(glm::mix(Vec3(1, 0, 0), Vec3(shade), shade.w)));
  }
  constexpr int kMargin = 12;  // the inset shade's edges
  for (int y = kMargin; y < kHeight - kMargin; ++y)
    for (int x = kMargin; x < kWidth - kMargin; ++x)
      ASSERT_COLOUR(frames[0].at(Vec2(x, y)), frames[1].at(Vec2(x, y))) << x << ", " << y;
}

// A fade through every softened size keeps one picture for each quarter of the screen's size
// and frees it once sharp; a smaller size drawn into a larger picture shows none of the
// pixels an earlier, larger frame left beyond it.
TEST_F(GlRendererTest, AFadingShadeKeepsABackdropPictureForEachQuarterAndNoneOfItsOldPixels) {
  auto renderer = makeRenderer(qualityFor(true));
  ASSERT_TRUE(renderer);
  cameraLookingDown(scene_);
  ui::Image& shade = addShade(scene_, Vec4(0.0f));
  std::vector<Vec2> held;
  for (int step = 20; step >= 0; --step) {
    shade.colour.w = kSofteningShade * float(step) / 20.0f;
    draw(scene_, *renderer);
    const Vec2 capacity = renderer->backdrop().capacity();
    if (held.empty() || held.back() != capacity) held.push_back(capacity);
  }
  const std::vector<Vec2> quarters = {kScreen * 0.25f, kScreen * 0.5f, kScreen * 0.75f, kScreen,
                                      Vec2(0.0f)};
  EXPECT_EQ(held, quarters);

  const Vec3 clear(0.05f, 0.1f, 0.15f);
  const Vec4 dim(0.1f, 0.0f, 0.0f, 0.25f);
  shade.colour = Vec4(Vec3(dim), 0.14f);  // nearly three quarters of the screen...
  scene_.renderSettings().clearColor = Vec3(1.0f);
  draw(scene_, *renderer);
  shade.colour = dim;  // ...then less, in the same picture
  scene_.renderSettings().clearColor = clear;
  const Frame frame = draw(scene_, *renderer);
  ASSERT_EQ(renderer->backdrop().capacity(), kScreen * 0.75f);
  ASSERT_LT(renderer->sceneScale(), 0.6f);
  const Vec3 expected = rgb255(glm::mix(clear, Vec3(dim), dim.w));
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_COLOUR(frame.at(Vec2(x, y)), expected) << x << ", " << y;
}

// Only a software rasteriser's quality softens, and only behind a shade over the whole screen,
// in proportion to how dark it is; softened, the picture keeps its colours and places, and a
// gliding camera is drawn again once it has moved half a pixel of the smaller picture, or
// kLongestSoftenedStep screen pixels if that comes first.
TEST_F(GlRendererTest, TheSceneBehindAMenusShadeIsSoftenedOnlyWhereTheQualityAsks) {
  struct Case {
    const char* name;
    float backdropScale, shadeAlpha, inset;
    float expected;  // the scene's scale
    float step;      // screen pixels a glide moves before it is drawn
  };
  constexpr float kThird = 1.0f / 3.0f;
  const Case cases[] = {
      {"dark shade", kThird, 0.45f, 0.0f, kThird, 1.5f},
      {"lighter shade: in proportion", kThird, 0.2f, 0.0f, 1.0f - (1.0f - kThird) * 0.5f, 0.75f},
      {"a quarter: the longest step", 0.25f, 0.45f, 0.0f, 0.25f, kLongestSoftenedStep},
      {"short of the screen's edges", kThird, 0.45f, 4.0f, 1.0f, kUnseenMotionPixels},
      {"no shade", kThird, 0.0f, 0.0f, 1.0f, kUnseenMotionPixels},
      {"sharp quality", 1.0f, 0.45f, 0.0f, 1.0f, kUnseenMotionPixels},
  };
  BoxOnPlane s(scene_);
  const Vec3 points[] = {s.boxTop(), Vec3(-4, 0, -2), Vec3(4, 0, -3), Vec3(-5, 0, 3)};
  auto unshaded = makeRenderer(qualityFor(true));
  ASSERT_TRUE(unshaded);
  const Frame sharp = draw(scene_, *unshaded);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp app(kScreen);
    Scene scene(Services{nullptr, &app});
    BoxOnPlane shaded(scene);
    addShade(scene, Vec4(0, 0, 0, c.shadeAlpha), c.inset);
    Quality quality = qualityFor(true);
    quality.backdropScale = c.backdropScale;
    auto renderer = makeRenderer(quality);
    ASSERT_TRUE(renderer);
    const Frame frame = draw(scene, *renderer);
    EXPECT_NEAR(renderer->sceneScale(), c.expected, 1e-5f);
    const float dim = 1.0f - c.shadeAlpha;  // laid over the scene or blended by the canvas
    for (const Vec3& p : points)
      EXPECT_COLOUR(frame.atWorld(shaded.camera, p), sharp.atWorld(s.camera, p) * dim);
    const float shift = glideUntilDrawn(shaded, *renderer);
    EXPECT_GT(shift, c.step * 0.5f);
    EXPECT_LT(shift, c.step + 0.1f);
  }
}
