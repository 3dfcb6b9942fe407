// Plays the game headless with seeded random input and checks after every frame that it still
// stands: taps on visible controls and random points, drags, pinches, typed text (long and odd
// UTF-8 too), back keys, striker, aim and shot commands, and now and then the way home to the
// main menu, which must always be reachable.
//   carrom-monkey [--seed N] [--seeds K] [--minutes M]
//   carrom-monkey --seed N --replay FILE   (plays a script with the same checks)
// Each seed runs in a child process for M game minutes (default 5); a crash, a hang, a broken
// invariant or an unreachable main menu is reported with its seed and the shortest script that
// still reproduces it (for `carrom --headless --seed N --data-dir EMPTY --script FILE`).
// Exit 0 when every seed held, 1 when one failed, 2 on a bad argument.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "automation/scriptRunner.h"
#include "automation/world.h"
#include "game/mainScript.h"
#include "platform/advertising.h"
#include "platform/runner.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"
#include "platform/ui/ui.h"
#include "startup/gameStartup.h"
#include "ui/messageBoxScript.h"

namespace fs = std::filesystem;

namespace {

constexpr int kScreenW = 1280, kScreenH = 720;
constexpr int kHomeEvery = 150;             // steps between trips to the main menu
constexpr double kHomeBudget = 40.0;        // game seconds a trip home may take
constexpr double kSwitchLimit = 10.0;       // seconds a screen switch may take
constexpr double kFrozenLimit = 2.0;        // seconds a paused match may show as playing
constexpr double kRollLimit = 90.0;         // game seconds a shot may roll
constexpr unsigned kStepRealSeconds = 300;  // a step taking longer in real time is a hang
const std::string kClosePrompt = "ARE YOU SURE YOU WANT TO CLOSE THE GAME?";
const std::string kBoxCancel = "Canvas/MessageBox/BG/Buttons/Btn1";
const std::string kBoxYes = "Canvas/MessageBox/BG/Buttons/Btn2";

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string pathOf(const engine::GameObject& object) {
  std::string path = object.name();
  for (const engine::GameObject* p = object.parent(); p && p->parent(); p = p->parent())
    path = p->name() + "/" + path;
  return path;
}

// Paths of the controls a finger could press now.
std::vector<std::string> visibleControls(const engine::Scene& scene) {
  std::vector<std::string> paths;
  const engine::GameObject* canvas = scene.find("Canvas");
  if (!canvas) return paths;
  std::vector<engine::ui::Selectable*> controls;
  canvas->getComponentsInChildren(controls);
  for (const engine::ui::Selectable* s : controls)
    if (s->gameObject().activeInHierarchy() && s->isInteractable() &&
        engine::ui::screenCentreOf(scene, pathOf(s->gameObject())))
      paths.push_back(pathOf(s->gameObject()));
  return paths;
}

// Text a player, a paste or a broken keyboard might type.
std::string oddText(std::mt19937& rng) {
  static const std::vector<std::string> pieces = {"Adam",
                                                  "  spaced  ",
                                                  "e\xcc\x81",
                                                  "\xf0\x9f\x98\x80",
                                                  "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7",
                                                  "\xe6\xbc\xa2\xe5\xad\x97",
                                                  "\xff\xfe",
                                                  "\xc0\xaf",
                                                  "\xed\xa0\x80",
                                                  "\xf4\x90\x80\x80",
                                                  "\b",
                                                  "\b\b\b",
                                                  "\t",
                                                  "\x01\x1f\x7f",
                                                  "'\"\\",
                                                  "#hash",
                                                  "%s%n",
                                                  "\xe2\x80\xae"};
  std::string text;
  const int count = std::uniform_int_distribution<int>(1, 6)(rng);
  for (int i = 0; i < count; ++i) text += pieces[rng() % pieces.size()];
  if (rng() % 8 == 0) text += std::string(std::uniform_int_distribution<int>(100, 20000)(rng), 'W');
  return text;
}

std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return buffer;
}

