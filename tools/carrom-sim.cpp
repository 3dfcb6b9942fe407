// Plays the game headless at full speed and prints what happened:
//   carrom-sim [--shots N | --matches N] [--mode classic|challenge|timetrial|practice]
//              [--level L] [--seed N] [--quiet] [--computer 0..3 [--against 0..3]]
//              [--rules classic|official] [--expert-workers 0..4]
// --computer: a classic match against the computer at that level (3: EXPERT, which also
// prints its planning time per decision, candidates and simulated steps per second; it plans on
// --expert-workers threads, 0: in slices on the game's thread), player 1 the
// reference shooter, or with --against the computer at that level too; per side it prints coins
// pocketed and fouls per turn, the win rate and the turns per match.
//   carrom-sim --soak N [--seed S]
// The soak plays N matches, each in a fresh game with its own seed, through the modes in turn
// (classic between two random shooters and against the computer at each level, tournament-rule
// matches, the challenges through their levels, time trial, practice) to their end, checking
// after every shot that each piece is on the board or counted as pocketed (under the tournament
// rules: as the rule set counts it, and the boards add up to the totals), that a classic shot's
// counts, queen, next player or winner are what the rules settle from what it pocketed, nothing is
// a NaN, every shot comes to rest, the next one becomes possible and every match ends; each
// violation is printed with the command that replays its match, and a progress line each minute.
// Exit 0 when every shot came to rest on the board, 1 when one did not, 2 on a bad argument.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "ai/expertPlanner.h"
#include "sim/simulator.h"

