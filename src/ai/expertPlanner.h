#pragma once
// The EXPERT level's planning: candidate shots from the geometry of the board (every own coin
// into every pocket from the free baseline spots, straight and off a rail, with power and cut
// variations), each played in the private copy and scored by what it did.
#include <array>
#include <memory>
#include <vector>

#include "ai/shotLab.h"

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
};

class ExpertPlanner {
 public:
  ExpertPlanner();
  ~ExpertPlanner();

  // Builds the private copy now (a few frames' worth of work), not in the first decision.
  void prepare() { lab(); }
  // Lists the candidates for the side on turn (casts only: the game's board is not touched).
  void start(const mainScript& game);
  // Plays candidates in the private copy until `budgetSeconds` of this thread's time have
  // passed; true once every candidate has been judged.
  bool think(double budgetSeconds);
  bool found() const { return best_ >= 0; }
  const Candidate& best() const { return candidates_[size_t(best_)]; }
  float bestScore() const { return bestScore_; }
  const std::vector<Candidate>& candidates() const { return candidates_; }
  // What each candidate judged so far did in the private copy, and its score.
  const std::vector<Outcome>& outcomes() const { return outcomes_; }
  const std::vector<float>& scores() const { return scores_; }
  // This decision's thread time and simulated steps, over every call of think().
  double seconds() const { return seconds_; }
  long long steps() const { return steps_; }

  // A shot's worth for the side on turn; the end position is judged by casts in `physics`.
  static float score(const Stakes& stakes, const Outcome& outcome,
                     const engine::PhysicsWorld& physics);

 private:
  ShotLab& lab();

  std::unique_ptr<ShotLab> lab_;
  Board board_;
  Stakes stakes_;
  std::vector<Candidate> candidates_;
  std::vector<Outcome> outcomes_;
  std::vector<float> scores_;
  size_t next_ = 0;
  bool playing_ = false;
  int best_ = -1;
  float bestScore_ = 0.0f;
  double seconds_ = 0.0;
  long long steps_ = 0;
};

}  // namespace ai
