#pragma once
// Colour mark-up in UI strings: <color=#rgb>, <color=#rrggbb>, <color=#rrggbbaa> ... </color>.
// Colours nest; a tag that is unknown or malformed, or a </color> with nothing open, stays text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/maths.h"

namespace engine::ui {

using Colour = Vec4;  // RGBA, 0..1

struct TextRun {
  std::string text;  // UTF-8, mark-up removed
  Colour colour{1.0f};
  bool operator==(const TextRun&) const = default;
};

// "#rgb", "#rrggbb" or "#rrggbbaa"; nothing for anything else.
std::optional<Colour> parseHexColour(std::string_view hex);
// Adjacent text of one colour forms one run; empty runs are left out.
std::vector<TextRun> parseRichText(std::string_view text, const Colour& baseColour);

}  // namespace engine::ui
