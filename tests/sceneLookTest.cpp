// What the authored scene looks like on a real renderer: probes of rendered frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/graphics.h"
#include "platform/imageFile.h"
#include "platform/runner.h"
#include "platform/scene.h"
#include "platform/sdl/sdlPlatform.h"
#include "scene/gameScene.h"
#include "scene/sceneNames.h"
#include "support/gameWorld.h"

namespace {

namespace fs = std::filesystem;
namespace sizes = scene::sizes;
using engine::Vec2;
using engine::Vec3;

constexpr int kWidth = 640, kHeight = 360;

struct Rendered {
  engine::Texture image;
  std::vector<Vec2> probes;  // pixels of the probed world points
};

float luminance(const engine::Texture& image, Vec2 pixel) {
  const int x = std::clamp(int(pixel.x), 0, image.width - 1);
  const int y = std::clamp(int(pixel.y), 0, image.height - 1);
  const uint8_t* p = &image.rgba[size_t(4 * (y * image.width + x))];
  return 0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2];
}

// The authored scene from the in-game rig (or `setup`'s camera); `points` are projected with
// the camera the frame is drawn with.
std::optional<Rendered> render(const std::vector<Vec3>& points,
                               const std::function<void(engine::Scene&)>& setup) {
  const fs::path path =
      fs::temp_directory_path() / ("carrom-look-" + std::to_string(getpid()) + ".png");
  engine::RunConfig config;
  config.mode = engine::RunConfig::Mode::Offscreen;
  config.width = kWidth;
  config.height = kHeight;
  config.mute = true;
  config.frames = 3;
  config.screenshotPath = path.string();
  std::vector<Vec2> probes;
  const int code = engine::runSession(config, [&](engine::Scene& scene) {
    content::install(testing_support::sharedContent(), scene);
    scene::buildGameScene(scene);
    setup(scene);
    engine::Camera& camera = *scene.mainCamera();
    camera.aspect = float(kWidth) / float(kHeight);
    for (const Vec3& p : points)
      probes.push_back(Vec2(camera.worldToScreenPoint(p, {kWidth, kHeight})));
  });
  std::optional<engine::Texture> image = engine::readPng(path.string());
  fs::remove(path);
  if (code != engine::kExitOk || !image) return std::nullopt;
  return Rendered{std::move(*image), std::move(probes)};
}

bool haveOffscreenGl() {
  std::string error;
  return engine::sdl::SdlWindow::open({64, 64, false, true}, error) != nullptr;
}

// Along the far frame's top and the table just behind it, where the edge of the shadow map
// once cut the frame's shadow into dark slivers.
TEST(SceneLook, TheFarRailOfTheFurnishedRoomIsEvenlyLit) {
  if (!haveOffscreenGl()) GTEST_SKIP() << "no offscreen GLES 3 context";
  std::vector<Vec3> rail;
  const float tableTop = sizes::kSurfaceY - sizes::kFrameDepth;
  // Clear of the corners, where the pockets and the frame's mitres are darker by design.
  for (float x = -12.0f; x <= 12.0f; x += 0.5f) {
    rail.push_back({x, sizes::kSurfaceY + sizes::kFrameHeight,
                    sizes::kBoardHalfSize + sizes::kFrameWidth * 0.5f});
    for (float behind : {1.5f, 2.5f, 3.5f})
      rail.push_back({x, tableTop, sizes::kOuterHalfSize + behind});
  }
  const std::optional<Rendered> frame = render(rail, [](engine::Scene& scene) {
    scene.find(scene::paths::kRoom0)->setActive(false);
    scene.find(scene::paths::kRoom1)->setActive(true);
  });
  ASSERT_TRUE(frame);
  std::vector<float> lit;
  for (Vec2 p : frame->probes) lit.push_back(luminance(frame->image, p));
  std::vector<float> sorted = lit;
  std::sort(sorted.begin(), sorted.end());
  const float median = sorted[sorted.size() / 2];
  for (size_t i = 0; i < lit.size(); ++i)
    EXPECT_GT(lit[i], 0.7f * median)
        << "x " << rail[i].x << " at pixel " << frame->probes[i].x << ", " << frame->probes[i].y;
}

// Seen from just above, the board right beside the striker's rim is darker than open board:
// the piece sits on the surface, on a renderer without soft shadows too.
TEST(SceneLook, APieceHasAContactShadowAtItsRim) {
  if (!haveOffscreenGl()) GTEST_SKIP() << "no offscreen GLES 3 context";
  const Vec3 striker(0.0f, sizes::kSurfaceY, -sizes::kBaselineZ);
  const float beside = sizes::kStrikerRadius + 0.06f;
  std::vector<Vec3> points;
  for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
    const float r = glm::radians(a);
    points.push_back(striker + beside * Vec3(std::cos(r), 0.0f, std::sin(r)));
  }
  points.push_back(striker + Vec3(3.0f, 0.0f, 0.0f));  // open board
  const std::optional<Rendered> frame = render(points, [](engine::Scene& scene) {
    engine::Transform& camera = scene.mainCamera()->transform();
    camera.setPosition({0.0f, sizes::kPieceY + 6.0f, -sizes::kBaselineZ - 0.5f});
    camera.lookAt({0.0f, sizes::kPieceY, -sizes::kBaselineZ});
    scene.find(scene::paths::kLight)->getComponent<engine::Light>()->shadows = false;
  });
  ASSERT_TRUE(frame);
  const float open = luminance(frame->image, frame->probes.back());
  for (size_t i = 0; i + 1 < frame->probes.size(); ++i)
    EXPECT_LT(luminance(frame->image, frame->probes[i]), 0.88f * open) << i;
}

// Seen from inside the plain room, each window shows daylight in its panes, brighter than the
// painted wall beside it: the panes stand in front of the wall, facing the room.
TEST(SceneLook, ThePlainRoomsWindowsShowDaylight) {
  if (!haveOffscreenGl()) GTEST_SKIP() << "no offscreen GLES 3 context";
  for (const char* name : {"windowLeft", "windowBack"}) {
    SCOPED_TRACE(name);
    std::vector<Vec3> points;  // filled once the scene is built
    const std::optional<Rendered> frame = render(points, [&](engine::Scene& scene) {
      const engine::Transform& window =
          scene.find(std::string(scene::paths::kRoom0) + "/" + name)->transform();
      const auto at = [&](float x, float y, float z) {
        return Vec3(window.localToWorld() * engine::Vec4(x, y, z, 1.0f));
      };
      for (const float x : {-9.0f, 9.0f})
        for (const float y : {-8.0f, 8.0f}) points.push_back(at(x, y, 0.4f));
      points.push_back(at(32.0f, 0.0f, 1.2f));  // the wall
      engine::Transform& camera = scene.mainCamera()->transform();
      camera.setPosition(at(0.0f, 0.0f, -60.0f));
      camera.lookAt(at(0.0f, 0.0f, 0.0f));
    });
    ASSERT_TRUE(frame);
    const float wall = luminance(frame->image, frame->probes.back());
    for (size_t i = 0; i + 1 < frame->probes.size(); ++i) {
      const float pane = luminance(frame->image, frame->probes[i]);
      EXPECT_GT(pane, 170.0f) << i;
      EXPECT_GT(pane, wall * 1.25f) << i;
    }
  }
}

}  // namespace
