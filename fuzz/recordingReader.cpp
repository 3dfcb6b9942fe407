// libFuzzer target: any text given to the recording reader gives a recording or one error with
// its line, never a crash; a recording it accepts writes back to text that reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/inputRecording.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

bool same(const engine::InputEvent& a, const engine::InputEvent& b) {
  return a.type == b.type && a.id == b.id && a.position == b.position && a.amount == b.amount &&
         a.text == b.text;
}

std::string written(const engine::Recording& r) {
  std::ostringstream out;
  engine::writeHeader(out, r.header);
  for (const engine::InputFrame& f : r.frames) engine::writeFrame(out, f);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  engine::Recording first;
  if (const auto error = engine::parseRecording(in, first)) {
    require(error->line >= 1 && !error->message.empty());
    return 0;
  }
  require(first.header.screen.x >= 64 && first.header.screen.y >= 64);
  require(first.header.screen.x <= 16384 && first.header.screen.y <= 16384);
  const std::string text = written(first);
  std::istringstream again(text);
  engine::Recording second;
  require(!engine::parseRecording(again, second));
  require(second.header.seed == first.header.seed && second.header.screen == first.header.screen);
  require(second.frames.size() == first.frames.size());
  for (size_t i = 0; i < first.frames.size(); ++i) {
    const engine::InputFrame &a = first.frames[i], &b = second.frames[i];
    require(std::isfinite(a.realDelta) && a.realDelta == b.realDelta);
    require(a.events.size() == b.events.size());
    for (size_t e = 0; e < a.events.size(); ++e) require(same(a.events[e], b.events[e]));
  }
  return 0;
}
