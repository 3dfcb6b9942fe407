/*
 * Turns script text into a list of checked commands, or into one error and no commands. Each line
 * loses its comment, is split into words, and is handed to the parser its first word selects; that
 * parser checks word counts and ranges and fills a Command. Helpers report bad input by throwing
 * Malformed, which the line loop catches and pairs with the line number. Conditions share one
 * parser between `until` and `expect`, which reports how many words it used so that the caller can
 * judge what is left.
 */
#include "automation/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace automation {

namespace {

using Kind = Command::Kind;
using Tokens = std::vector<std::string>;

// A message thrown to the line's parser; caught once per line.
struct Malformed {
  std::string message;
};

// Being noreturn lets value-returning functions such as parseCondition end in a call to it.
[[noreturn]] void fail(std::string message) { throw Malformed{std::move(message)}; }

// Whitespace-separated words; "..." is one word with \" and \\ inside. `afterFirst` is where
// the first word ends in `line`.
Tokens tokenize(const std::string& line, size_t& afterFirst) {
  Tokens tokens;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::string word;
    if (line[i] == '"') {
      // A backslash makes the next character literal, whatever it is, so \" does not close the
      // word and \n gives a plain n.
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        word += line[i];
      }
      // The loop also stops at the end of the line, so getting there means that no closing quote
      // was found.
      if (i >= line.size()) fail("unclosed quote");
      ++i;
    } else {
      // A quote inside an unquoted word is an ordinary character: a"b c" splits into a"b and c".
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
        word += line[i++];
    }
    // Set for the first word only; `type` uses it to find its raw text in the line.
    if (tokens.empty()) afterFirst = i;
    tokens.push_back(word);
  }
  return tokens;
}

// Far beyond any screen, board or angle, and still exact as a float.
constexpr double kLargestNumber = 1e6;
// Longer waits than an hour of game time are taken for a mistake, not a plan.
constexpr double kLongestSeconds = 3600;

double number(const std::string& word, const char* what) {
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // The whole word must be consumed, so "12px" fails at the p. An empty word needs its own test
  // because strtod stops at its terminator as if all were read. The finite test turns away "nan",
  // "inf" and overflow such as 1e999.
  if (word.empty() || *end != '\0' || !std::isfinite(value))
    fail(std::string(what) + " must be a number, not '" + word + "'");
  if (std::abs(value) > kLargestNumber) fail(std::string(what) + " must lie in -1000000..1000000");
  return value;
}

double nonNegative(const std::string& word, const char* what) {
  const double value = number(word, what);
  if (value < 0) fail(std::string(what) + " must not be negative");
  return value;
}

double seconds(const std::string& word, const char* what) {
  const double value = nonNegative(word, what);
  if (value > kLongestSeconds) fail(std::string(what) + " must be at most 3600 seconds");
  return value;
}

bool isFraction(const std::string& word, double value) {
  // The decimal point tells the units apart: "1.0" is the full width or height, "1" is one pixel.
  return word.find('.') != std::string::npos && value >= 0 && value <= 1;
}

Point point(const std::string& x, const std::string& y) {
  Point p{number(x, "x"), number(y, "y"), false};
  // Both coordinates must qualify, so "0.5 20" is a point in pixels, and so is "0.5 1".
  p.fractions = isFraction(x, p.x) && isFraction(y, p.y);
  return p;
}

void arity(const Tokens& t, size_t count, const char* usage) {
  if (t.size() != count) fail(std::string("expected: ") + usage);
}

