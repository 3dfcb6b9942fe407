#pragma once
// A private copy of the game in which the computer tries its shots: the same scene, bodies,
// damping and strike as a match, with nothing drawn, heard or changed in the game it serves.
#include <memory>
#include <vector>

#include "game/boardPose.h"
#include "game/mainScript.h"

namespace ai {

// A shot as the computer plays it: where the striker sits on its baseline, the aim's yaw and
// the force before the powder's share is taken off (as `aiHitForce`).
struct Shot {
  float strikerX = 0.0f;
  float yaw = 0.0f;
  float force = 0.0f;
};

// What a shot did, by the time everything had nearly stopped or could only glide on.
struct Outcome {
  std::vector<int> pocketed;  // piece indices in the order they dropped
  bool strikerPocketed = false;
  BoardPose end;
  bool glided = false;  // ended where nothing could meet anything: `end` is where glides stop
  int steps = 0;        // physics steps simulated
};

// The board of the game at the moment of planning.
struct Board {
  BoardPose pose;
  TURN turn = PLAYER_1;
  int strikeCount = 0;  // 0: the shot is the break
  float powder = 0.0f;
};

Board boardOf(const mainScript& game);

class ShotLab {
 public:
  ShotLab();
  ~ShotLab();
  ShotLab(const ShotLab&) = delete;
  ShotLab& operator=(const ShotLab&) = delete;

  // Sets the board, places the striker and strikes.
  void begin(const Board& board, const Shot& shot);
  // Runs at most `steps` physics steps; true once the shot has (nearly) come to rest, or once
  // nothing can meet anything any more: then each body's end is where its glide takes it.
  bool advance(int steps);
  // Plays every shot on until everything stands still instead (to compare with).
  void setRollToRest(bool on) { rollToRest_ = on; }
  const Outcome& outcome() const { return outcome_; }
  // Casts in the private copy, e.g. on a shot's end position.
  const engine::PhysicsWorld& physics() const;
  const mainScript& game() const { return *game_; }
  long long totalSteps() const { return totalSteps_; }

 private:
  struct World;
  bool finished();
  void frame();

  std::unique_ptr<World> world_;
  mainScript* game_ = nullptr;
  Outcome outcome_;
  std::vector<bool> onBoard_;
  bool done_ = true;
  bool rollToRest_ = false;
  long long totalSteps_ = 0;
};

}  // namespace ai
