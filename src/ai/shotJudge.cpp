/*
 * Plays a list of shots in simulation and keeps an outcome and a score for each. start() sets up
 * the job; then the workers in work(), or the caller's slices in poll(), take shots in the
 * sequence of order_ and hand the results to record(). When a stage is complete, settleStages()
 * moves on or cuts off the rest. With workers, mutex_ guards the job's state, while job_ and
 * cutAt_ are atomic so that a running shot can look at them without the lock.
 */
#include "ai/shotJudge.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace ai {

namespace {

constexpr int kStepsBetweenLooks = 8;  // physics steps between reads of the clock or the job
constexpr int kMostWorkers = 4;

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Processor time of the calling thread, so time spent switched out does not use up a slice's
// budget.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

int ShotJudge::defaultWorkers() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 0;
#else
  // The count may be reported as 0 when unknown, and the clamp turns that into no workers. Four
  // cores give 3, sixteen give 4.
  const int cores = int(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, kMostWorkers);
#endif
}

ShotJudge::ShotJudge(int workers) { threads_.resize(size_t(std::max(workers, 0))); }

ShotJudge::~ShotJudge() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    // Makes play() stop at its next look, so the joins need not wait for whole shots.
    ++job_;
  }
  wake_.notify_all();
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
}

void ShotJudge::prepare() {
  if (threads_.empty()) {
    if (!lab_) lab_ = std::make_unique<ShotLab>();
    return;
  }
  for (std::thread& t : threads_)
    if (!t.joinable()) t = std::thread([this] { work(); });
}

void ShotJudge::start(const Board& board, std::vector<Shot> shots, Scorer scorer, Cutoff cutoff) {
  prepare();
  std::unique_lock lock(mutex_);
  // The shots under way are called off and nobody takes another before the new ones are set.
  ++job_;
  next_ = shots_.size();
  // Workers read board_, shots_ and scorer_ without the lock while playing, so these are replaced
  // only when none is busy.
  idle_.wait(lock, [&] { return busy_ == 0; });
  board_ = board;
  shots_ = std::move(shots);
  scorer_ = std::move(scorer);
  stageEnds_.clear();
  // Stages {10, 25} with 40 shots give the ends 10, 25 and 40; shot 10 belongs to the second
  // stage.
  for (size_t from : cutoff.stages) stageEnds_.push_back(std::min(from, shots_.size()));
  stageEnds_.push_back(shots_.size());
  stage_ = 0;
  enough_ = cutoff.enough;
  judgedShot_.assign(shots_.size(), false);
  cutAt_ = std::numeric_limits<size_t>::max();
  const auto stageOf = [&](size_t i) {
    return std::upper_bound(stageEnds_.begin(), stageEnds_.end(), i) - stageEnds_.begin();
  };
  // Within a stage the hardest shots first: they roll longest.
  order_.resize(shots_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
  std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
    if (stageOf(a) != stageOf(b)) return stageOf(a) < stageOf(b);
    return shots_[a].force > shots_[b].force;
  });
  next_ = judged_ = 0;
  playing_ = false;
  outcomes_.assign(shots_.size(), Outcome{});
  scores_.assign(shots_.size(), 0.0f);
  seconds_ = cpuSeconds_ = 0.0;
  steps_ = 0;
  startedAt_ = wallSeconds();
  lock.unlock();
  wake_.notify_all();
}

void ShotJudge::record(size_t i, const Outcome& outcome, float score) {
  if (i >= cutAt_) return;  // finished by a worker before the cut was known
  outcomes_[i] = outcome;
  scores_[i] = score;
  judgedShot_[i] = true;
  ++judged_;
  settleStages();
}

void ShotJudge::settleStages() {
  // The last stage is skipped, as nothing follows it to leave out. With ends 10, 25 and 40, a good
  // enough shot among the first ten leaves out 10 to 39.
  for (; stage_ + 1 < stageEnds_.size(); ++stage_) {
    const size_t end = stageEnds_[stage_];
    float best = kLeftOut;
    for (size_t k = 0; k < end; ++k) {
      if (!judgedShot_[k]) return;
      best = std::max(best, scores_[k]);
    }
    if (best >= enough_) {
      cut(end);
      return;
    }
  }
}

// Whatever of the rest was judged already is left out too: the judgement must not depend on
// how far the workers had come.
void ShotJudge::cut(size_t at) {
  cutAt_ = at;
  next_ = shots_.size();
  for (size_t k = at; k < shots_.size(); ++k) {
    outcomes_[k] = Outcome{};
    scores_[k] = kLeftOut;
  }
}

size_t ShotJudge::played() const {
  size_t n = 0;
  // judgedShot_ stays true for shots judged before the cut dropped them, hence the second test.
  for (size_t k = 0; k < judgedShot_.size(); ++k) n += judgedShot_[k] && k < cutAt_ ? 1 : 0;
  return n;
}

bool ShotJudge::play(ShotLab& lab, size_t i, int job) {
  lab.begin(board_, shots_[i]);
  while (!lab.advance(kStepsBetweenLooks)) {
    if (job_.load(std::memory_order_relaxed) != job) return false;
    if (i >= cutAt_.load(std::memory_order_relaxed)) return false;
  }
  return true;
}

void ShotJudge::work() {
  ShotLab lab;  // built here, off the game's frames
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || next_ < shots_.size(); });
    if (stop_) return;
    const size_t i = order_[next_++];
    // Copied under the lock, so the comparison after the shot shows whether start() has replaced
    // the job; a stale result is dropped.
    const int job = job_;
    ++busy_;
    lock.unlock();
    const double began = threadSeconds();
    const bool done = play(lab, i, job);
    // Runs outside the lock, so several workers may call the scorer at once.
    const float score = done ? scorer_(lab.outcome(), lab.physics()) : 0.0f;
    const double cpu = threadSeconds() - began;
    lock.lock();
    // Must come before finished(), which requires that no worker is busy.
    --busy_;
    if (job == job_) {
      steps_ += lab.outcome().steps;
      cpuSeconds_ += cpu;
      if (done) record(i, lab.outcome(), score);
      if (finished()) seconds_ = wallSeconds() - startedAt_;
    }
    idle_.notify_all();
  }
}

void ShotJudge::wait() {
  if (threads_.empty()) {
    while (!poll(1.0)) {
    }
    return;
  }
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return finished(); });
}

bool ShotJudge::poll(double budgetSeconds) {
  if (!threads_.empty()) {
    std::lock_guard lock(mutex_);
    return finished();
  }
  const double began = threadSeconds();
  prepare();
  // The clock is read every few steps: a slice overruns its budget by a few steps at most.
  while (!finished()) {
    const size_t i = order_[next_];
    if (!playing_) {
      lab_->begin(board_, shots_[i]);
      playing_ = true;
    }
    if (lab_->advance(kStepsBetweenLooks)) {
      steps_ += lab_->outcome().steps;
      // Advanced before record(), whose cut may set next_ to the end of the list.
      ++next_;
      playing_ = false;
      record(i, lab_->outcome(), scorer_(lab_->outcome(), lab_->physics()));
    }
    // Tested after the advance, so even a zero budget makes progress; playing_ lets the next call
    // resume the same shot.
    if (threadSeconds() - began >= budgetSeconds) break;
  }
  const double spent = threadSeconds() - began;
  seconds_ += spent;
  cpuSeconds_ += spent;
  return finished();
}

}  // namespace ai
