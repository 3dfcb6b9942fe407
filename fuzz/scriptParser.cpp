// libFuzzer target: any text given to the script parser gives commands or one error, never a
// crash, and every number it accepts is finite and within the limits the runner relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "automation/script.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void checkNumbers(const automation::Command& c) {
  for (double n : c.numbers) require(std::isfinite(n) && std::abs(n) <= 1e6);
  for (const automation::Point& p : c.points) require(std::isfinite(p.x) && std::isfinite(p.y));
  require(std::isfinite(c.timeout) && c.timeout > 0 && c.timeout <= 3600);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const automation::Script script = automation::parseScript(text);
  if (script.error) {
    require(script.commands.empty() && script.error->line >= 1);
    require(!automation::describe(*script.error).empty());
    return 0;
  }
  int line = 0;
  for (const automation::Command& c : script.commands) {
    require(c.line > line);
    line = c.line;
    checkNumbers(c);
  }
  return 0;
}
