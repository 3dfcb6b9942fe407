// The headless simulator: seeded random shots all come to rest on the board, and the same seed
// plays the same game.
#include <gtest/gtest.h>

#include <vector>

#include "sim/simulator.h"

namespace {

std::vector<engine::Vec3> positions(sim::Simulator& simulator) {
  std::vector<engine::Vec3> out;
  for (engine::GameObject* piece : simulator.game().ballsArray)
    out.push_back(piece->transform().position());
  out.push_back(simulator.game().thisTransform->position());
  return out;
}

TEST(Simulator, SeededShotsInEveryModeComeToRestOnTheBoard) {
  for (auto mode : {mainScript::CLASSIC, mainScript::CHALLENGES, mainScript::TIME_TRIAL,
                    mainScript::PRACTICE}) {
    SCOPED_TRACE(int(mode));
    sim::Options options;
    options.mode = mode;
    options.level = 3;
    options.seed = 11;
    sim::Simulator simulator(options);
    simulator.startMatch();
    int rolled = 0;
    for (int shot = 0; shot < 25 && !simulator.matchFinished(); ++shot) {
      const sim::ShotReport report = simulator.playShot();
      EXPECT_EQ(report.problem, "") << "shot " << shot;
      rolled += report.physicsSteps > 0 ? 1 : 0;
    }
    EXPECT_GT(rolled, 0);
  }
}

// The computer plays its side (or both) through its own turn; every shot rests on the board.
// Its count of pieces pocketed in the turn carries over a turn's shots on either side.
TEST(Simulator, TheComputerPlaysItsTurnsAgainstTheReferenceShooterAndItself) {
  for (int asPlayer1 : {-1, 0}) {
    SCOPED_TRACE(asPlayer1);
    sim::Options options;
    options.mode = mainScript::CLASSIC;
    options.computer = 2;
    options.computerAsPlayer1 = asPlayer1;
    options.seed = 4;
    int countAtPlan = -1;
    options.beforeComputerPlans = [&](mainScript& game) {
      countAtPlan = game.aiBallsPottedInThisTurn;
    };
    sim::Simulator simulator(options);
    simulator.startMatch();
    int computerShots = 0, turnsGoingOn = 0;
    sim::ShotReport last;
    for (int shot = 0; shot < 30 && !simulator.matchFinished(); ++shot) {
      countAtPlan = -1;
      const sim::ShotReport report = simulator.playShot();
      EXPECT_EQ(report.problem, "") << "shot " << shot;
      computerShots += report.computer ? 1 : 0;
      EXPECT_EQ(report.computer, asPlayer1 >= 0 || report.turn == 1);
      if (shot >= 2 && report.computer && report.turn == last.turn && !last.pocketed.empty()) {
        EXPECT_GT(countAtPlan, 0) << "shot " << shot << " by player " << report.turn + 1;
        turnsGoingOn += report.turn == 0 ? 1 : 0;
      }
      last = report;
    }
    EXPECT_GT(computerShots, 0);
    if (asPlayer1 >= 0) EXPECT_GT(turnsGoingOn, 0) << "player 1 never went on after a pot";
  }
}

// Each side plans at its own level, also on the first shot of a turn: player 2's turn starts
// by itself while player 1's last shot rolls.
TEST(Simulator, EachSideOfTheComputerPlansAtItsOwnLevel) {
  sim::Options options;
  options.mode = mainScript::CLASSIC;
  options.computer = mainScript::aiExpertLevel;
  options.computerAsPlayer1 = 2;
  options.seed = 4;
  sim::Simulator simulator(options);
  simulator.startMatch();
  int turnsTaken = 0;
  sim::ShotReport last;
  for (int shot = 0; shot < 16 && !simulator.matchFinished(); ++shot) {
    const sim::ShotReport report = simulator.playShot();
    if (report.turn == 0) EXPECT_FALSE(report.planned) << "shot " << shot;
    if (shot > 0 && report.turn == 1 && last.turn == 0) {
      EXPECT_TRUE(report.planned) << "shot " << shot;
      ++turnsTaken;
    }
    last = report;
  }
  EXPECT_GT(turnsTaken, 0);
}

struct Played {
  std::vector<std::vector<int>> pocketed;
  std::vector<int> steps;
  std::vector<engine::Vec3> end;
};

// One game after the other, each in a world of its own.
Played playSeeded(std::uint32_t seed, bool drawn = false, int shots = 4) {
  sim::Options options;
  options.mode = mainScript::CLASSIC;
  options.seed = seed;
  options.drawn = drawn;
  sim::Simulator simulator(options);
  simulator.startMatch();
  Played played;
  for (int shot = 0; shot < shots; ++shot) {
    const sim::ShotReport report = simulator.playShot();
    played.pocketed.push_back(report.pocketed);
    played.steps.push_back(report.physicsSteps);
  }
  played.end = positions(simulator);
  return played;
}

TEST(Simulator, TheSameSeedPlaysTheSameShots) {
  const Played a = playSeeded(5), b = playSeeded(5), other = playSeeded(6);
  EXPECT_EQ(a.pocketed, b.pocketed);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.end, b.end);
  EXPECT_NE(a.end, other.end);
}

// What only the picture needs is left out of the simulator's frames: a run that does it all as
// in a window plays the very same shots to the very same places.
TEST(Simulator, ShotsEndTheSameWhetherTheLooksAreKeptUpOrNot) {
  const Played drawn = playSeeded(7, true, 12), undrawn = playSeeded(7, false, 12);
  EXPECT_EQ(drawn.pocketed, undrawn.pocketed);
  EXPECT_EQ(drawn.steps, undrawn.steps);
  EXPECT_EQ(drawn.end, undrawn.end);
}

}  // namespace
