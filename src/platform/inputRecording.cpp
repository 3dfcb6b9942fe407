/*
 * Writes frames of input as lines of text and reads them back. The first line holds the format
 * version, seed and screen size; after it, a frame line with its real delta is followed by one
 * line for each of its events. Writer and parser share one table of keywords, so the two
 * directions agree on an event's name and the kind of values it takes. Parsing helpers throw
 * LineError, which parseRecording() catches and returns with the line number. A recorder comes
 * from create(), needs begin() before the first write(), and reports through finish() whether its
 * stream is still good.
 */
#include "platform/inputRecording.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <string_view>

#include "platform/runner.h"
#include "platform/textFile.h"

namespace engine {

namespace {

constexpr std::string_view kMagic = "carrom-input";

// What follows an event's keyword on its line.
enum class Shape { Bare, Finger, Wheel, Size, Text };

struct Kind {
  InputEvent::Type type;
  std::string_view word;
  Shape shape;
};

using T = InputEvent::Type;
// Needs a row for each InputEvent::Type, since writeEvent() uses the lookup's result without a
// null check. The words are part of the file format: after renaming one, recordings that use the
// old word are refused as having an unknown line.
constexpr std::array<Kind, 10> kKinds{{
    {T::PointerDown, "down", Shape::Finger},
    {T::PointerMove, "move", Shape::Finger},
    {T::PointerUp, "up", Shape::Finger},
    {T::PointerCancel, "cancel", Shape::Finger},
    {T::Wheel, "wheel", Shape::Wheel},
    {T::BackDown, "back-down", Shape::Bare},
    {T::BackUp, "back-up", Shape::Bare},
    {T::Text, "text", Shape::Text},
    {T::Quit, "quit", Shape::Bare},
    {T::Resize, "resize", Shape::Size},
}};

const Kind* kindOf(InputEvent::Type type) {
  for (const Kind& k : kKinds)
    if (k.type == type) return &k;
  return nullptr;
}

// Null means the word names no event, which parseBodyLine() reports as an unknown line.
const Kind* kindOf(std::string_view word) {
  for (const Kind& k : kKinds)
    if (k.word == word) return &k;
  return nullptr;
}

// Shortest text that reads back as exactly the same value.
template <class Number>
std::string exact(Number value) {
  // Room enough for the shortest form of the integers, floats and doubles written here, so ec
  // needs no check.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

#ifdef __EMSCRIPTEN__
// Its libc++ has no floating-point to_chars.
template <class Number>
requires std::is_floating_point_v<Number> std::string exact(Number value) {
  char buffer[64];
  // Adds digits until the text reads back unchanged: 0.1f stops at one digit, and max_digits10 is
  // enough for any finite value.
  for (int digits = 1; digits <= std::numeric_limits<Number>::max_digits10; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, double(value));
    if (Number(std::strtod(buffer, nullptr)) == value) break;
  }
  return buffer;
}
#endif

// Keeps text on a single line: control bytes become escapes, since a raw line break would split
// the event in two for the parser's getline(). Bytes from 0x80 up pass through as they are, so
// UTF-8 stays readable.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned, because UTF-8 bytes would be negative in a signed char and pass the test for control
  // bytes below.
  for (unsigned char c : text) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\b':
        out += "\\b";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          constexpr char kHex[] = "0123456789abcdef";
          // The high four bits come first: byte 27 is 1 * 16 + 11 and becomes \x1b.
          out += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

void writeEvent(std::ostream& out, const InputEvent& e) {
  const Kind& k = *kindOf(e.type);
  out << k.word;
  const std::string x = exact(e.position.x), y = exact(e.position.y);
  switch (k.shape) {
    case Shape::Finger:
      out << ' ' << e.id << ' ' << x << ' ' << y;
      break;
    case Shape::Wheel:
      out << ' ' << x << ' ' << y << ' ' << exact(e.amount);
      break;
    case Shape::Size:
      out << ' ' << x << ' ' << y;
      break;
    case Shape::Text:
      out << ' ' << quoted(e.text);
      break;
    case Shape::Bare:
      break;
  }
  out << '\n';
}

// Splits on runs of blanks and tabs. The views point into the text of `line` and are valid only as
// long as it is; parseEvent() relies on this to find where the first word ends.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    const size_t start = line.find_first_not_of(" \t", i);
    if (start == std::string_view::npos) break;
    // The last word has no blank after it, so the search gives npos and the minimum turns that
    // into the line's end.
    const size_t end = std::min(line.find_first_of(" \t", start), line.size());
    out.push_back(line.substr(start, end - start));
    i = end;
  }
  return out;
}

struct LineError {
  std::string message;
};

