// The automation driver: the script parser, conditions read from a live game, the state line,
// gestures, and scripts run against the whole game headless with their exit codes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/gestures.h"
#include "automation/json.h"
#include "automation/pageQuery.h"
#include "automation/scriptRunner.h"
#include "automation/world.h"
#include "platform/camera.h"
#include "platform/pageQueries.h"
#include "platform/ui/ui.h"
#include "support/gameWorld.h"

namespace {

using automation::Command;
using automation::Condition;
using K = Command::Kind;
using C = Condition::Kind;
using T = engine::InputEvent::Type;

// One step of the simulated clock at 60 frames a second. It both paces the runs and sets the
// tolerance where a test compares game time.
constexpr double kFrame = 1.0 / 60.0;

// Parses text that must hold exactly one command. The checks are EXPECT because ASSERT can't be
// used in a function that returns a value. A failed parse therefore still returns, and the default
// Command keeps the caller from taking the front of an empty list.
Command only(const std::string& line) {
  const automation::Script s = automation::parseScript(line);
  EXPECT_FALSE(s.error) << line << ": " << (s.error ? s.error->message : "");
  EXPECT_EQ(s.commands.size(), 1u) << line;
  return s.commands.empty() ? Command{} : s.commands.front();
}

// The whole game headless, driven by a script.
struct ScriptWorld : testing_support::GameWorld {
  // `out` collects the lines that `state` prints and `err` the failure messages. Neither is
  // cleared between runs, so a second run() on the same world adds to the text of the first.
  std::ostringstream out, err;

  // Runs the script as the frame loop does, at most `frames` frames; its exit code.
  int run(const std::string& text, int frames = 3000) {
    // The runner and the input queue are new for each call, but the scene is not: a later run
    // picks up the game wherever the last one left it.
    const automation::Script script = automation::parseScript(text);
    // The error is dereferenced only while a failure message is being built, which happens only
    // when an error exists.
    EXPECT_FALSE(script.error) << automation::describe(*script.error);
    automation::ScriptRunner runner(script.commands, out, err);
    engine::InputQueue queue;
    // The cap is tested before feed(), so a script that hits it gets no further input and stays
    // unfinished; exitCode() then reports a failure. feed() comes before frame() so that the input
    // it queues is handled in the same frame.
    for (int i = 0; i < frames && runner.feed(scene, queue); ++i) {
      frame(kFrame, queue.takeFrame(kFrame).events);
      // The runner is told about each frame after it has run. The null image stands for "nothing
      // was rendered", as in a headless game.
      runner.drawn(scene, nullptr);
    }
    return runner.exitCode();
  }
  // Borrows the parser by turning the condition into an `expect` line, then evaluates it once on
  // the current state without running a frame. With no image passed, conditions on a shot can't
  // hold here.
  automation::Check holds(const std::string& condition) {
    return automation::check(only("expect " + condition).condition, {scene, nullptr});
  }
};

}  // namespace

// ---- Parsing ------------------------------------------------------------------------------

TEST(AutomationParse, EachCommandReadsItsArguments) {
  // `numbers` holds only the scalars after any point. `drag 10 20 300 40 0.5` has five numbers,
  // yet only the duration 0.5 is expected here, because the two ends are points; `pinch` likewise
  // keeps 100, 300 and 1 but not its centre.
  struct Case {
    std::string line;
    K kind;
    std::string text;
    std::vector<double> numbers;
  };
  const std::vector<Case> cases = {
      {"tap Canvas/MainMenu/PlayBtn", K::TapPath, "Canvas/MainMenu/PlayBtn", {}},
      {"drag 10 20 300 40 0.5", K::Drag, "", {0.5}},
      {"pinch 640 360 100 300 1", K::Pinch, "", {100, 300, 1}},
      {"striker -2.5", K::Striker, "", {-2.5}},
      {"aim 15", K::Aim, "", {15}},
      {"shoot 0.8", K::Shoot, "", {0.8}},
      {"type Kali Devi", K::Type, "Kali Devi", {}},
      {"type \"  two  spaces\"", K::Type, "  two  spaces", {}},
      {"back", K::Back, "", {}},
      {"wait 1.5", K::Wait, "", {1.5}},
      {"screenshot out.png", K::Screenshot, "out.png", {}},
      {"state   # the whole state", K::State, "", {}},
      {"live", K::Live, "", {}},
  };
  for (const Case& c : cases) {
    // The trace matters because only() has checks of its own: a failure inside it is also reported
    // with the case that caused it.
    SCOPED_TRACE(c.line);
    const Command command = only(c.line);
    EXPECT_EQ(command.kind, c.kind);
    EXPECT_EQ(command.text, c.text);
    EXPECT_EQ(command.numbers, c.numbers);
  }
}

