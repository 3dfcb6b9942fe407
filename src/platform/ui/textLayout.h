#pragma once
// Breaks coloured runs into lines and places them in a rect, with real glyph advances.
#include <string>
#include <vector>

#include "platform/ui/rect.h"
#include "platform/ui/richText.h"

namespace engine::ui {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  float fontSize = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
};

struct PlacedRun {
  std::string text;  // UTF-8
  Colour colour{1.0f};
  Vec2 origin{0.0f};  // pen start on the baseline, in the rect's space
  float width = 0.0f;
};

struct TextLine {
  std::vector<PlacedRun> runs;
  float width = 0.0f;
  float baseline = 0.0f;
};

struct TextLayout {
  std::vector<TextLine> lines;
  float lineHeight = 0.0f;
  float fontSize = 0.0f;
  float height() const { return float(lines.size()) * lineHeight; }
  float width() const;  // of the widest line
};

// Lines break at '\n' and, when wrapping, at spaces; a word wider than the rect breaks between
// characters. Spaces at a wrap are dropped. Lines may run past the rect's bottom.
TextLayout layoutText(const std::vector<TextRun>& runs, const Font& font, const TextStyle& style,
                      const Rect& rect);

}  // namespace engine::ui