// One seed's session as the frame loop's driver: script lines chosen one after another.
class Monkey : public engine::FrameDriver {
 public:
  Monkey(uint32_t seed, double minutes, std::vector<std::string> replay, std::ostream& log)
      : rng_(seed),
        seconds_(minutes * 60.0),
        replay_(std::move(replay)),
        log_(log),
        replaying_(!replay_.empty()) {}

  bool feed(engine::Scene& scene, engine::InputQueue& queue) override {
    if (!failure_.empty()) return false;
    for (int attempts = 0; attempts < 1000; ++attempts) {
      if (!line_) {
        if (finishedSteps()) return false;
        std::string text = replaying_ ? replay_[next_++] : choose(scene);
        automation::Script script = automation::parseScript(text);
        if (script.error) return fail("the monkey wrote a bad line: " + text);
        line_ = std::make_unique<automation::ScriptRunner>(script.commands, out_, err_);
        text_ = std::move(text);
        written_ = false;
        alarm(kStepRealSeconds);
      }
      if (line_->feed(scene, queue)) {
        // Only a line that plays at least one frame goes into the script: one refused at its
        // start pushed nothing, so the script replays the same frames without it.
        if (!written_) log_ << text_ << std::endl;
        written_ = true;
        return true;
      }
      line_.reset();
      ++steps_;
    }
    return fail("no step would start");
  }

  void drawn(engine::Scene& scene, const engine::FrameReader&) override {
    if (line_) line_->drawn(scene, nullptr);
    check(scene);
  }

  const std::string& failure() const { return failure_; }
  int steps() const { return steps_; }

 private:
  bool finishedSteps() const {
    if (replaying_) return next_ >= replay_.size();
    return now_ >= seconds_ && !homing_;
  }

  bool fail(const std::string& why) {
    if (failure_.empty()) failure_ = why;
    return false;
  }

  std::string choose(const engine::Scene& scene) {
    // The game scene first, as the player sees it after the loading screen.
    if (steps_ == 0) return "until screen MainMenu 120";
    const mainScript* found = automation::findController(scene);
    if (!found) return "wait 0.5";
    const mainScript& game = *found;
    const bool resting = game.screenToGoAfterMenuAnim == Screen::None &&
                         gameState(game.scene()).btnAnimValue == game.btnAnimTarget;
    // Closing the game would end the session.
    if (gameState(game.scene()).curScreen == Screen::MessageBox &&
        gameState(game.scene()).messageBox.msgText == kClosePrompt)
      return resting ? "tap " + kBoxCancel : "wait 0.2";
    if (homing_) return homeStep(scene, game);
    if (++sinceHome_ >= kHomeEvery || now_ >= seconds_) {
      sinceHome_ = 0;
      homing_ = true;
      homeStart_ = now_;
      return homeStep(scene, game);
    }
    std::uniform_real_distribution<double> x(0, kScreenW), y(0, kScreenH), unit(0, 1);
    const double roll = unit(rng_);
    const bool inPlay = gameState(game.scene()).curScreen == Screen::InGame && game.tossDone &&
                        gameState(game.scene()).ballIsStanding && !game.bGameOver &&
                        !game.bGamePaused;
    if (inPlay && roll < 0.4) return shotStep();
    if (roll < 0.55) {
      const std::vector<std::string> controls = visibleControls(scene);
      if (!controls.empty()) return "tap " + quoted(controls[rng_() % controls.size()]);
    }
    if (roll < 0.65) return "tap " + num(x(rng_)) + " " + num(y(rng_));
    if (roll < 0.77)
      return "drag " + num(x(rng_)) + " " + num(y(rng_)) + " " + num(x(rng_)) + " " + num(y(rng_)) +
             " " + num(unit(rng_) * 1.5);
    if (roll < 0.80)
      return "pinch " + num(x(rng_)) + " " + num(y(rng_)) + " " + num(unit(rng_) * 400) + " " +
             num(unit(rng_) * 400) + " " + num(unit(rng_));
    if (roll < 0.90) return "type " + quoted(oddText(rng_));
    if (roll < 0.97) return "back";
    return "wait " + num(unit(rng_) * 3);
  }