// Takes the whole word or throws: "12x", an empty word and a value out of range are refused. The
// finite check is there because from_chars accepts "inf" and "nan".
template <class Number>
Number number(std::string_view word) {
  Number value{};
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  bool ok = ec == std::errc() && ptr == end;
  if constexpr (std::is_floating_point_v<Number>) ok = ok && std::isfinite(value);
  if (!ok) throw LineError{"bad number '" + std::string(word) + "'"};
  return value;
}

#ifdef __EMSCRIPTEN__
// Its libc++ has no floating-point from_chars.
template <class Number>
requires std::is_floating_point_v<Number> Number number(std::string_view word) {
  // strtod needs a terminated string, which a view into the line is not.
  const std::string text(word);
  char* stop = nullptr;
  const Number value = Number(std::strtod(text.c_str(), &stop));
  if (text.empty() || stop != text.c_str() + text.size() || !std::isfinite(value))
    throw LineError{"bad number '" + text + "'"};
  return value;
}
#endif

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one escape starting after the backslash at literal[i]; advances i past it.
char unescape(std::string_view literal, size_t& i) {
  // The caller has checked that a character follows the backslash.
  const char c = literal[i++];
  switch (c) {
    case '\\':
      return '\\';
    case '"':
      return '"';
    case 'n':
      return '\n';
    case 'r':
      return '\r';
    case 't':
      return '\t';
    case 'b':
      return '\b';
    case 'x': {
      // Both digits must lie inside the text, and the second is read only when the first is good.
      const int hi = i + 1 < literal.size() ? hexDigit(literal[i]) : -1;
      const int lo = hi >= 0 ? hexDigit(literal[i + 1]) : -1;
      if (lo < 0) throw LineError{"\\x needs two hex digits"};
      i += 2;
      return char(hi * 16 + lo);
    }
    default:
      throw LineError{std::string("unknown escape '\\") + c + "'"};
  }
}

std::string unquoted(std::string_view literal) {
  if (literal.size() < 2 || literal.front() != '"' || literal.back() != '"')
    throw LineError{"text needs one quoted string"};
  std::string out;
  const std::string_view body = literal.substr(1, literal.size() - 2);
  for (size_t i = 0; i < body.size();) {
    const char c = body[i++];
    // The outer quotes are already cut off, so a bare one in here means the string closed early,
    // as in "a" "b".
    if (c == '"') throw LineError{"unescaped '\"' inside text"};
    if (c != '\\') {
      out += c;
    } else if (i == body.size()) {
      // The last quote was itself escaped, as in "abc\", so the string has no end.
      throw LineError{"text ends inside an escape"};
    } else {
      out += unescape(body, i);
    }
  }
  return out;
}

// The count includes the keyword: a finger event with three values asks for 4. The list must not
// be empty, as its first word goes into the message.
void expectCount(const std::vector<std::string_view>& w, size_t count, const char* what) {
  if (w.size() != count)
    throw LineError{"'" + std::string(w[0]) + "' needs " + what + ", got " +
                    std::to_string(w.size() - 1) + " values"};
}

InputEvent parseEvent(const Kind& k, std::string_view line,
                      const std::vector<std::string_view>& w) {
  InputEvent e;
  e.type = k.type;
  switch (k.shape) {
    case Shape::Bare:
      expectCount(w, 1, "no values");
      break;
    case Shape::Finger:
      expectCount(w, 4, "finger x y");
      e.id = number<int>(w[1]);
      e.position = {number<float>(w[2]), number<float>(w[3])};
      break;
    case Shape::Wheel:
      expectCount(w, 4, "x y notches");
      e.position = {number<float>(w[1]), number<float>(w[2])};
      e.amount = number<float>(w[3]);
      break;
    case Shape::Size:
      expectCount(w, 3, "width height");
      e.position = {number<float>(w[1]), number<float>(w[2])};
      break;
    case Shape::Text: {
      // Text is cut from the line and not taken from the words, since splitting would lose runs of
      // blanks inside the quotes. The first word is a view into the same line, so the pointer
      // difference is its offset.
      const size_t afterWord = size_t(w[0].data() - line.data()) + w[0].size();
      const size_t start = line.find_first_not_of(" \t", afterWord);
      // With nothing after the keyword an empty view goes in, which unquoted() refuses.
      e.text = unquoted(start == std::string_view::npos ? std::string_view() : line.substr(start));
      break;
    }
  }
  return e;
}