TEST(AutomationParse, PointsArePixelsOrFractions) {
  // A pair counts as fractions only if it is written with decimal points and both values lie in
  // 0..1. So `1.0 0.0` is a corner of the screen while `1 0` is a pixel next to the origin, though
  // the numbers are equal.
  struct Case {
    std::string line;
    double x, y;
    bool fractions;
  };
  const std::vector<Case> cases = {
      {"tap 0.5 0.25", 0.5, 0.25, true}, {"tap 1 0", 1, 0, false},  // no decimal point: pixels
      {"tap 0.5 2", 0.5, 2, false},                                 // one outside 0..1: pixels
      {"tap 1.0 0.0", 1, 0, true},       {"tap 640 360", 640, 360, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Command command = only(c.line);
    ASSERT_EQ(command.kind, K::TapPoint);
    EXPECT_EQ(command.points[0].x, c.x);
    EXPECT_EQ(command.points[0].y, c.y);
    EXPECT_EQ(command.points[0].fractions, c.fractions);
  }
  // Fractions scale by the screen size, each axis on its own: 0.5 of 1280 is 640 and 0.25 of 720
  // is 180.
  const engine::Vec2 px = automation::toPixels({0.5, 0.25, true}, {1280, 720});
  EXPECT_EQ(px, engine::Vec2(640, 180));
}

TEST(AutomationParse, ConditionsAndTimeouts) {
  // `name` carries the text for a text condition and the field for a comparison; `value` is filled
  // only by a comparison. The timeout is the trailing number of an `until`, or 10 seconds if none
  // is given. An `expect` carries the same default, although it accepts no timeout of its own.
  struct Case {
    std::string line;
    C kind;
    std::string name, value;
    double timeout;
  };
  const std::vector<Case> cases = {
      {"until screen InGame", C::Screen, "", "", 10},
      {"until standing 30", C::Standing, "", "", 30},
      {"until toss", C::Toss, "", "", 10},
      {"until over 600", C::Over, "", "", 600},
      {"until text \"will break first.\" 5", C::Text, "will break first.", "", 5},
      {"expect currentTurn = 1", C::Field, "currentTurn", "1", 10},
      {"expect playerNames[0] = \"Kali Devi\"", C::Field, "playerNames[0]", "Kali Devi", 10},
      {"expect shot notblank", C::ShotNotBlank, "", "", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const Command command = only(c.line);
    EXPECT_EQ(command.condition.kind, c.kind);
    EXPECT_EQ(command.condition.name, c.name);
    EXPECT_EQ(command.condition.value, c.value);
    EXPECT_EQ(command.timeout, c.timeout);
  }
  // The screen is parsed into its own enum member, not into `name`, which is why the table expects
  // an empty name for that case and the value is checked here.
  EXPECT_EQ(only("until screen InGame").condition.screen, Screen::InGame);
  // The numbers after the point are red, green, blue and then the tolerance: 250 240 190 is the
  // colour and 40 the allowed difference.
  const Condition pixel = only("expect shot pixel 0.5 0.25 250 240 190 40").condition;
  EXPECT_EQ(pixel.kind, C::ShotPixel);
  EXPECT_TRUE(pixel.at.fractions);
  EXPECT_EQ(pixel.rgb[1], 240);
  EXPECT_EQ(pixel.tolerance, 40);
}

TEST(AutomationParse, CommentsAndBlankLinesAreSkipped) {
  const automation::Script s =
      automation::parseScript("# intro\n\n   \nback  # press it\n  # indented\nstate\n");
  ASSERT_FALSE(s.error);
  ASSERT_EQ(s.commands.size(), 2u);
  EXPECT_EQ(s.commands[0].line, 4);
  EXPECT_EQ(s.commands[1].line, 6);
  EXPECT_EQ(only("expect text \"a # b\"").condition.name, "a # b") << "no comment inside quotes";
}

// The whole file is read first: the first bad line stops it, with its number.
TEST(AutomationParse, MalformedLinesNameTheirLineAndTheProblem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"jump 3", "unknown command 'jump'"},
      {"tap", "expected: tap PATH | tap X Y"},
      {"tap 1 2 3", "expected: tap PATH | tap X Y"},
      {"tap 10 high", "y must be a number, not 'high'"},
      {"drag 1 2 3 4", "expected: drag X1 Y1 X2 Y2 SECONDS"},
      {"drag 1 2 3 4 -1", "the duration must not be negative"},
      {"pinch 1 2 3", "expected: pinch X Y FROM TO SECONDS"},
      {"striker", "expected: striker X"},
      {"aim left", "the value must be a number, not 'left'"},
      {"shoot 1 2", "expected: shoot POWER"},
      {"shoot 1.5", "the power must lie in 0..1"},
      {"type", "expected: type TEXT"},
      {"type \"a\" b", "unexpected words after the quoted text"},
      {"back now", "expected: back"},
      {"wait", "expected: wait SECONDS"},
      {"wait -2", "the time must not be negative"},
      {"until", "a condition is missing"},
      {"until sunrise", "unknown condition 'sunrise'"},
      {"until screen", "expected: screen NAME"},
      {"until screen Mainmenu", "unknown screen 'Mainmenu'"},
      {"until screen null", "unknown screen 'null'"},
      {"until text", "expected: text \"TEXT\""},
      {"until toss soon", "the timeout must be a number, not 'soon'"},
      {"until toss 0", "the timeout must be positive"},
      {"expect toss 5", "unexpected '5' after the condition"},
      {"expect score = ", "unknown condition 'score'"},
      {"expect shot", "expected: shot notblank | shot pixel X Y R G B TOL"},
      {"expect shot pixel 1 2 3 4 5", "expected: shot notblank | shot pixel X Y R G B TOL"},
      {"expect shot pixel 1 2 3 -4 5 6", "a colour must not be negative"},
      {"expect text \"open", "unclosed quote"},
      {"screenshot", "expected: screenshot FILE"},
      {"state now", "expected: state"},
      {"pocket", "expected: pocket NUMBER..."},
      {"pocket 3 20", "a piece number is a whole number in 1..19"},
      {"pocket 2.5", "a piece number is a whole number in 1..19"},
      {"live now", "expected: live"},
  };
  // The bad line is placed third, after a comment and a valid command. This shows that comments
  // count towards the line number and that the valid `back` before the error is thrown away too.
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    const automation::Script s = automation::parseScript("# ok\nback\n" + line + "\nstate\n");
    // ASSERT, because the lines below dereference the error.
    ASSERT_TRUE(s.error);
    EXPECT_EQ(s.error->line, 3);
    EXPECT_EQ(s.error->message, message);
    EXPECT_TRUE(s.commands.empty()) << "nothing runs";
    EXPECT_EQ(automation::describe(*s.error), "line 3: " + message);
  }
  const automation::Script afterLive = automation::parseScript("live\n\n# end\nstate\n");
  ASSERT_TRUE(afterLive.error) << "the game is the player's after `live`";
  EXPECT_EQ(automation::describe(*afterLive.error),
            "line 4: nothing may follow 'live': the game is the player's from there");
}

