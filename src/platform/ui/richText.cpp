/*
 * Splits marked-up text into runs of one colour in a single pass from left to right. Each '<' is
 * examined, and only a well-formed opening tag, or a closing tag while a colour is open, cuts the
 * text there. A stack of open colours decides the colour of the piece before each cut; anything
 * else stays in the pending plain text.
 */
#include "platform/ui/richText.h"

namespace engine::ui {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

// Appends text in `colour`, joining the last run when the colour matches.
void append(std::vector<TextRun>& runs, std::string_view text, const Colour& colour) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().colour == colour) {
    runs.back().text += text;
  } else {
    runs.push_back({std::string(text), colour});
  }
}

// The colour of an opening tag at `at`, and the tag's length; nothing when it is not one.
std::optional<std::pair<Colour, size_t>> openingTag(std::string_view text, size_t at) {
  if (text.substr(at, kOpen.size()) != kOpen) return std::nullopt;
  const size_t valueStart = at + kOpen.size();
  const size_t end = text.find('>', valueStart);
  if (end == std::string_view::npos) return std::nullopt;
  auto colour = parseHexColour(text.substr(valueStart, end - valueStart));
  if (!colour) return std::nullopt;
  // The length runs from '<' through '>': for "<color=#f00>" at 0, '>' is at 11 and the length is
  // 12.
  return std::pair{*colour, end + 1 - at};
}

}  // namespace

std::optional<Colour> parseHexColour(std::string_view hex) {
  if (hex.empty() || hex[0] != '#') return std::nullopt;
  hex.remove_prefix(1);
  const size_t n = hex.size();
  if (n != 3 && n != 6 && n != 8) return std::nullopt;
  const size_t width = n == 3 ? 1 : 2;
  // Starting from ones leaves alpha at 1 when the value has only three channels.
  Colour c{1.0f};
  for (size_t k = 0; k < n / width; ++k) {
    int value = 0;
    for (size_t d = 0; d < width; ++d) {
      const int digit = hexDigit(hex[k * width + d]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    // Multiplying by 17 repeats the digit: 8 becomes 136, which is 0x88.
    if (width == 1) value *= 17;  // #f00 means #ff0000
    c[int(k)] = float(value) / 255.0f;
  }
  return c;
}

std::vector<TextRun> parseRichText(std::string_view text, const Colour& baseColour) {
  std::vector<TextRun> runs;
  std::vector<Colour> open;  // colours of the tags still open, innermost last
  size_t plainStart = 0;
  auto current = [&] { return open.empty() ? baseColour : open.back(); };
  for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
    size_t tagLength = 0;
    Colour next{};
    if (auto tag = openingTag(text, i)) {
      next = tag->first;
      tagLength = tag->second;
    } else if (!open.empty() && text.substr(i, kClose.size()) == kClose) {
      tagLength = kClose.size();
    } else {
      continue;  // shown as written
    }
    // This has to come before the stack changes, because the text ahead of a tag still belongs to
    // the colour outside it.
    append(runs, text.substr(plainStart, i - plainStart), current());
    // Only the two tag forms get here and both are longer than one character, so i + 1 is inside
    // the text.
    if (text[i + 1] == '/') {
      open.pop_back();
    } else {
      open.push_back(next);
    }
    plainStart = i + tagLength;
    // The loop searches from i + 1, so stepping back one lets it find a tag that follows directly.
    i = plainStart - 1;
  }
  // A tag left unclosed colours the text to its end.
  append(runs, text.substr(plainStart), current());
  return runs;
}

}  // namespace engine::ui
