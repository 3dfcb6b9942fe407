// What random and hostile input once did to the game: each case here crashed it, hung it, lost
// data or left it in a state a player could not get out of.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include "automation/scriptRunner.h"
#include "platform/imageFile.h"
#include "platform/inputRecording.h"
#include "platform/ui/ui.h"
#include "support/gameWorld.h"

namespace {

namespace fs = std::filesystem;
using T = engine::InputEvent::Type;
constexpr double kFrame = 1.0 / 60.0;

struct TempDir {
  fs::path path;
  TempDir() {
    std::string pattern = testing::TempDir() + "hostileXXXXXX";
    path = mkdtemp(pattern.data());
  }
  ~TempDir() { fs::remove_all(path); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::binary) << text;
    return (path / name).string();
  }
};

// The whole game headless.
struct HostileWorld : testing_support::GameWorld {};

}  // namespace

// Every one is refused before the run with its line and the reason, which main() turns into
// exit 2; none reads past a buffer, throws, allocates without end or runs nothing as a success.
TEST(HostileInput, ScriptsThatMustNotRunAreRefusedWithTheReason) {
  TempDir dir;
  fs::create_directory(dir.path / "folder");
  struct Case {
    std::string path, message;
  };
  const std::vector<Case> cases = {
      {dir.write("escapedType.txt", "\"t\\ype\"   \n"), "line 1: expected: type TEXT"},
      {dir.write("nanWait.txt", "wait nan\n"), "line 1: the time must be a number, not 'nan'"},
      {dir.write("infTimeout.txt", "until toss inf\n"),
       "line 1: the timeout must be a number, not 'inf'"},
      {dir.write("longWait.txt", "back\nwait 4000\n"),
       "line 2: the time must be at most 3600 seconds"},
      {dir.write("hugePoint.txt", "tap 1e30 5\n"), "line 1: x must lie in -1000000..1000000"},
      {dir.write("hugeAim.txt", "aim 1e5\n"), "line 1: the aim must lie in -360..360 degrees"},
      {dir.write("field.txt", "expect score = 3\n"), "line 1: unknown state field 'score'"},
      {"/dev/zero", "the script '/dev/zero' is not a regular file"},
      {(dir.path / "folder").string(), "is not a regular file"},
      {dir.write("huge.txt", std::string((1 << 20) + 1, '\n')), "is larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::ostringstream out, err;
    EXPECT_EQ(automation::loadScript(c.path, false, out, err), nullptr);
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
  }
}

// A quoted command word with an escape: the text is what follows that word.
TEST(HostileInput, AQuotedTypeWordTypesTheRestOfTheLine) {
  const automation::Script s = automation::parseScript("\"t\\ype\" type  \t\n");
  ASSERT_FALSE(s.error) << s.error->message;
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].text, "type");
}

// Runs a script for a few frames; what it wrote on its error stream.
std::string failureOf(engine::Scene& scene, const std::string& script,
                      const std::function<void(std::vector<engine::InputEvent>)>& frame) {
  std::ostringstream out, err;
  automation::ScriptRunner runner(automation::parseScript(script).commands, out, err);
  engine::InputQueue queue;
  for (int i = 0; i < 10 && runner.feed(scene, queue); ++i) frame(queue.takeFrame(kFrame).events);
  EXPECT_EQ(runner.exitCode(), automation::kExitScriptFailed) << script;
  return err.str();
}

// Before the game's first frame the aim node does not exist yet, and while the loading screen
// shows there is no game at all: failed commands, not crashes.
TEST(HostileInput, GameCommandsBeforeTheGameIsThereFail) {
  {
    HostileWorld w;
    EXPECT_EQ(failureOf(w.scene, "striker 2\n", [&](auto events) { w.frame(kFrame, events); }),
              "carrom: script line 1: the striker's touch area is not in play\n");
  }
  for (const char* command : {"striker 2", "aim 10", "shoot 0.5"}) {
    SCOPED_TRACE(command);
    testing_support::HeadlessWorld w;
    startup::openLoadingScreen(w.scene);
    EXPECT_EQ(failureOf(w.scene, command, [&](auto events) { w.frame(kFrame, events); }),
              "carrom: script line 1: the game scene is still loading\n");
  }
}

