/*
 * Holds two lists for components: delayed calls by name, and sequences that suspend and resume.
 * Calls fall due and sequences wake only when runDueCalls, runSequences or runEndOfFrame is
 * called, and due times come from the shared GameTime. Cancelling and stopping set a flag on the
 * entry; a pass erases flagged entries at its end, and call entries go at once when no call pass
 * is running. So a callback may cancel or stop entries, its own included, while a pass goes on.
 */
#include "platform/scheduler.h"

#include <algorithm>

#include "platform/gameTime.h"

namespace engine {

namespace {
// Delays arrive as floats (0.1f is 0.10000000149): a due time this close counts as reached.
constexpr double kDueSlack = 1e-6;
}  // namespace

void Scheduler::invoke(Component& owner, const std::string& name, double delay, double interval) {
  // A negative delay counts as 0. At time 10, delay 0.5 and interval 2 give due times 10.5, 12.5,
  // 14.5. The order number breaks ties between equal due times and identifies the entry during a
  // pass.
  calls_.push_back({&owner, name, time_.time() + std::max(0.0, delay), interval, nextOrder_++});
}

void Scheduler::cancel(const Component& owner, const std::string& name) {
  for (auto& c : calls_)
    if (c.owner == &owner && c.name == name) c.cancelled = true;
  if (!runningCalls_) sweep();
}

void Scheduler::cancelAll(const Component& owner) {
  for (auto& c : calls_)
    if (c.owner == &owner) c.cancelled = true;
  if (!runningCalls_) sweep();
}

void Scheduler::forget(const Component& owner) {
  cancelAll(owner);
  stopAll(owner);
}

bool Scheduler::isPending(const Component& owner, const std::string& name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owner == &owner && c.name == name;
  });
}

void Scheduler::sweep() {
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

void Scheduler::runDueCalls() {
  const double now = time_.time();
  // Calls scheduled while this pass runs wait for the next frame.
  std::vector<std::pair<double, unsigned long>> due;  // (due time, order)
  for (const auto& c : calls_)
    if (!c.cancelled && c.due <= now + kDueSlack) due.emplace_back(c.due, c.order);
  std::sort(due.begin(), due.end());
  runningCalls_ = true;
  for (const auto& entry : due) {
    const unsigned long order = entry.second;
    // Looked up afresh by order, since an earlier callback may have grown calls_ and moved its
    // entries.
    auto it = std::find_if(calls_.begin(), calls_.end(),
                           [order](const Call& c) { return c.order == order; });
    if (it == calls_.end() || it->cancelled) continue;
    Component* owner = it->owner;
    const std::string name = it->name;
    if (it->interval >= 0.0) {
      // Counts from the old due time, not from now, so lateness does not add up: due 1.0, interval
      // 0.5, run at 1.1 gives 1.5. The minimum keeps an interval of 0 moving forward.
      it->due += std::max(it->interval, 1e-6);
    } else {
      // Flagged before the call, so inside its own callback a one-shot is no longer pending and
      // may be scheduled again under the same name.
      it->cancelled = true;
    }
    owner->callByName(name);  // may add or cancel calls; `it` is not used after this
  }
  runningCalls_ = false;
  sweep();
}

SequenceId Scheduler::start(Component& owner, Sequence sequence) {
  SequenceId id{nextSequence_++};
  running_.push_back(std::make_unique<Running>(Running{&owner, id, std::move(sequence)}));
  // The first part runs here, before the caller has the id; a sequence that never waits is already
  // finished on return.
  step(*running_.back());
  return id;
}

void Scheduler::step(Running& r) {
  if (r.stopped) return;
  if (!r.sequence.resume()) {
    r.stopped = true;
    return;
  }
  const auto& p = r.sequence.promise();
  r.frame = time_.frameCount();
  if (p.kind == WaitKind::GameSeconds) r.due = time_.time() + p.amount;
  if (p.kind == WaitKind::RealSeconds) r.due = time_.unscaledTime() + p.amount;
}

void Scheduler::stop(SequenceId id) {
  for (auto& r : running_)
    if (r->id.value == id.value) r->stopped = true;
}

void Scheduler::stopAll(const Component& owner) {
  for (auto& r : running_)
    if (r->owner == &owner) r->stopped = true;
}

bool Scheduler::isRunning(SequenceId id) const {
  return std::any_of(running_.begin(), running_.end(),
                     [&](const auto& r) { return r->id.value == id.value && !r->stopped; });
}

void Scheduler::runSequences() {
  const size_t count = running_.size();  // sequences started during this pass wait
  for (size_t i = 0; i < count; ++i) {
    Running& r = *running_[i];
    // A sequence that suspended in this frame is not resumed again before a later one.
    if (r.stopped || r.frame >= time_.frameCount()) continue;
    const auto kind = r.sequence.promise().kind;
    const bool ready = kind == WaitKind::NextFrame ||
                       (kind == WaitKind::GameSeconds && time_.time() + kDueSlack >= r.due) ||
                       (kind == WaitKind::RealSeconds && time_.unscaledTime() + kDueSlack >= r.due);
    if (ready) step(r);
  }
  std::erase_if(running_, [](const auto& r) { return r->stopped; });
}

void Scheduler::runEndOfFrame() {
  const size_t count = running_.size();
  for (size_t i = 0; i < count; ++i) {
    Running& r = *running_[i];
    // No frame check here: a sequence that began waiting earlier in this frame resumes at its end.
    if (!r.stopped && r.sequence.promise().kind == WaitKind::EndOfFrame) step(r);
  }
  std::erase_if(running_, [](const auto& r) { return r->stopped; });
}

}  // namespace engine