// ---- The state line ----------------------------------------------------------------------

TEST(AutomationJson, StringsAreEscaped) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"two\nlines\ttab\r", "\"two\\nlines\\ttab\\r\""},
      {std::string("bell\x07", 5), "\"bell\\u0007\""},
      {"Kālī", "\"Kālī\""},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(automation::jsonString(text), json) << text;
  // The writer places the commas itself, inside arrays as well as between keys. The literal "x"
  // must come out quoted: a char pointer converts to bool more readily than to std::string, so
  // overloads that missed this would write true.
  automation::JsonWriter w;
  w.beginObject().key("a").value(1).key("b").beginArray().value(true).value("x").endArray();
  w.key("c").value(0.25).endObject();
  EXPECT_EQ(w.text(), R"({"a":1,"b":[true,"x"],"c":0.25})");
}

TEST(AutomationState, TheStateLineHoldsTheMatchAndTheScreen) {
  ScriptWorld w;
  w.frames(5);
  // The values are set after the frames have run and read back before another one does, so the
  // game has no chance to change them in between.
  w.game->ballsPottedArray = {3, 1};
  w.game->scoreValue = 42;
  const std::string line = automation::stateJson(w.scene);
  // A state has to fit on one line, since a reader takes one state per line from the output, as
  // the run test below does with getline.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  for (const char* part :
       {"\"screen\":\"MainMenu\"", "\"turn\":0", "\"pocketed\":[3,1]", "\"score\":42",
        "\"tossDone\":false", "\"bGamePaused\":false", "\"timeScale\":1", "\"aiPlaying\":false",
        "\"striker\":{\"name\":\"gola\"", "\"texts\":["})
    EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
  // Counts the pieces by their "active" keys, resuming one character past each hit. The total must
  // be one per ball plus one for the striker, so a key of that name added elsewhere in the state
  // would break the count.
  size_t pieces = 0;
  for (size_t at = line.find("\"active\":"); at != std::string::npos;
       at = line.find("\"active\":", at + 1))
    ++pieces;
  EXPECT_EQ(pieces, size_t(mainScript::TOTAL_BALLS_COUNT) + 1) << "and the striker";
}

