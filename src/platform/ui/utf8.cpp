/*
 * Converts between UTF-8 bytes and code points, and counts, cuts and trims strings. Decoding,
 * counting, prefix cutting and removing the last character share decodeAt, so they agree on what
 * one character is, malformed bytes included. Each decodeAt call consumes at least one byte, which
 * is what ends the loops around it, and it needs an index inside the text.
 */
#include "platform/ui/utf8.h"

namespace engine::ui {

namespace {

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Length of the sequence a lead byte opens, 0 for a byte that cannot lead.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only open overlong forms of ASCII, and leads above 0xF4 would pass
  // U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes one code point at `i`, advancing it; U+FFFD for a bad sequence (one byte consumed).
char32_t decodeAt(std::string_view s, size_t& i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  const int length = sequenceLength(lead);
  // A sequence cut off by the end of the text is rejected before its missing bytes are read.
  if (length == 0 || i + size_t(length) > s.size()) {
    ++i;
    return kReplacementChar;
  }
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t c = lead & kLeadMask[length];
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + size_t(k)]);
    if (!isContinuation(b)) {
      // Only the lead is consumed, so the byte that broke the sequence is decoded by itself: C3 41
      // gives U+FFFD and then 'A'.
      ++i;
      return kReplacementChar;
    }
    // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 41 = 233,
    // U+00E9.
    c = (c << 6) | (b & 0x3F);
  }
  // The smallest value that needs each length; anything lower is overlong, such as E0 80 80, which
  // decodes to 0.
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
  if (c < kMinimum[length] || c > 0x10FFFF || surrogate) {
    ++i;
    return kReplacementChar;
  }
  i += size_t(length);
  return c;
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  // A code point takes at least one byte, so the byte count is enough room.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) out.push_back(decodeAt(text, i));
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  // Values with no valid encoding are replaced, so what is appended is well-formed UTF-8.
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementChar;
  if (c < 0x80) {
    out.push_back(char(c));
  } else if (c < 0x800) {
    out.push_back(char(0xC0 | (c >> 6)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(char(0xE0 | (c >> 12)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (c >> 18)));
    out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(char(0x80 | (c & 0x3F)));
  }
}

size_t codepointCount(std::string_view text) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++n) decodeAt(text, i);
  return n;
}

size_t prefixBytes(std::string_view text, size_t count) {
  size_t i = 0;
  for (size_t n = 0; n < count && i < text.size(); ++n) decodeAt(text, i);
  // A count beyond the text's length gives the whole size.
  return i;
}

bool popLastCodepoint(std::string& text) {
  if (text.empty()) return false;
  size_t start = text.size() - 1;
  // Step back over continuation bytes, but never further than one whole sequence.
  while (start > 0 && text.size() - start < 4 &&
         isContinuation(static_cast<unsigned char>(text[start])))
    --start;
  size_t i = start;
  decodeAt(text, i);
  // If decoding from start ends exactly at the end of the text, that whole character goes;
  // otherwise the tail is malformed and only the last byte does. 'a' C3 A9 loses two bytes, 'a' 80
  // loses one.
  text.erase(i == text.size() ? start : text.size() - 1);
  return true;
}

std::string trimmed(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const size_t first = text.find_first_not_of(kBlanks);
  // Text of blanks alone ends here, so the search from the back below is sure to find something.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

}  // namespace engine::ui
