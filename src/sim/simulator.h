#pragma once
// Plays the game headless at full speed: seeded shots through the strike, whole matches and
// solo racks, with checks that every shot comes to rest and nothing leaves the board.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/classicRules.h"
#include "game/mainScript.h"

namespace sim {

struct Options {
  mainScript::GAME_MODE mode = mainScript::PRACTICE;
  int level = 0;  // challenge level index
  std::uint32_t seed = 1;
  double restTimeout = 60.0;  // game seconds a shot may roll
  // Classic against the computer: player 2's level, and player 1's when the computer plays
  // both sides; -1 for the shooter below. No computer at all: two random shooters.
  int computer = -1, computerAsPlayer1 = -1;
  int expertWorkers = -1;      // threads the EXPERT level plans on; -1: the game's own choice
  bool officialRules = false;  // classic matches by the tournament rules
  // Player 1 against the computer, when player 1 is no computer: the reference shooter, which
  // plays the straightest pot it finds from nine baseline spots, off by up to this much.
  float referenceAimError = 1.0f;
  // The camera rig and the cue's stick move as in a window (only the picture and a pointer
  // read them).
  bool drawn = false;
  // Called with the striker placed, just before the computer plans each shot.
  std::function<void(mainScript&)> beforeComputerPlans;
};

// What one shot did.
struct ShotReport {
  int turn = 0;           // 0 player 1, 1 player 2
  bool computer = false;  // the computer played it
  float strikerX = 0, yaw = 0, power = 0;
  std::vector<int> pocketed;  // piece numbers, in the order they dropped
  bool foul = false;
  double rollSeconds = 0;  // game time from the strike to rest
  int physicsSteps = 0;
  // An EXPERT decision: time from its start to its choice, thread time over every thread
  // that played, candidates played, steps they took.
  bool planned = false;
  double planSeconds = 0, planCpuSeconds = 0;
  int candidates = 0, candidatesPlayed = 0;  // listed, and played to the end
  long long plannedSteps = 0;
  std::string problem;  // empty when the shot was sound
};

class Simulator {
 public:
  explicit Simulator(const Options& options);
  ~Simulator();
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Racks a new match of the chosen mode and plays until the first shot may be taken.
  void startMatch();
  // One random shot by the player on turn; returns once everything rests again.
  ShotReport playShot();
  // The match (classic, challenge, time trial) has ended, or the practice rack is cleared.
  bool matchFinished() const;
  std::string matchResult() const;

  mainScript& game() { return *game_; }
  engine::Scene& scene();
  // A body in play that lies off the board or holds a NaN; empty if all is sound. While
  // rolling only a NaN counts: a body off the board then is the rules' to bring back.
  std::string boardProblem(bool rolling) const;
  // Under the tournament rules, at rest: the rule set's counts against the pieces on the board
  // and the match's totals against its boards; empty if they agree.
  std::string officialProblem() const;
  // At rest between shots: a count of the rules that disagrees with the pieces on the board
  // (each coin is on the board or counted as pocketed, the queen's state matches her place).
  std::string countProblem() const;
  // A classic shot the game settled otherwise than the rules would have.
  std::string classicProblem(classic::Board before, const ShotReport& shot,
                             bool queenWithACoin) const;

 private:
  struct World;
  class FoulWatch;
  void frame();
  bool waitUntil(bool (Simulator::*condition)() const, double seconds);
  bool readyToShoot() const;
  bool restingOrOver() const;
  void placeAndAim(ShotReport& shot);
  void placeAndAimReference(ShotReport& shot);
  bool computerOnTurn() const;
  bool computerHasStruck() const;
  bool computerAboutToPlan() const;
  void letComputerStrike(ShotReport& shot);
  void strikeAndRoll(ShotReport& shot, bool strike);
  std::string movingBodies() const;

  Options options_;
  std::unique_ptr<World> world_;
  mainScript* game_ = nullptr;
  FoulWatch* foulWatch_ = nullptr;
  std::uint32_t rng_;
  int frameSteps_ = 0;
  int previousTurn_ = -1;  // who took the last shot
};

}  // namespace sim