// ---- Conditions on a live game -----------------------------------------------------------

TEST(AutomationConditions, ReadTheRunningGame) {
  ScriptWorld w;
  // A screen condition holds only once the move to that screen has finished. Scripts rely on this:
  // a tap sent after `until screen` meets buttons that have come to rest.
  EXPECT_FALSE(w.holds("screen MainMenu").holds) << "still moving in";
  EXPECT_EQ(w.holds("screen MainMenu").current, "MainMenu (switching)");
  ASSERT_TRUE(w.runUntil([&] { return w.holds("screen MainMenu").holds; }, 5.0));
  // These fields are written straight into the game, and no frame runs between here and the checks
  // below, so they are read exactly as set.
  w.game->tossDone = true;
  w.game->playerNames[1] = "Kali Devi";
  gameState(w.scene).ballIsStanding = false;
  struct Case {
    std::string condition;
    bool holds;
    std::string current;
  };
  // Comparisons follow the type of the field, not its spelling: `1.0` matches a value shown as
  // `1`, and an enum such as curScreen is matched by its name. `current` is filled whether the
  // condition holds or not, because failure messages quote it.
  const std::vector<Case> cases = {
      {"screen MainMenu", true, "MainMenu"},
      {"screen InGame", false, "MainMenu"},
      {"toss", true, "true"},
      {"over", false, "false"},
      {"standing", false, "false"},
      {"curScreen = MainMenu", true, "MainMenu"},
      {"playerNames[1] = \"Kali Devi\"", true, "Kali Devi"},
      {"sensitivityValue = 1.0", true, "1"},
      {"currentTurn = 1", false, "0"},
      {"shot notblank", false, "no screenshot taken yet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    const automation::Check seen = w.holds(c.condition);
    EXPECT_EQ(seen.holds, c.holds);
    EXPECT_EQ(seen.current, c.current);
  }
  const automation::Check title = w.holds("text \"PLAY\"");
  EXPECT_TRUE(title.holds) << title.current;
  // A text that isn't found reports the texts that are visible, so a failed script shows what the
  // screen said instead.
  const automation::Check absent = w.holds("text \"no such words\"");
  EXPECT_FALSE(absent.holds);
  EXPECT_NE(absent.current.find("visible texts: "), std::string::npos);
}

TEST(AutomationConditions, ScreenshotChecksReadTheImage) {
  // An image of 4 by 2 pixels at four bytes each, all zero, so it begins as a single colour.
  engine::Texture shot{"", 4, 2, std::vector<uint8_t>(4 * 2 * 4, 0)};
  // Rows follow one another from y = 0. Pixel (3, 1) is number 1 * 4 + 3 = 7 and starts at byte
  // 28; the pointer is to its red byte, with green, blue and alpha after it.
  const auto at = [&](int x, int y) { return &shot.rgba[size_t((y * 4 + x) * 4)]; };
  ScriptWorld w;
  const auto seen = [&](const std::string& c) {
    return automation::check(only("expect " + c).condition, {w.scene, &shot});
  };
  EXPECT_FALSE(seen("shot notblank").holds) << "one colour";
  // One pixel that differs in red and green is enough to make the image count as not blank; its
  // alpha stays at 0 like the others.
  at(3, 1)[0] = 200;
  at(3, 1)[1] = 100;
  EXPECT_TRUE(seen("shot notblank").holds);
  // The tolerance is inclusive and applies to each channel: red and green are both off by exactly
  // 10, which passes.
  EXPECT_TRUE(seen("shot pixel 3 1 190 110 0 10").holds);
  // 1.0 of a width of 4 would be column 4, one past the last, and 1.0 of the height would be row
  // 2. Both are brought back to pixel (3, 1), and a tolerance of 0 proves that it is this very
  // pixel.
  EXPECT_TRUE(seen("shot pixel 1.0 1.0 200 100 0 0").holds) << "fractions clamp to the edge";
  // Red and green match exactly, but blue is 0 where 20 is asked for, more than the tolerance of
  // 10. One channel is enough to fail.
  const automation::Check off = seen("shot pixel 3 1 200 100 20 10");
  EXPECT_FALSE(off.holds);
  EXPECT_EQ(off.current, "pixel (3, 1) is 200 100 0");
}

// ---- Gestures ----------------------------------------------------------------------------

TEST(AutomationGestures, ADragPressesMovesAndLiftsOverItsTime) {
  automation::GesturePlayer drag(automation::dragBetween({0, 0}, {100, 50}, 0.5));
  engine::InputQueue queue;
  std::vector<engine::InputEvent> events;
  // The clock starts at 10 and not at 0, so the drag has to measure its time from its first step.
  double now = 10.0;
  int frames = 0;
  // The step that finishes the gesture returns true and ends the loop before its events are taken,
  // so they are collected after it. The limit of 100 keeps a gesture that never finishes from
  // hanging the test.
  while (!drag.step(now, queue) && frames < 100) {
    for (auto& e : queue.takeFrame(kFrame).events) events.push_back(e);
    now += 0.125;  // exact in binary
    ++frames;
  }
  for (auto& e : queue.takeFrame(kFrame).events) events.push_back(e);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().type, T::PointerDown);
  EXPECT_EQ(events.front().position, engine::Vec2(0, 0));
  EXPECT_EQ(events.back().type, T::PointerUp);
  EXPECT_EQ(events.back().position, engine::Vec2(100, 50));
  // The press happens at 10.0 and moves at 10.125, 10.25 and 10.375, which makes four counted
  // frames. The fifth step, at 10.5, lifts and isn't counted.
  EXPECT_EQ(frames, 4) << "lifted once 0.5 s passed";
  EXPECT_EQ(events[1].type, T::PointerMove);
  // The first move comes 0.125 s into 0.5 s, a quarter of the way from 0 to 100.
  EXPECT_NEAR(events[1].position.x, 25.0f, 1e-3f);

  // The two distances are from finger to finger, so each finger sits half of that from the centre:
  // 20 gives 90 and 110, and 60 gives 70 and 130. Even with no duration the press and the lift
  // take separate steps, so the game can see the fingers down before they leave.
  automation::GesturePlayer pinch(automation::pinchAround({100, 100}, 20, 60, 0));
  pinch.step(0, queue);
  const auto down = queue.takeFrame(kFrame).events;
  ASSERT_EQ(down.size(), 2u);
  EXPECT_EQ(down[0].position, engine::Vec2(90, 100));
  EXPECT_EQ(down[1].position, engine::Vec2(110, 100));
  EXPECT_NE(down[0].id, down[1].id);
  EXPECT_TRUE(pinch.step(0, queue));
  const auto up = queue.takeFrame(kFrame).events;
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0].position, engine::Vec2(70, 100));
  EXPECT_EQ(up[1].position, engine::Vec2(130, 100));
}

