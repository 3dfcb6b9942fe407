#pragma once
// Automation scripts: plain text, one command a line, parsed whole before anything runs.
#include <optional>
#include <string>
#include <vector>

#include "game/screen.h"

namespace automation {

// A screen point: pixels (origin bottom-left, y up), or fractions of the screen when both
// numbers lie in 0..1 and are written with a decimal point ("0.5 0.25").
struct Point {
  double x = 0, y = 0;
  bool fractions = false;
};

struct Condition {
  enum class Kind { Screen, Standing, Toss, Over, Text, Field, ShotNotBlank, ShotPixel };
  Kind kind = Kind::Standing;
  ::Screen screen = ::Screen::None;  // Screen: the screen waited for
  std::string name;                  // Text: the text looked for; Field: the field
  std::string value;                 // Field: the value it must have
  Point at;                          // ShotPixel: where in the last screenshot
  double rgb[3] = {0, 0, 0};
  double tolerance = 0;  // ShotPixel: largest difference per channel
};

struct Command {
  enum class Kind {
    TapPath,
    TapPoint,
    Drag,
    Pinch,
    Striker,
    Aim,
    Shoot,
    Type,
    Back,
    Wait,
    Until,
    Screenshot,
    State,
    Expect,
    Pocket,
    Live  // the last command: the player's pacing from here until the game quits
  };
  Kind kind = Kind::State;
  int line = 0;
  std::string text;             // TapPath: the path; Type: the text; Screenshot: the file
  std::vector<Point> points;    // TapPoint: 1; Drag: 2; Pinch: the centre
  std::vector<double> numbers;  // Drag: seconds; Pinch: from, to, seconds; Striker, Aim, Shoot,
                                // Wait: the one value; Pocket: the piece numbers
  Condition condition;          // Until, Expect
  double timeout = 10;          // Until: game seconds
};

struct ParseError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<Command> commands;
  std::optional<ParseError> error;
};

Script parseScript(const std::string& text);
// "line N: message".
std::string describe(const ParseError& error);

}  // namespace automation
