#pragma once
// Plays a list of shots on one board, each in a private copy of the game, and scores what each
// did: on worker threads that each own a copy, or, with none, on the calling thread in slices.
// A shot's result does not depend on which copy played it, so the judgement is the same for
// any number of workers.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "ai/shotLab.h"

namespace ai {

class ShotJudge {
 public:
  // A shot's worth; the end position may be judged by casts in the copy's physics.
  using Scorer = std::function<float(const Outcome&, const engine::PhysicsWorld&)>;
  // The shots are played stage by stage, each stage the indices from one of `stages` (in
  // ascending order) to the next: a stage only when no shot of the stages before scores
  // `enough`; else it and the rest are left out, with an empty outcome and kLeftOut as score.
  struct Cutoff {
    std::vector<size_t> stages;
    float enough = 0.0f;
  };
  static constexpr float kLeftOut = -std::numeric_limits<float>::infinity();

  explicit ShotJudge(int workers);
  ~ShotJudge();
  ShotJudge(const ShotJudge&) = delete;
  ShotJudge& operator=(const ShotJudge&) = delete;

  // As many workers as leave a core to the game, at most four; none where threads are missing.
  static int defaultWorkers();
  int workers() const { return int(threads_.size()); }

  // Builds the copies: on the workers' own threads, or here with none.
  void prepare();
  // Forgets any judgement under way and begins this one.
  void start(const Board& board, std::vector<Shot> shots, Scorer scorer, Cutoff cutoff);
  // True once every shot is judged. With no workers it plays shots itself until `budgetSeconds`
  // of this thread's time have passed; with workers it only looks.
  bool poll(double budgetSeconds);
  // Returns once every shot is judged.
  void wait();

  // Valid once poll() returned true.
  const std::vector<Outcome>& outcomes() const { return outcomes_; }
  const std::vector<float>& scores() const { return scores_; }
  // Shots judged, those the cutoff left out not counted.
  size_t played() const;
  // From start() to the last shot judged: the wall time with workers, the thread time of the
  // slices without; and the thread time and steps over every thread that played, with the
  // shots the cutoff stopped halfway.
  double seconds() const { return seconds_; }
  double cpuSeconds() const { return cpuSeconds_; }
  long long steps() const { return steps_; }

 private:
  void work();
  // Plays shot `i` in `lab`; false when a newer start() or the cutoff called it off.
  bool play(ShotLab& lab, size_t i, int job);
  void record(size_t i, const Outcome& outcome, float score);
  // Moves on past each stage whose shots are all judged, or cuts off the rest there.
  void settleStages();
  void cut(size_t at);
  bool isCut() const { return cutAt_.load(std::memory_order_relaxed) < shots_.size(); }
  // Every shot judged or left out, and no worker still at one (so the counts are complete).
  bool finished() const { return (isCut() || judged_ == shots_.size()) && busy_ == 0; }

  std::unique_ptr<ShotLab> lab_;  // without workers
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  bool stop_ = false;
  std::atomic<int> job_{0};
  int busy_ = 0;

  Board board_;
  std::vector<Shot> shots_;
  std::vector<size_t> order_;  // stage by stage, each stage hardest first
  std::vector<size_t> stageEnds_;
  size_t stage_ = 0;  // the stage whose end is awaited
  float enough_ = 0.0f;
  std::vector<bool> judgedShot_;
  std::atomic<size_t> cutAt_{0};  // the shots from here on are left out; none when past the end
  Scorer scorer_;
  size_t next_ = 0, judged_ = 0;
  bool playing_ = false;  // without workers: shot `next_` is under way
  double startedAt_ = 0.0;
  std::vector<Outcome> outcomes_;
  std::vector<float> scores_;
  double seconds_ = 0.0, cpuSeconds_ = 0.0;
  long long steps_ = 0;
};

double threadSeconds();

}  // namespace ai