TEST(AutomationGestures, AimDragLengthFollowsSensitivityAndScreen) {
  // The length is the angle times the divider the game uses for touch, divided by the sensitivity
  // and multiplied by the screen factor. The sign is kept, so a negative angle drags the other
  // way.
  const double base = automation::aimDragPixels(10, 1.0, 1.0);
  EXPECT_DOUBLE_EQ(base, 10 * mainScript::touchDeviderPlatformWise);
  EXPECT_DOUBLE_EQ(automation::aimDragPixels(10, 2.0, 1.0), base / 2) << "more sensitive, shorter";
  EXPECT_DOUBLE_EQ(automation::aimDragPixels(10, 1.0, 1.5), base * 1.5);
  EXPECT_DOUBLE_EQ(automation::aimDragPixels(-10, 1.0, 1.0), -base);
}

// The shot follows the current player's controls; a control not on screen is reported, not
// pressed blindly.
TEST(AutomationGestures, AShotUsesTheCurrentPlayersControls) {
  ScriptWorld w;
  // Plays through the menus into a two-player match, since the shot controls are on screen only
  // there. All the steps share the 3000 frames of one run, 50 seconds of game time, whatever their
  // own timeouts allow.
  ASSERT_EQ(w.run("until screen MainMenu 5\n"
                  "tap Canvas/MainMenu/PlayBtn\n"
                  "until screen ModeTypeSelect\n"
                  "tap Canvas/ModeTypeSelect/TwoPlayerBtn\n"
                  "until screen EnterName\n"
                  "tap Canvas/EnterName/PlayBtn\n"
                  "until screen SelectControl\n"
                  "tap Canvas/SelectControl/ContinueBtn\n"
                  "until screen Help\n"
                  "tap 0.5 0.5\n"
                  "until toss 20\n"),
            0)
      << w.err.str();
  const std::string setPower = "Canvas/InGame/PowerMeters/Parent/SetPower/";
  const auto strike = engine::ui::screenCentreOf(w.scene, setPower + "StrikeBtn");
  ASSERT_TRUE(strike);
  // The mode is set for whichever player has the turn, because shootWith() chooses its controls by
  // that player.
  w.game->controlMode[size_t(gameState(w.scene).currentTurn)] = mainScript::SET_POWER;
  // The slider starts at a known 0.25, so reaching 0.75 must take an upward drag and the direction
  // can be checked below. y grows upwards here.
  w.scene.find(setPower + "Slider")->getComponent<engine::ui::Slider>()->setValue(0.25f);
  // shootWith() only plans: it returns the gestures or an error, and nothing is pressed. That lets
  // the same standing match be used for each mode in turn.
  const automation::Planned slider = automation::shootWith(w.scene, 0.75);
  ASSERT_EQ(slider.error, "");
  ASSERT_EQ(slider.gestures.size(), 2u) << "slide, then the strike button";
  const automation::Stroke slide = slider.gestures[0].strokes.at(0);
  EXPECT_GT(slide.to.y, slide.from.y) << "the upright slider is pulled up";
  EXPECT_EQ(slider.gestures[1].strokes.at(0).from, *strike);

  w.game->controlMode[size_t(gameState(w.scene).currentTurn)] = mainScript::POWER_FLICK;
  EXPECT_EQ(automation::shootWith(w.scene, 0.5).error,
            "'Canvas/InGame/PowerMeters/Parent/PowerFlick' is not on screen (hidden)");
  w.game->controlMode[size_t(gameState(w.scene).currentTurn)] = mainScript::DRAG_CUE;
  // There may be no cue object at all; a missing cue and an inactive one must give the same error.
  if (w.game->cueObj) w.game->cueObj->setActive(false);
  EXPECT_EQ(automation::shootWith(w.scene, 0.5).error, "the cue is not in play");

  // The striker follows the finger's movement, not its place: played, the slide ends where it
  // was asked to, and past an end of the baseline it stops at that end.
  for (const auto& [target, end] : {std::pair{3.0, 3.0}, {-20.0, -8.4}, {-2.5, -2.5}}) {
    SCOPED_TRACE(target);
    ASSERT_EQ(w.run("striker " + std::to_string(target) + "\n"), 0) << w.err.str();
    EXPECT_NEAR(w.game->transform().position().x, end, 0.05);
    EXPECT_NEAR(w.game->transform().position().z, -9.5, 1e-4) << "on player 1's baseline";
    EXPECT_FALSE(w.game->bBallInHand) << "put down again";
  }
}

