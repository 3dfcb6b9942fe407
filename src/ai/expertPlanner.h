#pragma once
// The EXPERT level's planning: candidate shots from the geometry of the board (every own coin
// into every pocket from the free baseline spots, straight and off a rail, with power and cut
// variations), each played in the private copy and scored by what it did; the straight shots
// ranked lower and the rebounds only when no shot before them is good enough.
#include <array>
#include <vector>

#include "ai/shotJudge.h"

namespace ai {

struct Candidate {
  Shot shot;
  int target = 0, pocket = 0;
  bool rebound = false;
};

// What the board means to the side on turn, read once when planning starts.
struct Stakes {
  int firstOwn = 0;  // own coins are firstOwn..firstOwn+8, the opponent's the other nine
  int ownDown = 0, opponentDown = 0;
  mainScript::QUEEN_STATE queen = mainScript::ON_BOARD;
  float baselineZ = 0.0f, opponentBaselineZ = 0.0f;
  std::array<engine::Vec3, mainScript::TOTAL_HOLES_COUNT> holes{};
  // Under the tournament rules a stroke is settled by them on a copy of this board.
  bool official = false;
  official::Board officialBoard;
  int shooter = 0;
};

class ExpertPlanner {
 public:
  // `workers` threads play the candidates, each in a private copy of its own; with none,
  // think() plays them itself.
  explicit ExpertPlanner(int workers = ShotJudge::defaultWorkers());
  ~ExpertPlanner();

  // Builds the private copies now (on the workers), not in the first decision.
  void prepare() { judge_.prepare(); }
  int workers() const { return judge_.workers(); }
  // Lists the candidates for the side on turn (casts only: the game's board is not touched).
  void start(const mainScript& game);
  // True once every candidate has been judged. Without workers it plays candidates until
  // `budgetSeconds` of this thread's time have passed.
  bool think(double budgetSeconds);
  // Returns once every candidate has been judged.
  void wait() { judge_.wait(); }
  bool found() const { return best_ >= 0; }
  const Candidate& best() const { return candidates_[size_t(best_)]; }
  float bestScore() const { return bestScore_; }
  const std::vector<Candidate>& candidates() const { return candidates_; }
  // Once judged: what each candidate did in a private copy, and its score.
  const std::vector<Outcome>& outcomes() const { return judge_.outcomes(); }
  const std::vector<float>& scores() const { return judge_.scores(); }
  // Candidates played to the end: later stages are left out once a shot is good enough.
  size_t played() const { return judge_.played(); }
  // This decision's time (as ShotJudge counts it), thread time and simulated steps.
  double seconds() const { return judge_.seconds(); }
  double cpuSeconds() const { return judge_.cpuSeconds(); }
  long long steps() const { return judge_.steps(); }

  // A shot's worth for the side on turn; the end position is judged by casts in `physics`.
  static float score(const Stakes& stakes, const Outcome& outcome,
                     const engine::PhysicsWorld& physics);

 private:
  ShotJudge judge_;
  Board board_;
  Stakes stakes_;
  std::vector<Candidate> candidates_;
  bool judged_ = false;
  int best_ = -1;
  float bestScore_ = 0.0f;
};

}  // namespace ai
