// Cost of the headless game's hot paths: the frame's component list, a frame over a resting
// board, a physics query there, and a frame while the break rolls.
#include <benchmark/benchmark.h>

#include "platform/scene.h"
#include "sim/simulator.h"

namespace {

constexpr double kFrame = 0.02;

void frame(engine::Scene& scene) {
  scene.runFrame(engine::InputFrame{kFrame, {}});
  scene.endFrame();
}

// A classic match racked and waiting for the first shot.
sim::Options classic() {
  sim::Options options;
  options.mode = mainScript::CLASSIC;
  return options;
}

sim::Simulator& racked() {
  static sim::Simulator simulator(classic());
  static const bool started = (simulator.startMatch(), true);
  (void)started;
  return simulator;
}

void BM_ActiveComponentsAfterAChange(benchmark::State& state) {
  engine::Scene& scene = racked().scene();
  for (auto _ : state) {
    scene.structureChanged();
    benchmark::DoNotOptimize(scene.activeComponents().data());
  }
  state.counters["components"] = double(scene.activeComponents().size());
}
BENCHMARK(BM_ActiveComponentsAfterAChange)->Unit(benchmark::kMicrosecond);

void BM_ActiveComponentsUnchanged(benchmark::State& state) {
  engine::Scene& scene = racked().scene();
  for (auto _ : state) benchmark::DoNotOptimize(scene.activeComponents().data());
}
BENCHMARK(BM_ActiveComponentsUnchanged)->Unit(benchmark::kMicrosecond);

void BM_FrameRestingBoard(benchmark::State& state) {
  engine::Scene& scene = racked().scene();
  for (auto _ : state) frame(scene);
}
BENCHMARK(BM_FrameRestingBoard)->Unit(benchmark::kMicrosecond);

// A query first takes in what the game moved: over a resting board, nothing.
void BM_RaycastOverARestingBoard(benchmark::State& state) {
  engine::Scene& scene = racked().scene();
  engine::RaycastHit hit;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        scene.physics().raycast({0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, ~0u, hit));
}
BENCHMARK(BM_RaycastOverARestingBoard)->Unit(benchmark::kMicrosecond);

// Each round: a fresh rack struck at full power straight up the board from where the striker
// waits, then the first second of the break timed frame by frame.
void BM_FrameBreakRolling(benchmark::State& state) {
  sim::Options options;
  options.mode = mainScript::PRACTICE;
  sim::Simulator simulator(options);
  engine::Scene& scene = simulator.scene();
  constexpr int kFramesPerBreak = 50;
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      simulator.startMatch();
      mainScript& game = simulator.game();
      game.cueParentObj->transform().setPosition(game.thisTransform->position());
      game.cueParentObj->transform().setEulerAngles({0.0f, 0.0f, 0.0f});
      game.predictContact();
      game.hitTheBall(1.4f);
      left = kFramesPerBreak;
      state.ResumeTiming();
    }
    frame(scene);
    --left;
  }
}
BENCHMARK(BM_FrameBreakRolling)->Unit(benchmark::kMicrosecond);

}  // namespace
