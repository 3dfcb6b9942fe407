#pragma once
// A picture or a sound made in steps, each short enough for a loading frame without threads.
// The steps share what they build, so they run once and in order, then `finish` hands it over.
#include <functional>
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

}  // namespace content