  // Striker, aim or shot, as a player at the board makes them.
  std::string shotStep() {
    std::uniform_real_distribution<double> unit(0, 1);
    switch (rng_() % 3) {
      case 0:
        return "striker " + num(unit(rng_) * 20 - 10);
      case 1:
        return "aim " + num(unit(rng_) * 120 - 60);
      default:
        return "shoot " + num(unit(rng_));
    }
  }

  // The shortest way back a player would take from each screen.
  std::string homeStep(const engine::Scene& scene, const mainScript& game) {
    const Screen screen = gameState(game.scene()).curScreen;
    const bool resting = game.screenToGoAfterMenuAnim == Screen::None &&
                         gameState(game.scene()).btnAnimValue == game.btnAnimTarget;
    if (screen == Screen::MainMenu && resting) {
      homing_ = false;
      return "wait 0.1";
    }
    if (now_ - homeStart_ > kHomeBudget) {
      fail("the main menu could not be reached from " + std::string(screenName(screen)) + " in " +
           std::to_string(int(kHomeBudget)) + " s");
      return "wait 0.1";
    }
    if (!resting) return "wait 0.2";
    ++homeTries_;
    if (screen == Screen::MessageBox) {
      const bool leave =
          gameState(game.scene()).messageBox.msgText.find("LEAVE THE GAME") != std::string::npos;
      const std::string button =
          leave || gameState(game.scene()).messageBox.messageType == OK ? kBoxYes : kBoxCancel;
      if (engine::ui::screenCentreOf(scene, button) && homeTries_ % 4 != 3) return "tap " + button;
    }
    if (screen == Screen::Pause && homeTries_ % 4 != 3) return "tap Canvas/Pause/BG/QuitBtn";
    // A screen without a way back by the back key (or a name being typed): any control.
    if (homeTries_ % 4 == 3) {
      const std::vector<std::string> controls = visibleControls(scene);
      if (!controls.empty()) return "tap " + quoted(controls[rng_() % controls.size()]);
    }
    return "back";
  }

  void check(engine::Scene& scene) {
    const double dt = scene.time().unscaledTime() - now_;
    now_ = scene.time().unscaledTime();
    const mainScript* found = automation::findController(scene);
    if (!found) return;  // the loading screen
    const mainScript& game = *found;
    const Screen screen = gameState(game.scene()).curScreen;
    const engine::GameObject* panel = scene.find(scene::paths::canvas::screen(screenName(screen)));
    if (!panel || !panel->activeInHierarchy())
      return void(fail(std::string("no screen shows: ") + screenName(screen)));
    const bool resting = game.screenToGoAfterMenuAnim == Screen::None &&
                         gameState(game.scene()).btnAnimValue == game.btnAnimTarget;
    switching_ = resting ? 0.0 : switching_ + dt;
    if (switching_ > kSwitchLimit)
      return void(fail("a screen switch from " + std::string(screenName(screen)) + " stuck"));
    if (game.bGamePaused != (scene.time().timeScale() == 0.0f))
      return void(fail("paused is " + std::to_string(game.bGamePaused) + " at time scale " +
                       std::to_string(scene.time().timeScale())));
    const bool frozen = resting && screen == Screen::InGame && game.bGamePaused;
    const bool unpausedPause = resting && screen == Screen::Pause && !game.bGamePaused;
    frozenFor_ = frozen || unpausedPause ? frozenFor_ + dt : 0.0;
    if (frozenFor_ > kFrozenLimit)
      return void(fail(frozen ? "the match shows as playing but is paused"
                              : "the pause screen shows over a running match"));
    const bool rolling = screen == Screen::InGame && game.tossDone && !game.bGameOver &&
                         !game.bGamePaused && !gameState(game.scene()).ballIsStanding;
    rollingFor_ = rolling ? rollingFor_ + dt : 0.0;
    if (rollingFor_ > kRollLimit) return void(fail("a shot has not come to rest"));
    for (const engine::GameObject* piece : game.ballsArray) {
      const engine::Vec3 p = piece->transform().position();
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return void(fail("piece " + piece->name() + " is not a number"));
    }
  }