// The condition at the front of `t` and how many words it took.
size_t parseCondition(const Tokens& t, size_t from, Condition& c) {
  using C = Condition::Kind;
  // Later checks count from here: `rest` includes the condition's own first word, and a branch
  // reads t[from + n] only once `rest` is known to exceed n.
  if (from >= t.size()) fail("a condition is missing");
  const std::string& word = t[from];
  const size_t rest = t.size() - from;
  static const std::map<std::string, C> bare = {
      {"standing", C::Standing}, {"toss", C::Toss}, {"over", C::Over}};
  if (auto it = bare.find(word); it != bare.end()) {
    c.kind = it->second;
    return 1;
  }
  if (word == "screen" || word == "text") {
    if (rest < 2) fail("expected: " + word + (word == "screen" ? " NAME" : " \"TEXT\""));
    if (word == "text") {
      c.kind = C::Text;
      c.name = t[from + 1];
      return 2;
    }
    const std::optional<Screen> screen = screenNamed(t[from + 1]);
    // None is what a Condition holds by default, so it is refused as a screen to wait for.
    if (!screen || *screen == Screen::None) fail("unknown screen '" + t[from + 1] + "'");
    c.kind = C::Screen;
    c.screen = *screen;
    return 2;
  }
  if (word == "shot") {
    // The short form is tried first; anything else after `shot` must be the full eight-word pixel
    // form.
    if (rest >= 2 && t[from + 1] == "notblank") {
      c.kind = C::ShotNotBlank;
      return 2;
    }
    if (rest < 8 || t[from + 1] != "pixel")
      fail("expected: shot notblank | shot pixel X Y R G B TOL");
    c.kind = C::ShotPixel;
    c.at = point(t[from + 2], t[from + 3]);
    for (int i = 0; i < 3; ++i) c.rgb[i] = nonNegative(t[from + 4 + size_t(i)], "a colour");
    c.tolerance = nonNegative(t[from + 7], "the tolerance");
    return 8;
  }
  // Comes after the reserved words, so `toss = 1` is read as the bare condition `toss` with words
  // left over, not as a field. The equals sign must stand as a word of its own: "a=b" is not
  // split.
  if (rest >= 3 && t[from + 1] == "=") {
    c.kind = C::Field;
    c.name = word;
    c.value = t[from + 2];
    return 3;
  }
  fail("unknown condition '" + word + "'");
}

Command condition(const Tokens& t, Kind kind) {
  Command c;
  c.kind = kind;
  // Counts the command word too. For `until standing 5`, used is 2, and t[2] is the one extra word
  // accepted, as the timeout. Without it the default in Command stays.
  const size_t used = 1 + parseCondition(t, 1, c.condition);
  if (kind == Kind::Until && t.size() == used + 1) {
    c.timeout = seconds(t[used], "the timeout");
    if (c.timeout <= 0) fail("the timeout must be positive");
  } else if (t.size() != used) {
    // t[used] exists here: the condition never takes more words than there are, so a mismatch
    // means words are left over.
    fail("unexpected '" + t[used] + "' after the condition");
  }
  return c;
}

Command tap(const Tokens& t) {
  Command c;
  // The word count alone chooses the form, so a path containing spaces has to be quoted.
  if (t.size() == 2) {
    c.kind = Kind::TapPath;
    c.text = t[1];
    return c;
  }
  arity(t, 3, "tap PATH | tap X Y");
  c.kind = Kind::TapPoint;
  c.points = {point(t[1], t[2])};
  return c;
}

Command drag(const Tokens& t) {
  arity(t, 6, "drag X1 Y1 X2 Y2 SECONDS");
  Command c;
  c.kind = Kind::Drag;
  c.points = {point(t[1], t[2]), point(t[3], t[4])};
  c.numbers = {seconds(t[5], "the duration")};
  return c;
}

Command pinch(const Tokens& t) {
  arity(t, 6, "pinch X Y FROM TO SECONDS");
  Command c;
  c.kind = Kind::Pinch;
  c.points = {point(t[1], t[2])};
  c.numbers = {nonNegative(t[3], "FROM"), nonNegative(t[4], "TO"), seconds(t[5], "the duration")};
  return c;
}

Command oneNumber(const Tokens& t, Kind kind, const char* usage) {
  arity(t, 2, usage);
  Command c;
  c.kind = kind;
  c.numbers = {number(t[1], "the value")};
  return c;
}

// Pieces by number, 1..19: they drop as if into a pocket, the rules count them at once.
Command pocket(const Tokens& t) {
  if (t.size() < 2) fail("expected: pocket NUMBER...");
  Command c;
  c.kind = Kind::Pocket;
  for (size_t i = 1; i < t.size(); ++i) {
    const double n = number(t[i], "a piece number");
    // Compares values, not spelling: "5.0" passes as 5, while 2.5 differs from its floor and
    // fails. Repeated numbers are kept.
    if (n != std::floor(n) || n < 1 || n > 19) fail("a piece number is a whole number in 1..19");
    c.numbers.push_back(n);
  }
  return c;
}

