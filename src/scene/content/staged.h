#pragma once
// A picture or a sound made in steps, each short enough for a loading frame without threads.
// The steps share what they build, so they run once and in order, then `finish` hands it over.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace content {

template <class T>
struct Staged {
  std::vector<std::function<void()>> steps;
  std::function<T()> finish;

  T run() const {
    for (const auto& step : steps) step();
    return finish();
  }
};

// What a Staged's steps build together: made at its first use and dropped once finish has
// handed the result over. A loader keeps its steps for the session; they then hold nothing
// between runs, and a second run starts afresh.
template <class W>
class StagedWork {
 public:
  explicit StagedWork(std::function<W()> make = [] { return W(); })
      : held_(std::make_shared<Held>(Held{std::move(make), std::nullopt})) {}
  W& operator*() const {
    if (!held_->work) held_->work.emplace(held_->make());
    return *held_->work;
  }
  W* operator->() const { return &**this; }
  void drop() const { held_->work.reset(); }
  bool held() const { return held_->work.has_value(); }

 private:
  struct Held {
    std::function<W()> make;
    std::optional<W> work;
  };
  std::shared_ptr<Held> held_;
};

}  // namespace content