  std::mt19937 rng_;
  double seconds_;
  std::vector<std::string> replay_;
  std::ostream& log_;
  bool replaying_;
  size_t next_ = 0;
  std::unique_ptr<automation::ScriptRunner> line_;
  std::string text_;
  bool written_ = false;
  std::ostringstream out_, err_;
  std::string failure_;
  int steps_ = 0, sinceHome_ = 0, homeTries_ = 0;
  bool homing_ = false;
  double now_ = 0, homeStart_ = 0, switching_ = 0, frozenFor_ = 0, rollingFor_ = 0;
};

struct Args {
  uint32_t seed = 1;
  int seeds = 1;
  double minutes = 5;
  std::string replay;  // a script to play with the checks instead of random steps
};

// Runs one session in this process, as the game starts: the lines it played go to
// `scriptPath`, the failure (if any) to stderr with exit 1.
[[noreturn]] void runChild(const Args& args, uint32_t seed, const fs::path& dir,
                           const std::vector<std::string>& replay, const fs::path& scriptPath) {
  fs::create_directories(dir / "data");
  auto opened = engine::SettingsStore::open((dir / "data" / "settings.db").string());
  std::ofstream log(scriptPath);
  Monkey monkey(seed, args.minutes, replay, log);
  engine::NoFillAdvertising ads;
  engine::RunConfig config;
  config.mode = engine::RunConfig::Mode::Headless;
  config.width = kScreenW;
  config.height = kScreenH;
  config.mute = true;
  config.seed = seed;
  config.settings = &opened.store;
  config.ads = &ads;
  config.driver = &monkey;
  engine::runSession(config, [](engine::Scene& scene) { startup::openLoadingScreen(scene); });
  if (!monkey.failure().empty()) {
    std::fprintf(stderr, "%s\n", monkey.failure().c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  std::printf("%d\n", monkey.steps());
  std::fflush(stdout);
  std::_Exit(0);
}

struct Outcome {
  bool failed = false;
  std::string reason;
  std::vector<std::string> lines;  // what was played up to the failure
  int steps = 0;
};

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string firstLine(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

Outcome runSeed(const Args& args, uint32_t seed, const fs::path& dir,
                const std::vector<std::string>& replay = {}) {
  const fs::path script = dir / "script.txt", err = dir / "stderr.txt", out = dir / "stdout.txt";
  fs::remove_all(dir / "data");
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    std::freopen(err.c_str(), "w", stderr);
    std::freopen(out.c_str(), "w", stdout);
    runChild(args, seed, dir, replay, script);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Outcome o;
  o.lines = readLines(script);
  if (WIFSIGNALED(status)) {
    o.failed = true;
    o.reason = WTERMSIG(status) == SIGALRM
                   ? "hang: one step ran " + std::to_string(kStepRealSeconds) + " s"
                   : std::string("crash: ") + strsignal(WTERMSIG(status));
  } else if (WEXITSTATUS(status) != 0) {
    o.failed = true;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    o.reason = "exit " + std::to_string(WEXITSTATUS(status)) + ": " + text.str();
    // A sanitizer's report is long: its first lines say what it found.
    if (o.reason.size() > 2000) o.reason = o.reason.substr(0, 2000) + "...";
    while (!o.reason.empty() && o.reason.back() == '\n') o.reason.pop_back();
  } else {
    o.steps = std::atoi(firstLine(out).c_str());
  }
  return o;
}

// Drops chunks of the lines while the run still fails (delta debugging), within a budget.
std::vector<std::string> shortest(const Args& args, uint32_t seed, const fs::path& dir,
                                  std::vector<std::string> lines) {
  constexpr int kTries = 60;
  int tries = 0;
  for (size_t chunk = lines.size() / 2; chunk >= 1 && tries < kTries; chunk /= 2) {
    for (size_t at = 0; at < lines.size() && tries < kTries;) {
      std::vector<std::string> fewer(lines.begin(), lines.begin() + long(at));
      fewer.insert(fewer.end(), lines.begin() + long(std::min(lines.size(), at + chunk)),
                   lines.end());
      ++tries;
      if (!fewer.empty() && runSeed(args, seed, dir, fewer).failed)
        lines = std::move(fewer);
      else
        at += chunk;
    }
  }
  return lines;
}

int usage(const std::string& why) {
  std::fprintf(stderr,
               "carrom-monkey: %s\nusage: carrom-monkey [--seed N] [--seeds K] [--minutes M]\n"
               "       carrom-monkey --seed N --replay FILE\n",
               why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--replay") {
      args.replay = argv[i + 1];
      continue;
    }
    char* end = nullptr;
    const double v = std::strtod(argv[i + 1], &end);
    if (*end != '\0' || !std::isfinite(v) || v < 0) return usage("bad value for " + flag);
    if (flag == "--seed" && v <= 4294967295.0)
      args.seed = uint32_t(v);
    else if (flag == "--seeds" && v >= 1 && v <= 100000)
      args.seeds = int(v);
    else if (flag == "--minutes" && v > 0 && v <= 1000)
      args.minutes = v;
    else
      return usage("bad or unknown argument: " + flag);
  }
  if (argc % 2 == 0) return usage("every flag takes a value");

  const fs::path work = fs::temp_directory_path() / ("carrom-monkey-" + std::to_string(getpid()));
  if (!args.replay.empty()) {
    if (readLines(args.replay).empty()) return usage("nothing to replay in " + args.replay);
    fs::create_directories(work);
    const Outcome o = runSeed(args, args.seed, work, readLines(args.replay));
    fs::remove_all(work);
    std::printf("replay of %s with seed %u: %s\n", args.replay.c_str(), args.seed,
                o.failed ? ("FAILED: " + o.reason).c_str() : "held");
    return o.failed ? 1 : 0;
  }
  int failures = 0, steps = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int n = 0; n < args.seeds; ++n) {
    const uint32_t seed = args.seed + uint32_t(n);
    const fs::path dir = work / std::to_string(seed);
    fs::create_directories(dir);
    const Outcome o = runSeed(args, seed, dir);
    if (!o.failed) {
      steps += o.steps;
      std::printf("seed %u: held for %.1f game minutes, %d steps\n", seed, args.minutes, o.steps);
      fs::remove_all(dir);
      continue;
    }
    ++failures;
    std::printf("seed %u: FAILED: %s\n", seed, o.reason.c_str());
    const std::vector<std::string> lines = shortest(args, seed, dir, o.lines);
    const fs::path kept = fs::current_path() / ("monkey-" + std::to_string(seed) + ".txt");
    std::ofstream(kept) << [&] {
      std::string text;
      for (const std::string& l : lines) text += l + "\n";
      return text;
    }();
    std::printf(
        "seed %u: shortest script (%zu of %zu lines) in %s; replay with\n"
        "  carrom --headless --mute --seed %u --data-dir EMPTY_DIR --script %s\n",
        seed, lines.size(), o.lines.size(), kept.c_str(), seed, kept.c_str());
    for (const std::string& l : lines) std::printf("  | %s\n", l.c_str());
  }
  fs::remove_all(work);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("monkey: %d seeds, %.1f game minutes, %d steps, %d failed, %.0f s\n", args.seeds,
              args.seeds * args.minutes, steps, failures, wall);
  return failures ? 1 : 0;
}