namespace {

struct Args {
  sim::Options options;
  int shots = 0, matches = 0, soak = 0;
  bool quiet = false;
};

constexpr int kShotsPerMatchLimit = 2000;  // practice with random shots can take long

const std::map<std::string, mainScript::GAME_MODE> kModes{{"classic", mainScript::CLASSIC},
                                                          {"challenge", mainScript::CHALLENGES},
                                                          {"timetrial", mainScript::TIME_TRIAL},
                                                          {"practice", mainScript::PRACTICE}};

int usage(const char* why) {
  std::fprintf(stderr,
               "carrom-sim: %s\nusage: carrom-sim [--shots N | --matches N] "
               "[--mode classic|challenge|timetrial|practice] [--level 1..30] [--seed N] "
               "[--quiet] [--computer 0..3 [--against 0..3]] [--rules classic|official] "
               "[--expert-workers 0..4]\n"
               "       carrom-sim --soak N [--seed S]\n",
               why);
  return 2;
}

// 64 bits wherever it builds: a seed's range does not fit a 32-bit long.
bool number(const char* text, long long min, long long max, long long& out) {
  char* end = nullptr;
  out = std::strtoll(text, &end, 10);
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
    long long n = 0;
    if (flag == "--soak" && number(value, 1, 10'000'000, n)) {
      args.soak = int(n);
    } else if (flag == "--shots" && number(value, 1, 10'000'000, n)) {
      args.shots = int(n);
    } else if (flag == "--matches" && number(value, 1, 100'000, n)) {
      args.matches = int(n);
    } else if (flag == "--level" && number(value, 1, mainScript::TOTAL_CHALLENGE_LEVELS, n)) {
      args.options.level = int(n) - 1;
    } else if (flag == "--seed" && number(value, 0, 0xffffffffLL, n)) {
      args.options.seed = std::uint32_t(n);
    } else if (flag == "--computer" && number(value, 0, mainScript::aiExpertLevel, n)) {
      args.options.computer = int(n);
      args.options.mode = mainScript::CLASSIC;
    } else if (flag == "--rules" &&
               (std::string(value) == "classic" || std::string(value) == "official")) {
      args.options.officialRules = std::string(value) == "official";
    } else if (flag == "--against" && number(value, 0, mainScript::aiExpertLevel, n)) {
      args.options.computerAsPlayer1 = int(n);
    } else if (flag == "--expert-workers" && number(value, 0, 4, n)) {
      args.options.expertWorkers = int(n);
    } else if (flag == "--mode" && kModes.count(value)) {
      args.options.mode = kModes.at(value);
    } else {
      return usage(("bad or unknown argument: " + flag + " " + value).c_str());
    }
  }
  if (!!args.shots + !!args.matches + !!args.soak > 1)
    return usage("give one of --shots, --matches and --soak");
  if (args.options.computerAsPlayer1 >= 0 && args.options.computer < 0)
    return usage("--against needs --computer");
  if (args.options.computer >= 0 && args.options.mode != mainScript::CLASSIC)
    return usage("the computer plays classic matches only");
  if (!args.shots && !args.matches && !args.soak) args.shots = 100;
  return 0;
}

// Per player, over whole turns: a turn is the shots one player takes in a row.
struct Side {
  int turns = 0, ownCoins = 0, fouls = 0, wins = 0;
};

struct Totals {
  int shots = 0, pocketed = 0, fouls = 0, problems = 0, matches = 0;
  double rollSeconds = 0;
  std::vector<double> planSeconds;  // per EXPERT decision
  double planCpuSeconds = 0;
  long long candidates = 0, candidatesPlayed = 0, plannedSteps = 0;
  std::array<Side, 2> sides;
  int lastTurn = -1;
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

// Player 1 pots white (numbers 1-9), player 2 black (10-18).
void countSide(const sim::ShotReport& shot, Totals& totals) {
  Side& side = totals.sides[size_t(shot.turn)];
  if (shot.turn != totals.lastTurn) ++side.turns;
  totals.lastTurn = shot.turn;
  for (int piece : shot.pocketed)
    if ((piece - 1) / 9 == shot.turn) ++side.ownCoins;
  side.fouls += shot.foul ? 1 : 0;
}

void count(const sim::ShotReport& shot, Totals& totals) {
  countSide(shot, totals);
  ++totals.shots;
  totals.pocketed += int(shot.pocketed.size());
  totals.fouls += shot.foul ? 1 : 0;
  totals.problems += shot.problem.empty() ? 0 : 1;
  totals.rollSeconds += shot.rollSeconds;
  if (shot.planned) {
    totals.planSeconds.push_back(shot.planSeconds);
    totals.planCpuSeconds += shot.planCpuSeconds;
    totals.candidates += shot.candidates;
    totals.candidatesPlayed += shot.candidatesPlayed;
    totals.plannedSteps += shot.plannedSteps;
  }
}

// The EXPERT level's decisions: time from start to choice, candidates, simulated steps, and
// the steps one thread simulates per second of its time.
void printPlanning(const Totals& totals, int workers) {
  if (totals.planSeconds.empty()) return;
  std::vector<double> t = totals.planSeconds;
  std::sort(t.begin(), t.end());
  const double n = double(t.size());
  std::printf(
      "expert decisions: %zu on %d worker threads, planning %.2f ms median, %.2f ms worst, "
      "%.1f ms thread time, %.1f candidates (%.1f played to the end) and %.0f simulated steps "
      "per decision, %.0f "
      "simulated steps per thread second\n",
      t.size(), workers, 1e3 * t[t.size() / 2], 1e3 * t.back(), 1e3 * totals.planCpuSeconds / n,
      double(totals.candidates) / n, double(totals.candidatesPlayed) / n,
      double(totals.plannedSteps) / n,
      double(totals.plannedSteps) / std::max(totals.planCpuSeconds, 1e-9));
}

// Whole matches, or a number of shots over as many matches as they need.
void run(const Args& args, sim::Simulator& simulator, Totals& totals) {
  int started = 0;
  const auto moreShots = [&] { return args.shots && totals.shots < args.shots; };
  while (args.shots ? moreShots() : started < args.matches) {
    simulator.startMatch();
    totals.lastTurn = -1;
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
      totals.sides[size_t(simulator.game().gameWinner)].wins += 1;
      std::printf("match %d: %s after %d shots\n", started, simulator.matchResult().c_str(),
                  inMatch);
    } else if (inMatch >= kShotsPerMatchLimit) {
      std::printf("match %d: unfinished after %d shots\n", started, inMatch);
    }
  }
}

void printSides(const sim::Options& options, const Totals& totals) {
  const auto name = [&](int player) {
    const int level = player == 1 ? options.computer : options.computerAsPlayer1;
    return level >= 0 ? "computer level " + std::to_string(level) : std::string("reference");
  };
  for (int p = 0; p < 2; ++p) {
    const Side& s = totals.sides[size_t(p)];
    const double turns = std::max(s.turns, 1);
    std::printf(
        "player %d (%s): %.3f own coins per turn, %.3f fouls per turn, won %d of %d "
        "(%.1f%%), %.1f turns per match\n",
        p + 1, name(p).c_str(), s.ownCoins / turns, s.fouls / turns, s.wins, totals.matches,
        100.0 * s.wins / std::max(totals.matches, 1),
        double(s.turns) / std::max(totals.matches, 1));
  }
}

std::string modeName(mainScript::GAME_MODE mode) {
  for (const auto& [name, m] : kModes)
    if (m == mode) return name;
  return "?";
}

// What the soak plays in turn: classic between two random shooters and against the computer
// at each level, tournament-rule matches of the computer against itself and against the
// reference shooter, then the solo modes.
struct SoakKind {
  mainScript::GAME_MODE mode;
  int computer = -1, computerAsPlayer1 = -1;
  bool officialRules = false;
};
constexpr SoakKind kSoakKinds[] = {
    {mainScript::CLASSIC},    {mainScript::CLASSIC, 0},          {mainScript::CLASSIC, 1},
    {mainScript::CLASSIC, 2}, {mainScript::CLASSIC, 2, 1, true}, {mainScript::CLASSIC, 0, -1, true},
    {mainScript::CHALLENGES}, {mainScript::TIME_TRIAL},          {mainScript::PRACTICE}};
constexpr double kSoakProgressSeconds = 60.0;

// The carrom-sim arguments that play this one match again.
std::string replayArguments(const sim::Options& options) {
  std::string out = "--matches 1 --mode " + modeName(options.mode);
  if (options.computer >= 0) out += " --computer " + std::to_string(options.computer);
  if (options.computerAsPlayer1 >= 0)
    out += " --against " + std::to_string(options.computerAsPlayer1);
  if (options.officialRules) out += " --rules official";
  return out + " --level " + std::to_string(options.level + 1) + " --seed " +
         std::to_string(options.seed);
}

void printSoakLine(const char* what, const Totals& totals, int violations, double seconds) {
  std::printf("%s: %d matches, %d shots, %d violations in %.1f s: %.2f matches per second\n", what,
              totals.matches, totals.shots, violations, seconds,
              totals.matches / std::max(seconds, 1e-9));
  std::fflush(stdout);
}

// One match per seed, each in a fresh game, so a violation replays on its own. A progress line
// each minute, so a run stopped early still gives its figures.
int soak(const Args& args) {
  Totals totals;
  const auto start = std::chrono::steady_clock::now();
  const auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  double lastProgress = 0;
  int violations = 0;  // matches with one: a violation ends its match
  for (int i = 0; i < args.soak; ++i) {
    constexpr int kinds = int(std::size(kSoakKinds));
    const SoakKind& kind = kSoakKinds[i % kinds];
    sim::Options options = args.options;
    options.mode = kind.mode;
    options.computer = kind.computer;
    options.computerAsPlayer1 = kind.computerAsPlayer1;
    options.officialRules = kind.officialRules;
    options.level = i / kinds % mainScript::TOTAL_CHALLENGE_LEVELS;
    options.seed = args.options.seed + std::uint32_t(i);
    sim::Simulator simulator(options);
    simulator.startMatch();
    std::string violation;
    int shots = 0;
    for (; !simulator.matchFinished() && violation.empty(); ++shots) {
      if (shots >= kShotsPerMatchLimit) {
        violation = "the match did not end in " + std::to_string(shots) + " shots";
        break;
      }
      const sim::ShotReport shot = simulator.playShot();
      count(shot, totals);
      if (!shot.problem.empty())
        violation = "shot " + std::to_string(shots + 1) + ": " + shot.problem;
    }
    ++totals.matches;
    if (!violation.empty()) {
      ++violations;
      std::printf("VIOLATION in match %d (seed %u): %s\n  replay: carrom-sim %s\n", i + 1,
                  options.seed, violation.c_str(), replayArguments(options).c_str());
    }
    if (seconds() - lastProgress >= kSoakProgressSeconds) {
      lastProgress = seconds();
      printSoakLine("progress", totals, violations, lastProgress);
    }
  }
  printSoakLine("soak", totals, violations, seconds());
  return violations ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Args args;
  if (int code = parse(argc, argv, args)) return code;
  if (args.soak) return soak(args);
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
  if (args.options.computer >= 0) printSides(args.options, totals);
  if (const auto& expert = simulator.game().aiExpert) printPlanning(totals, expert->workers());
  return totals.problems ? 1 : 0;
}
