#pragma once
// UTF-8 helpers shared by text measuring, layout and the input field.
#include <string>
#include <string_view>

namespace engine::ui {

inline constexpr char32_t kReplacementChar = 0xFFFD;

// Malformed or truncated sequences decode as U+FFFD, one per bad byte.
std::u32string decodeUtf8(std::string_view text);
void appendUtf8(std::string& out, char32_t c);
size_t codepointCount(std::string_view text);
// Bytes taken by the first `count` code points (all of `text` when it has fewer).
size_t prefixBytes(std::string_view text, size_t count);
// Removes the last code point (all its bytes); false when the text was empty.
bool popLastCodepoint(std::string& text);
// Without leading and trailing ASCII white space.
std::string trimmed(std::string_view text);

}  // namespace engine::ui