// ---- Scripts against the game ------------------------------------------------------------

TEST(AutomationRun, TapOnAPathPressesThatButton) {
  ScriptWorld w;
  // Each tap waits for its screen first. Without the waits a tap could come while the screens are
  // still moving, when the button isn't yet where it will stay.
  EXPECT_EQ(w.run("until screen MainMenu 5\n"
                  "tap Canvas/MainMenu/AboutBtn\n"
                  "until screen About 5\n"
                  "back\n"
                  "until screen MainMenu 5\n"
                  "tap Canvas/MainMenu/PlayBtn\n"
                  "until screen ModeTypeSelect 5\n"),
            0)
      << w.err.str();
  EXPECT_EQ(gameState(w.scene).curScreen, Screen::ModeTypeSelect);
  EXPECT_EQ(w.err.str(), "");
}

TEST(AutomationRun, FailuresSayWhatAndExitThree) {
  struct Case {
    std::string script, message;
  };
  // An `expect` fails at once, while an `until` fails only when its time is up and says how long
  // it waited. A path that doesn't exist is told apart from one that exists but is hidden, and the
  // line number is that of the command that failed.
  const std::vector<Case> cases = {
      {"until screen MainMenu 5\nexpect screen About",
       "carrom: script line 2: expected screen About; current: MainMenu\n"},
      {"wait 0.1\nuntil toss 0.5",
       "carrom: script line 2: waited 0.5 s for toss; current: false\n"},
      {"tap Canvas/Nowhere", "carrom: script line 1: 'Canvas/Nowhere' does not exist\n"},
      {"screenshot a.png",
       "carrom: script line 1: screenshot needs rendered frames (not --headless)\n"},
      {"until screen MainMenu 5\ntap Canvas/About/BackBtn",
       "carrom: script line 2: 'Canvas/About/BackBtn' is not on screen (hidden)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // A new world for each case, because every script starts from the first screen and the
    // messages of one case must not run into the next.
    ScriptWorld w;
    EXPECT_EQ(w.run(c.script), automation::kExitScriptFailed);
    EXPECT_EQ(w.err.str(), c.message);
  }
}

TEST(AutomationRun, StateAndWaitRunOnTheGameClock) {
  ScriptWorld w;
  EXPECT_EQ(w.run("wait 1\nstate\nwait 0.5\nstate\n"), 0) << w.err.str();
  std::istringstream lines(w.out.str());
  std::string first, second, rest;
  ASSERT_TRUE(std::getline(lines, first));
  ASSERT_TRUE(std::getline(lines, second));
  EXPECT_FALSE(std::getline(lines, rest));
  EXPECT_EQ(first.front(), '{');
  // The two waits add up to 1.5 seconds of game time. A wait can only end on a frame, so the sum
  // may be off by about one frame for each of them.
  EXPECT_NEAR(w.scene.time().unscaledTime(), 1.5, 2 * kFrame);
}

TEST(AutomationRun, AnUnfinishedScriptDoesNotPass) {
  ScriptWorld w;
  // Ten frames are about 0.17 seconds, far short of the 5 asked for. A script that is cut off must
  // not look like one that passed.
  EXPECT_EQ(w.run("wait 5\n", 10), automation::kExitScriptFailed) << "the game quit first";
}

TEST(AutomationLoad, BadFilesAreRefusedBeforeTheRun) {
  const auto dir = std::filesystem::temp_directory_path() / "carrom-automation-test";
  std::filesystem::create_directories(dir);
  // The stream is a temporary, so the file is flushed and closed at the end of that statement,
  // before loadScript() opens it. An older file of the same name is overwritten.
  const auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  struct Case {
    std::string path;
    bool rendering;
    std::string message;  // empty: it loads
  };
  // The files are written while this table is built, so they exist before the loop starts;
  // missing.txt is named but never written. The `screenshot` command loads when frames are
  // rendered and is refused when they aren't, already at loading rather than when the script
  // reaches it.
  const std::vector<Case> cases = {
      {write("good.txt", "back\nscreenshot a.png\n"), true, ""},
      {write("bad.txt", "back\nfly\n"), true, "line 2: unknown command 'fly'"},
      {write("shot.txt", "back\n\nscreenshot a.png\n"), false,
       "line 3: screenshot needs rendered frames (not --headless)"},
      {(dir / "missing.txt").string(), true, "cannot read the script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::ostringstream out, err;
    const auto runner = automation::loadScript(c.path, c.rendering, out, err);
    // No runner is returned exactly when a message is expected, so a refused script leaves nothing
    // that could be run.
    EXPECT_EQ(runner == nullptr, !c.message.empty());
    if (!c.message.empty()) {
      EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
  }
  std::filesystem::remove_all(dir);
}

// ---- Queries from the page hosting the game -------------------------------------------------

TEST(AutomationPage, QueriesAreAnsweredAsJsonFromTheRegisteredScene) {
  // This has to come before a scene is registered. It also depends on no earlier test leaving one
  // behind, since the registration is shared by the whole process.
  EXPECT_EQ(engine::answerPageQuery("state"), R"({"error":"the game is not running yet"})");
  ScriptWorld w;
  ASSERT_EQ(w.run("until screen MainMenu 5\n"), 0) << w.err.str();
  automation::answerPageQueriesFrom(w.scene);
  // The centre is read once the menu has come to rest, and no frame runs afterwards, so the button
  // is still there when the tap query is answered.
  const engine::Vec2 play = *engine::ui::screenCentreOf(w.scene, "Canvas/MainMenu/PlayBtn");
  const engine::Vec2 size = automation::screenSize(w.scene);
  std::ostringstream tap;
  // A tap is answered as a plan for the page to play, not pressed by the query. It is one finger
  // whose stroke begins and ends at the same point and lasts 0 seconds.
  tap << R"({"screen":[)" << size.x << "," << size.y << R"(],"gestures":[{"strokes":[{"finger":0,)"
      << R"("from":[)" << play.x << "," << play.y << R"(],"to":[)" << play.x << "," << play.y
      << R"(]}],"seconds":0,"restAtEnd":false}]})";
  struct Case {
    std::string query, answer;
  };
  // The expected state is taken while the table is built. It can be compared word for word because
  // queries don't advance the game.
  const std::vector<Case> cases = {
      {"state", automation::stateJson(w.scene)},
      {"expect screen MainMenu", R"({"holds":true,"current":"MainMenu"})"},
      {"expect currentTurn = 1", R"({"holds":false,"current":"0"})"},
      {"tap Canvas/MainMenu/PlayBtn", tap.str()},
      {"tap Canvas/NoSuch", R"({"error":"'Canvas/NoSuch' does not exist"})"},
      {"wait 1", R"({"error":"'wait 1' is not a query: state, expect, or a touch command"})"},
      {"state\nstate", R"({"error":"one query at a time"})"},
      {"jump", R"({"error":"line 1: unknown command 'jump'"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::answerPageQuery(c.query), c.answer) << c.query;
  const std::string shoot = engine::answerPageQuery("shoot 0.5");
  EXPECT_NE(shoot.find("error"), std::string::npos) << "no strike controls on the menu: " << shoot;
  // Takes the registration back before the world is destroyed, so no later query reaches a scene
  // that is gone. It also restores the "not running yet" answer that this test starts from.
  engine::answerPageQueries(nullptr);
}