// RESUME, then RESTART while the pause screen is still leaving, then CANCEL: the match is still
// paused under the pause screen, and RESUME then plays on.
TEST(HostileInput, ResumeThenRestartThenCancelStaysPaused) {
  HostileWorld w;
  ASSERT_TRUE(w.showsScreen(Screen::MainMenu));
  w.game->startNewGame();
  ASSERT_TRUE(w.showsScreen(Screen::InGame));
  w.tap("Canvas/InGame/LeftSideBtnsParent/PauseBtn");
  ASSERT_TRUE(w.showsScreen(Screen::Pause));
  ASSERT_TRUE(w.game->bGamePaused);
  w.tap("Canvas/Pause/BG/ResumeBtn");
  w.tap("Canvas/Pause/BG/RestartBtn");
  ASSERT_TRUE(w.showsScreen(Screen::MessageBox));
  w.tap("Canvas/MessageBox/BG/Buttons/Btn1");
  ASSERT_TRUE(w.showsScreen(Screen::Pause));
  EXPECT_TRUE(w.game->bGamePaused);
  EXPECT_EQ(w.scene.time().timeScale(), 0.0f);
  w.tap("Canvas/Pause/BG/ResumeBtn");
  ASSERT_TRUE(w.showsScreen(Screen::InGame));
  EXPECT_TRUE(w.runUntil([&] { return !w.game->bGamePaused; }, 1.0));
  EXPECT_EQ(w.scene.time().timeScale(), 1.0f);
}

// A second press on pause (or the back key) while the pause screen is still coming must not
// unpause the match behind it.
TEST(HostileInput, PausingTwiceQuicklyStaysPaused) {
  for (const bool secondIsBack : {false, true}) {
    SCOPED_TRACE(secondIsBack ? "pause, then back" : "pause twice");
    HostileWorld w;
    ASSERT_TRUE(w.showsScreen(Screen::MainMenu));
    w.game->startNewGame();
    ASSERT_TRUE(w.showsScreen(Screen::InGame));
    w.tap("Canvas/InGame/LeftSideBtnsParent/PauseBtn");
    if (secondIsBack) {
      w.frame(kFrame, {{T::BackDown, 0, {}, 0.0f, ""}});
      w.frame(kFrame, {{T::BackUp, 0, {}, 0.0f, ""}});
    } else {
      w.tap("Canvas/InGame/LeftSideBtnsParent/PauseBtn");
    }
    ASSERT_TRUE(w.showsScreen(Screen::Pause));
    EXPECT_TRUE(w.game->bGamePaused);
    EXPECT_EQ(w.scene.time().timeScale(), 0.0f);
  }
}

// Whatever the store holds, the game starts to its main menu with values it can use: the
// counter does not overflow, a megabyte name is cut to what the name field takes, and an aim
// drag turns the aim by a finite amount.
TEST(HostileInput, AHostileStoreStartsTheGameWithUsableValues) {
  for (const float sensitivity : {0.0f, -1.0f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(sensitivity);
    HostileWorld w;
    w.settings.setInt("startupCounter", INT_MAX);
    std::string name;
    for (int i = 0; i < 250'000; ++i) name += "é✓";
    w.settings.setString("playerNames0", name);
    w.settings.setFloat("sensitivityValue", sensitivity);
    ASSERT_TRUE(w.showsScreen(Screen::MainMenu));
    EXPECT_GT(gameState(w.scene).startupCounter, 0);
    EXPECT_EQ(w.game->playerNames[0], "é✓é✓é✓é✓é✓é✓é✓");
    EXPECT_EQ(w.game->enterNamePlayerTexts[0]->text(), w.game->playerNames[0]);
    EXPECT_GE(w.game->sensitivityValue, 0.3f);
    EXPECT_LE(w.game->sensitivityValue, 2.0f);
  }
}

// The replay opens a window of the header's size: it takes the sizes the command line takes.
TEST(HostileInput, ARecordingsScreenMustBeAWindowSize) {
  for (const char* screen : {"1e30 720", "0 0", "63 720", "1280 16385", "640.5 480", "-1280 720"}) {
    SCOPED_TRACE(screen);
    std::istringstream in(std::string("carrom-input 1 seed 1 screen ") + screen + "\nframe 0.1\n");
    engine::Recording recording;
    const auto error = engine::parseRecording(in, recording);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 1);
    EXPECT_NE(error->message.find("each side a whole number 64..16384"), std::string::npos)
        << error->message;
  }
  std::istringstream fine("carrom-input 1 seed 1 screen 64 16384\n");
  engine::Recording recording;
  EXPECT_FALSE(engine::parseRecording(fine, recording));
}

// A screenshot that cannot be written leaves the path as it was: here a link to a full device,
// which libpng's own writer would have removed.
TEST(HostileInput, AFailedScreenshotLeavesItsPathAlone) {
  TempDir dir;
  const fs::path link = dir.path / "shot.png";
  fs::create_symlink("/dev/full", link);
  const engine::Texture picture{"", 4, 4, std::vector<uint8_t>(64, 200)};
  EXPECT_FALSE(engine::writePng(link.string(), picture));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_TRUE(engine::writePng((dir.path / "ok.png").string(), picture));
  EXPECT_TRUE(engine::readPng((dir.path / "ok.png").string()));
}
