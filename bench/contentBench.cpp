// Cost of generating the content: all of it (what a loading screen waits for on its
// background thread) and the biggest pieces on their own.
#include <benchmark/benchmark.h>

#include "scene/content/boardTextures.h"
#include "scene/content/content.h"
#include "scene/content/pieceTextures.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/roomTextures.h"
#include "scene/content/sounds.h"
#include "scene/content/sprites.h"

namespace {

void BM_GenerateAll(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::generateAll());
}
BENCHMARK(BM_GenerateAll)->Unit(benchmark::kMillisecond);

void BM_BoardSurface(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::boardSurfaceTexture());
}
BENCHMARK(BM_BoardSurface)->Unit(benchmark::kMillisecond);

void BM_RoomTextures(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(content::room0FloorTexture());
    benchmark::DoNotOptimize(content::room1FloorTexture());
    benchmark::DoNotOptimize(content::room1RugTexture());
    benchmark::DoNotOptimize(content::room1WallTexture());
  }
}
BENCHMARK(BM_RoomTextures)->Unit(benchmark::kMillisecond);

void BM_TenStrikers(benchmark::State& state) {
  for (auto _ : state) {
    for (int i = 0; i < content::paths::kStrikerCount; ++i) {
      benchmark::DoNotOptimize(content::strikerTexture(i));
    }
  }
}
BENCHMARK(BM_TenStrikers)->Unit(benchmark::kMillisecond);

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

void BM_MusicLoop(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(content::musicLoop());
}
BENCHMARK(BM_MusicLoop)->Unit(benchmark::kMillisecond);

}  // namespace