RecordingHeader parseHeader(const std::vector<std::string_view>& w) {
  const std::string expected = "expected '" + std::string(kMagic) + " " +
                               std::to_string(RecordingHeader::kFormatVersion) +
                               " seed N screen W H'";
  if (w.empty() || w[0] != kMagic) throw LineError{"not an input recording: " + expected};
  // Checked ahead of the layout, so a file of another version is told so even if its header has a
  // different shape.
  if (w.size() > 1 && w[1] != std::to_string(RecordingHeader::kFormatVersion))
    throw LineError{"format version '" + std::string(w[1]) +
                    "' is not supported (this build reads " +
                    std::to_string(RecordingHeader::kFormatVersion) + ")"};
  if (w.size() != 7 || w[2] != "seed" || w[4] != "screen") throw LineError{expected};
  RecordingHeader h;
  h.seed = number<uint64_t>(w[3]);
  // The same sides a window may have: the replay opens one of this size.
  for (size_t i : {size_t(5), size_t(6)}) {
    const float side = number<float>(w[i]);
    if (side < float(kMinScreenSide) || side > float(kMaxScreenSide) || side != std::floor(side))
      throw LineError{"the screen must be W H with each side a whole number " +
                      std::to_string(kMinScreenSide) + ".." + std::to_string(kMaxScreenSide) +
                      ", got '" + std::string(w[i]) + "'"};
    (i == 5 ? h.screen.x : h.screen.y) = side;
  }
  return h;
}

// Applies one line after the header to the recording.
void parseBodyLine(std::string_view line, Recording& out) {
  const auto w = words(line);
  // Blank lines are skipped here, but not ahead of the header, where parseHeader() refuses them.
  if (w.empty()) return;
  if (w[0] == "frame") {
    expectCount(w, 2, "its real delta in seconds");
    const double delta = number<double>(w[1]);
    if (delta < 0.0) throw LineError{"negative frame delta"};
    // Opens a new frame; the event lines that follow go to the last one opened, so their order in
    // the file is the order of replay.
    out.frames.push_back({delta, {}});
    return;
  }
  const Kind* k = kindOf(w[0]);
  if (!k) throw LineError{"unknown line '" + std::string(w[0]) + "'"};
  if (out.frames.empty()) throw LineError{"event before the first frame"};
  out.frames.back().events.push_back(parseEvent(*k, line, w));
}

}  // namespace

void writeHeader(std::ostream& out, const RecordingHeader& h) {
  out << kMagic << ' ' << RecordingHeader::kFormatVersion << " seed " << h.seed << " screen "
      << exact(h.screen.x) << ' ' << exact(h.screen.y) << '\n';
}

void writeFrame(std::ostream& out, const InputFrame& frame) {
  out << "frame " << exact(frame.realDelta) << '\n';
  for (const InputEvent& e : frame.events) writeEvent(out, e);
}

// Returns nothing on success. `out` is reset first, and after an error it keeps what was read
// before the bad line.
std::optional<RecordingError> parseRecording(std::istream& in, Recording& out) {
  out = Recording{};
  std::string line;
  int number = 0;
  try {
    bool haveHeader = false;
    while (std::getline(in, line)) {
      ++number;
      // getline() leaves the \r of a CRLF file at the end, where it would become part of the last
      // word and spoil it.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (haveHeader) {
        parseBodyLine(line, out);
      } else {
        out.header = parseHeader(words(line));
        haveHeader = true;
      }
    }
    if (!haveHeader) return RecordingError{1, "empty file, expected the header line"};
  } catch (const LineError& e) {
    return RecordingError{number, e.message};
  }
  return {};
}

// Returns nothing on success, else a message; a parse problem reads as path:line: reason.
std::optional<std::string> loadRecording(const std::string& path, Recording& out) {
  // An hour of play at 60 frames a second with busy fingers stays well below this.
  constexpr std::uintmax_t kLargestRecording = std::uintmax_t(64) << 20;
  std::string error;
  const std::optional<std::string> text = readTextFile(path, "", kLargestRecording, error);
  if (!text) return error;
  std::istringstream in(*text);
  if (auto problem = parseRecording(in, out))
    return path + ":" + std::to_string(problem->line) + ": " + problem->message;
  return {};
}

InputRecorder::InputRecorder(std::string path, std::ofstream out)
    : path_(std::move(path)), out_(std::move(out)) {}

std::unique_ptr<InputRecorder> InputRecorder::create(const std::string& path, std::string& error) {
  // Truncates a file already at this path. Binary mode keeps each '\n' a single byte on platforms
  // that would otherwise translate it.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<InputRecorder>(new InputRecorder(path, std::move(out)));
}

// Has to come before the first write(), as the parser takes the first line for the header.
void InputRecorder::begin(const RecordingHeader& header) {
  writeHeader(out_, header);
  out_.flush();
}

// Flushed every frame so a recording survives a crash up to the frame that crashed.
void InputRecorder::write(const InputFrame& frame) {
  writeFrame(out_, frame);
  out_.flush();
}

// A stream's error state sticks, so a failure in an earlier write still shows here.
bool InputRecorder::finish() {
  out_.flush();
  return bool(out_);
}

}  // namespace engine
