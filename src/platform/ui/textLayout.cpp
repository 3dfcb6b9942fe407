/*
 * Turns coloured runs into positioned lines. The runs are first flattened into glyphs that
 * remember their run, so line breaking can ignore colour boundaries. LineBreaker then yields index
 * ranges over those glyphs, and placeLine regroups each range by colour and gives every piece its
 * pen position. Alignment uses the measured width of each line and the height of the whole block,
 * so it comes after breaking.
 */
#include "platform/ui/textLayout.h"

#include <algorithm>
#include <limits>

#include "platform/ui/font.h"
#include "platform/ui/utf8.h"

namespace engine::ui {

namespace {

struct Glyph {
  char32_t c;
  size_t run;
  float advance;
};

// A half-open range of glyph indices; the newline or space that caused a break lies outside it.
struct Span {
  size_t begin, end;
};

std::vector<Glyph> glyphsOf(const std::vector<TextRun>& runs, const Font& font, float size) {
  std::vector<Glyph> out;
  for (size_t r = 0; r < runs.size(); ++r)
    for (char32_t c : decodeUtf8(runs[r].text))
      out.push_back({c, r, c == U'\n' ? 0.0f : font.advance(c, size)});
  return out;
}

float widthOf(const std::vector<Glyph>& glyphs, size_t begin, size_t end) {
  float w = 0.0f;
  for (size_t i = begin; i < end; ++i) w += glyphs[i].advance;
  return w;
}

// Greedy breaking: a line takes glyphs until the next would pass maxWidth.
class LineBreaker {
 public:
  LineBreaker(const std::vector<Glyph>& glyphs, float maxWidth) : g_(glyphs), max_(maxWidth) {}

  std::vector<Span> run() {
    for (size_t i = 0; i < g_.size(); ++i) {
      if (g_[i].c == U'\n') {
        // The newline is behind the new start, so the next line begins with width 0.
        breakAt(i, i + 1, i);
        continue;
      }
      // Spaces never force a wrap: they may run past the limit and are trimmed when the line is
      // emitted.
      if (g_[i].c != U' ') fit(i);
      if (g_[i].c == U' ') space_ = i;
      width_ += g_[i].advance;
    }
    // The last line has no break after it. Text ending in a newline therefore gets an empty last
    // line, while empty text gets no lines.
    if (!g_.empty()) emit(g_.size());
    return std::move(lines_);
  }

 private:
  // The first glyph of a line is accepted whatever its width, so a very narrow rect still makes
  // progress.
  bool overflows(size_t i) const { return i > start_ && width_ + g_[i].advance > max_; }

  // Makes room for glyph i: wrap at the last space, or split the word before i.
  void fit(size_t i) {
    if (!overflows(i)) return;
    // With advances of 1 and a limit of 5, "abc def" overflows at 'e': the line ends at the space
    // and the next one starts with 'd' already counted, width 1.
    if (space_ != kNone) breakAt(space_, space_ + 1, i);
    // With no space to break at, or when the part carried over is still too wide with glyph i, the
    // word is split just before i.
    if (overflows(i)) breakAt(i, i, i);
  }

  void breakAt(size_t end, size_t next, size_t upTo) {
    emit(end);
    start_ = next;
    space_ = kNone;
    // Glyphs from the new start up to upTo were already passed by the loop, so their width is
    // measured again here.
    width_ = widthOf(g_, start_, std::max(start_, upTo));
  }

  // Trailing spaces are also cut before a newline and at the end of the text, so they do not shift
  // centred or right-aligned lines.
  void emit(size_t end) {
    while (end > start_ && g_[end - 1].c == U' ') --end;
    lines_.push_back({start_, end});
  }

  static constexpr size_t kNone = std::numeric_limits<size_t>::max();
  // Held by reference: the glyphs must outlive the breaker.
  const std::vector<Glyph>& g_;
  float max_;
  std::vector<Span> lines_;
  size_t start_ = 0, space_ = kNone;
  float width_ = 0.0f;
};

Vec2 alignmentFractions(TextAnchor a) {
  // Relies on the order of TextAnchor, three columns per row: MiddleRight is 5, so column 2 and
  // row 1 give (1, 0.5).
  const int index = int(a);
  // Columns left, centre, right; rows upper, middle, lower (as a fraction of spare height).
  return {float(index % 3) * 0.5f, float(index / 3) * 0.5f};
}

TextLine placeLine(const std::vector<Glyph>& glyphs, const std::vector<TextRun>& runs, Span span,
                   float x, float baseline) {
  TextLine line;
  line.baseline = baseline;
  for (size_t i = span.begin; i < span.end; ++i) {
    const Glyph& g = glyphs[i];
    // Compares colours, not run indices, so neighbouring runs of equal colour merge.
    if (line.runs.empty() || runs[g.run].colour != line.runs.back().colour)
      line.runs.push_back({{}, runs[g.run].colour, {x + line.width, baseline}, 0.0f});
    appendUtf8(line.runs.back().text, g.c);
    line.runs.back().width += g.advance;
    line.width += g.advance;
  }
  return line;
}

}  // namespace

float TextLayout::width() const {
  float w = 0.0f;
  for (const TextLine& l : lines) w = std::max(w, l.width);
  return w;
}

TextLayout layoutText(const std::vector<TextRun>& runs, const Font& font, const TextStyle& style,
                      const Rect& rect) {
  const float size = style.fontSize;
  const std::vector<Glyph> glyphs = glyphsOf(runs, font, size);
  // An infinite limit never overflows, which leaves only newlines to break lines.
  const float maxWidth = style.wrap ? rect.width() : std::numeric_limits<float>::infinity();
  const std::vector<Span> spans = LineBreaker(glyphs, maxWidth).run();

  TextLayout layout;
  layout.fontSize = size;
  layout.lineHeight = font.lineHeight(size);
  const Vec2 align = alignmentFractions(style.alignment);
  const float blockHeight = float(spans.size()) * layout.lineHeight;
  // y points up, so the block moves down by its share of the spare height: 100 high with a block
  // of 40, a middle row starts 30 below the top. A block taller than the rect makes the spare
  // height negative and rises above the top unless the row is upper.
  const float top = rect.max().y - (rect.height() - blockHeight) * align.y;
  for (size_t k = 0; k < spans.size(); ++k) {
    const float lineWidth = widthOf(glyphs, spans[k].begin, spans[k].end);
    const float x = rect.min.x + (rect.width() - lineWidth) * align.x;
    const float baseline = top - font.ascender(size) - float(k) * layout.lineHeight;
    layout.lines.push_back(placeLine(glyphs, runs, spans[k], x, baseline));
  }
  return layout;
}

}  // namespace engine::ui
