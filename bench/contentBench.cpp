// Cost of generating the content: all of it (what a loading screen waits for on its
// background thread) and the biggest pieces on their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "scene/content/boardTextures.h"
#include "scene/content/content.h"
#include "scene/content/pieceTextures.h"
#include "scene/content/raster.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/roomTextures.h"
#include "scene/content/sounds.h"
#include "scene/content/sprites.h"
#include "scene/gameScene.h"

namespace {

// Handing the result to DoNotOptimize keeps the compiler from dropping work whose result is
// otherwise unused.
void BM_GenerateAll(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::generateAll());
}
BENCHMARK(BM_GenerateAll)->Unit(benchmark::kMillisecond);

// Without threads a loading frame runs whole parts: the longest one bounds that frame.
void BM_LongestPart(benchmark::State& state) {
  // Kept across iterations: the counters give the slowest single run of a part over the whole
  // benchmark, not an average, so one disturbed run can set them.
  double longest = 0.0;
  size_t which = 0;
  for (auto _ : state) {
    // The list is built again in each iteration. That counts in the benchmark's own time but not
    // in the time taken for a part.
    const std::vector<content::ContentPart> parts = content::contentParts(true);
    for (size_t i = 0; i < parts.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(parts[i]());
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      // The comma joins both assignments under the one condition, so the time and its index change
      // together. On a tie the earlier part stays.
      if (took.count() > longest) longest = took.count(), which = i;
    }
  }
  state.counters["longest_ms"] = longest;
  // A zero-based index into the list from contentParts(true). It names a part only as long as the
  // order of that list is unchanged.
  state.counters["longest_part"] = double(which);
}
BENCHMARK(BM_LongestPart)->Unit(benchmark::kMillisecond);

// The meshes of the game scene: one part on the worker.
void BM_SceneMeshes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(scene::generateMeshes());
}
BENCHMARK(BM_SceneMeshes)->Unit(benchmark::kMillisecond);

// Building the picture and painting it both happen inside the loop, so the time covers the two
// together.
void BM_BoardSurface(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::painted(content::boardSurfacePicture()));
}
BENCHMARK(BM_BoardSurface)->Unit(benchmark::kMillisecond);

// One figure for four pictures painted in turn. A slowdown in one shows only as its share of the
// sum.
void BM_RoomTextures(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(content::painted(content::room0FloorPicture()));
    benchmark::DoNotOptimize(content::painted(content::room1FloorPicture()));
    benchmark::DoNotOptimize(content::painted(content::room1RugPicture()));
    benchmark::DoNotOptimize(content::painted(content::room1WallPicture()));
  }
}
BENCHMARK(BM_RoomTextures)->Unit(benchmark::kMillisecond);

// The time is for the whole set of kStrikerCount textures and grows with that count; divide by it
// for the cost of one.
void BM_TenStrikers(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < content::paths::kStrikerCount; ++i) {
      benchmark::DoNotOptimize(content::strikerTexture(i));
    }
  }
}
BENCHMARK(BM_TenStrikers)->Unit(benchmark::kMillisecond);

// Avatars, guides and interface shapes are summed in one time, so adding an avatar or a guide
// raises it without any sprite becoming slower.
void BM_InterfaceSprites(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < content::paths::kAvatarCount; ++i) {
      benchmark::DoNotOptimize(content::avatarSprite(i));
    }
    for (int i = 0; i < content::paths::kGuideCount; ++i) {
      benchmark::DoNotOptimize(content::guideSprite(i));
    }
    benchmark::DoNotOptimize(content::uiShapeSprites());
  }
}
BENCHMARK(BM_InterfaceSprites)->Unit(benchmark::kMillisecond);

void BM_SoundEffects(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::soundEffects());
}
BENCHMARK(BM_SoundEffects)->Unit(benchmark::kMillisecond);

// The steps are made anew and run within each iteration, because the time wanted is that of the
// loop as a whole, not of a single step.
void BM_MusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::musicLoopSteps().run());
}
BENCHMARK(BM_MusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
