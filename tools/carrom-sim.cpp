// Plays the game headless at full speed and prints what happened:
//   carrom-sim [--shots N | --matches N] [--mode classic|challenge|timetrial|practice]
//              [--level L] [--seed N] [--quiet]
// Exit 0 when every shot came to rest on the board, 1 when one did not, 2 on a bad argument.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "sim/simulator.h"

namespace {

struct Args {
  sim::Options options;
  int shots = 0, matches = 0;
  bool quiet = false;
};

const std::map<std::string, mainScript::GAME_MODE> kModes{{"classic", mainScript::CLASSIC},
                                                          {"challenge", mainScript::CHALLENGES},
                                                          {"timetrial", mainScript::TIME_TRIAL},
                                                          {"practice", mainScript::PRACTICE}};

int usage(const char* why) {
  std::fprintf(stderr,
               "carrom-sim: %s\nusage: carrom-sim [--shots N | --matches N] "
               "[--mode classic|challenge|timetrial|practice] [--level 1..30] [--seed N] "
               "[--quiet]\n",
               why);
  return 2;
}

bool number(const char* text, long min, long max, long& out) {
  char* end = nullptr;
  out = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && out >= min && out <= max;
}

// Returns 0 when the arguments are good, else the exit code.
int parse(int argc, char** argv, Args& args) {
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--quiet") {
      args.quiet = true;
      continue;
    }
    if (i + 1 >= argc) return usage(("missing value after " + flag).c_str());
    const char* value = argv[++i];
    long n = 0;
    if (flag == "--shots" && number(value, 1, 10'000'000, n)) {
      args.shots = int(n);
    } else if (flag == "--matches" && number(value, 1, 100'000, n)) {
      args.matches = int(n);
    } else if (flag == "--level" && number(value, 1, mainScript::TOTAL_CHALLENGE_LEVELS, n)) {
      args.options.level = int(n) - 1;
    } else if (flag == "--seed" && number(value, 0, 0xffffffffL, n)) {
      args.options.seed = std::uint32_t(n);
    } else if (flag == "--mode" && kModes.count(value)) {
      args.options.mode = kModes.at(value);
    } else {
      return usage(("bad or unknown argument: " + flag + " " + value).c_str());
    }
  }
  if (args.shots && args.matches) return usage("give --shots or --matches, not both");
  if (!args.shots && !args.matches) args.shots = 100;
  return 0;
}

struct Totals {
  int shots = 0, pocketed = 0, fouls = 0, problems = 0, matches = 0;
  double rollSeconds = 0;
};

void print(const sim::ShotReport& shot, int number) {
  std::printf("shot %d: player %d x %.2f yaw %.1f power %.2f, rolled %.2f s", number, shot.turn + 1,
              shot.strikerX, shot.yaw, shot.power, shot.rollSeconds);
  if (!shot.pocketed.empty()) {
    std::printf(", pocketed");
    for (int piece : shot.pocketed) std::printf(" %d", piece);
  }
  if (shot.foul) std::printf(", striker pocketed");
  if (!shot.problem.empty()) std::printf(", PROBLEM: %s", shot.problem.c_str());
  std::printf("\n");
}

void count(const sim::ShotReport& shot, Totals& totals) {
  ++totals.shots;
  totals.pocketed += int(shot.pocketed.size());
  totals.fouls += shot.foul ? 1 : 0;
  totals.problems += shot.problem.empty() ? 0 : 1;
  totals.rollSeconds += shot.rollSeconds;
}

// Whole matches, or a number of shots over as many matches as they need.
void run(const Args& args, sim::Simulator& simulator, Totals& totals) {
  constexpr int kShotsPerMatchLimit = 2000;  // practice with random shots can take long
  int started = 0;
  const auto moreShots = [&] { return args.shots && totals.shots < args.shots; };
  while (args.shots ? moreShots() : started < args.matches) {
    simulator.startMatch();
    ++started;
    int inMatch = 0;
    while (!simulator.matchFinished() && inMatch < kShotsPerMatchLimit &&
           (!args.shots || moreShots())) {
      const sim::ShotReport shot = simulator.playShot();
      count(shot, totals);
      ++inMatch;
      if (!args.quiet || !shot.problem.empty()) print(shot, totals.shots);
    }
    if (simulator.matchFinished()) {
      ++totals.matches;
      std::printf("match %d: %s after %d shots\n", started, simulator.matchResult().c_str(),
                  inMatch);
    } else if (inMatch >= kShotsPerMatchLimit) {
      std::printf("match %d: unfinished after %d shots\n", started, inMatch);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (int code = parse(argc, argv, args)) return code;
  sim::Simulator simulator(args.options);
  Totals totals;
  const auto start = std::chrono::steady_clock::now();
  run(args, simulator, totals);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%d shots, %d matches finished, %d pieces pocketed, %d striker fouls, %d problems\n"
      "%.1f game seconds rolled in %.2f s: %.1f shots per second, %.0f physics steps per second\n",
      totals.shots, totals.matches, totals.pocketed, totals.fouls, totals.problems,
      totals.rollSeconds, wall, totals.shots / wall, totals.rollSeconds / 0.02 / wall);
  return totals.problems ? 1 : 0;
}