Command bare(const Tokens& t, Kind kind, const char* usage) {
  arity(t, 1, usage);
  Command c;
  c.kind = kind;
  return c;
}

// `type` takes the rest of the line after its first word as written, or one quoted word.
Command type(const Tokens& t, const std::string& line, size_t afterFirst) {
  // Searching the raw line keeps inner spacing: `type a  b` gives both spaces, where joining the
  // words would lose one. Blanks around the text are dropped.
  const size_t start = line.find_first_not_of(" \t\r", afterFirst);
  if (t.size() < 2 || start == std::string::npos) fail("expected: type TEXT");
  Command c;
  c.kind = Kind::Type;
  c.text =
      line[start] == '"' ? t[1] : line.substr(start, line.find_last_not_of(" \t\r") + 1 - start);
  // Only a quote at the start selects the quoted form, which is also how to type leading or
  // trailing blanks, or an empty text.
  if (line[start] == '"' && t.size() != 2) fail("unexpected words after the quoted text");
  return c;
}

Command parseLine(const Tokens& t, const std::string& line, size_t afterFirst) {
  using Parser = std::function<Command()>;
  // Built anew for each call because the lambdas capture this call's arguments by reference; a
  // static map would keep references to an earlier line.
  const std::map<std::string, Parser> parsers = {
      {"tap", [&] { return tap(t); }},
      {"drag", [&] { return drag(t); }},
      {"pinch", [&] { return pinch(t); }},
      {"striker", [&] { return oneNumber(t, Kind::Striker, "striker X"); }},
      {"aim",
       [&] {
         Command c = oneNumber(t, Kind::Aim, "aim DEGREES");
         if (std::abs(c.numbers[0]) > 360) fail("the aim must lie in -360..360 degrees");
         return c;
       }},
      {"shoot",
       [&] {
         Command c = oneNumber(t, Kind::Shoot, "shoot POWER");
         if (c.numbers[0] < 0 || c.numbers[0] > 1) fail("the power must lie in 0..1");
         return c;
       }},
      {"wait",
       [&] {
         arity(t, 2, "wait SECONDS");
         Command c;
         c.kind = Kind::Wait;
         c.numbers = {seconds(t[1], "the time")};
         return c;
       }},
      {"type", [&] { return type(t, line, afterFirst); }},
      {"back", [&] { return bare(t, Kind::Back, "back"); }},
      {"state", [&] { return bare(t, Kind::State, "state"); }},
      {"pocket", [&] { return pocket(t); }},
      {"live", [&] { return bare(t, Kind::Live, "live"); }},
      {"until", [&] { return condition(t, Kind::Until); }},
      {"expect", [&] { return condition(t, Kind::Expect); }},
      {"screenshot",
       [&] {
         arity(t, 2, "screenshot FILE");
         Command c;
         c.kind = Kind::Screenshot;
         c.text = t[1];
         return c;
       }},
  };
  // t[0] needs at least one word, which parseScript ensures by skipping blank lines.
  const auto it = parsers.find(t[0]);
  if (it == parsers.end()) fail("unknown command '" + t[0] + "'");
  return it->second();
}

}  // namespace

Script parseScript(const std::string& text) {
  Script script;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // A # starts a comment only if no quote comes before it, so `until text "#1"` keeps its text.
    // With no quote at all, find gives npos, which is greater than any position, and the line is
    // cut.
    if (const size_t hash = line.find('#'); hash != std::string::npos && line.find('"') > hash)
      line.resize(hash);
    try {
      size_t afterFirst = 0;
      const Tokens tokens = tokenize(line, afterFirst);
      if (tokens.empty()) continue;
      // Checked before parsing, so any further command fails here, while blank and comment lines
      // after `live` are still allowed.
      if (!script.commands.empty() && script.commands.back().kind == Kind::Live)
        fail("nothing may follow 'live': the game is the player's from there");
      Command command = parseLine(tokens, line, afterFirst);
      command.line = number;
      script.commands.push_back(std::move(command));
    } catch (const Malformed& m) {
      script.error = ParseError{number, m.message};
      // The first error drops the commands already parsed, so a caller never gets half a script.
      script.commands.clear();
      return script;
    }
  }
  return script;
}

std::string describe(const ParseError& error) {
  return "line " + std::to_string(error.line) + ": " + error.message;
}

}  // namespace automation
