// What one plan of the computer costs: boards taken from real matches against the computer
// (the striker placed, just before it plans), each planned again and timed; the median and the
// worst plan are printed as counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "scene/sceneNames.h"
#include "sim/simulator.h"

namespace {

constexpr size_t kBoards = 1000;

// A plain copy by value, so a board stays usable after the simulator it was taken from is gone, as
// happens when boardsFromMatches returns.
struct Board {
  std::array<bool, mainScript::TOTAL_BALLS_COUNT> on{};
  std::array<engine::Vec3, mainScript::TOTAL_BALLS_COUNT> at{};
  engine::Vec3 striker{0.0f};
  std::array<int, 2> potted{};
  mainScript::QUEEN_STATE queen = mainScript::ON_BOARD;
  int pottedThisTurn = 0;
};

Board snapshot(const mainScript& g) {
  Board b;
  for (size_t i = 0; i < b.on.size(); ++i) {
    b.on[i] = g.ballsArray[i]->activeSelf();
    b.at[i] = g.ballsArray[i]->transform().position();
  }
  b.striker = g.thisTransform->position();
  b.potted = g.ballsPottedArray;
  b.queen = g.curQueenState;
  b.pottedThisTurn = g.aiBallsPottedInThisTurn;
  return b;
}

// Writes a snapshot back over whatever the previous plan left. Whose turn it is isn't part of a
// Board, so the caller sets that once. The position stored for an inactive piece is not used.
void restore(mainScript& g, const Board& b) {
  for (size_t i = 0; i < b.on.size(); ++i) {
    if (b.on[i]) {
      g.placePiece(int(i), b.at[i]);
    } else {
      g.ballsArray[i]->setActive(false);
    }
  }
  g.thisTransform->setPosition(b.striker);
  // The cue's parent is put on the striker's spot too, so both agree before planning starts.
  g.cueParentObj->transform().setPosition(b.striker);
  g.ballsPottedArray = b.potted;
  g.curQueenState = b.queen;
  g.aiBallsPottedInThisTurn = b.pottedThisTurn;
  // The physics takes up the moved pieces now, not inside the timed plan.
  g.scene().physics().overlapSphere(b.striker, 0.1f, scene::masks::kBallsLayerMask);
}

std::vector<Board> boardsFromMatches() {
  std::vector<Board> boards;
  sim::Options options;
  options.mode = mainScript::CLASSIC;
  options.computer = 2;
  options.seed = 5;
  // Runs inside playShot and fills the local vector by reference. The size check here keeps the
  // count at kBoards even if one playShot leads to several plans.
  options.beforeComputerPlans = [&](mainScript& g) {
    if (boards.size() < kBoards) boards.push_back(snapshot(g));
  };
  sim::Simulator simulator(options);
  while (boards.size() < kBoards) {
    simulator.startMatch();
    // A match still unfinished after 400 shots is dropped and a new one started.
    for (int shot = 0; shot < 400 && !simulator.matchFinished() && boards.size() < kBoards; ++shot)
      simulator.playShot();
  }
  return boards;
}

void BM_ComputerPlan(benchmark::State& state) {
  const std::vector<Board> boards = boardsFromMatches();
  sim::Options options;
  options.mode = mainScript::CLASSIC;
  options.computer = 2;
  sim::Simulator simulator(options);
  simulator.startMatch();
  mainScript& g = simulator.game();
  gameState(g.scene()).currentTurn = PLAYER_2;
  g.aiPlaying = true;
  std::vector<double> us;
  for (auto _ : state) {
    // Each pass starts afresh, so the counters describe the last pass only.
    us.clear();
    for (const Board& b : boards) {
      restore(g, b);
      const auto start = std::chrono::steady_clock::now();
      g.aiStepCueBallTarget();
      us.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
      // Cancels the calls pending on the game before the next board is restored, outside the timed
      // span.
      g.cancelInvoke();
    }
  }
  std::sort(us.begin(), us.end());
  state.counters["boards"] = double(us.size());
  // With 1000 boards this is element 500 of the sorted times, the upper of the two middle ones.
  state.counters["median_us"] = us[us.size() / 2];
  state.counters["worst_us"] = us.back();
}
// Three passes over all the boards. The reported milliseconds are for a whole pass, restoring
// included, while the counters are microseconds per plan.
BENCHMARK(BM_ComputerPlan)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
