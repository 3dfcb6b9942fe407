// Cost of one physics step on a board with 20 moving pieces, and of one sphere cast across it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/headless/headlessBackend.h"
#include "platform/physics.h"
#include "platform/scene.h"

namespace {

using namespace engine;

constexpr float kStep = 0.02f;
constexpr float kPieceY = 3.6f;

// Floor, four rails and 20 coins sliding every way at piece height, y frozen. Elastic and
// frictionless, so they keep moving (and colliding) however long a run lasts. The game's board
// also has a floor of three parts under the pieces and some eighty static parts round the
// pockets, out of the pieces' way.
struct Board {
  RecordingAudio audio;
  HeadlessApp app;
  Scene scene{Services{&audio, &app}};

  explicit Board(bool likeTheGame = false) {
    if (likeTheGame) {
      Collider& floor = addShape("floor", {0, 2.25f, 0});
      floor.setParts({{ShapeType::Box, {5, 0.5f, 15}, Vec3(0.0f)},
                      {ShapeType::Box, {5, 0.5f, 15}, {-10, 0, 0}},
                      {ShapeType::Box, {5, 0.5f, 15}, {10, 0, 0}}});
      for (int i = 0; i < 80; ++i)
        addBox("cup" + std::to_string(i), {float(i % 4) * 40 - 60, 1.0f, float(i / 4) * 3 + 30},
               {0.3f, 0.8f, 0.3f});
    } else {
      addBox("floor", {0, 2.6f, 0}, {15, 0.5f, 15});
    }
    for (int side = 0; side < 4; ++side) {
      const float s = side % 2 ? 1.0f : -1.0f;
      const bool alongZ = side < 2;
      addBox("rail" + std::to_string(side),
             alongZ ? Vec3(s * 14.4f, kPieceY, 0) : Vec3(0, kPieceY, s * 14.4f),
             alongZ ? Vec3(0.5f, 1, 15) : Vec3(15, 1, 0.5f));
    }
    for (int i = 0; i < 20; ++i) {
      const float heading = float(i) * 2.4f, speed = 8.0f + float(i);
      addCoin({float(i % 5) * 4 - 8, kPieceY, float(i / 5) * 4 - 6},
              Vec3(std::sin(heading), 0, std::cos(heading)) * speed);
    }
    for (int i = 0; i < 50; ++i) scene.physics().step(kStep);  // pairs and contacts formed
  }
  Collider& addShape(const std::string& name, const Vec3& at) {
    GameObject& o = scene.createObject(name);
    o.transform().setPosition(at);
    Collider& c = o.addComponent<Collider>();
    c.setMaterial({0.0f, 1.0f, 0.0f});
    return c;
  }
  void addBox(const std::string& name, const Vec3& at, const Vec3& half) {
    addShape(name, at).setBox(half);
  }
  void addCoin(const Vec3& at, const Vec3& velocity) {
    Collider& c = addShape("coin", at);
    c.setSphere(0.5f);
    Rigidbody& rb = c.gameObject().addComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setConstraints(kFreezePositionY);
    rb.setVelocity(velocity);
  }
};

void BM_PhysicsStep20Moving(benchmark::State& state) {
  Board board;
  for (auto _ : state) board.scene.physics().step(kStep);
}
BENCHMARK(BM_PhysicsStep20Moving)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep20MovingOnTheGamesBoard(benchmark::State& state) {
  Board board(true);
  for (auto _ : state) board.scene.physics().step(kStep);
}
BENCHMARK(BM_PhysicsStep20MovingOnTheGamesBoard)->Unit(benchmark::kMicrosecond);

void BM_PhysicsSphereCast(benchmark::State& state) {
  Board board;
  const Vec3 from(0.3f, kPieceY, -12.0f);
  RaycastHit hit;
  for (auto _ : state) {
    const bool found = board.scene.physics().sphereCast(from, 0.69f, {0, 0, 1}, 30, kAllLayers, hit,
                                                        Triggers::Ignore);
    benchmark::DoNotOptimize(found);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_PhysicsSphereCast)->Unit(benchmark::kMicrosecond);

}  // namespace
