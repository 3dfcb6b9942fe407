#include "sim/simulator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "ai/expertPlanner.h"
#include "game/classicRules.h"
#include "platform/headless/headlessBackend.h"
#include "platform/scene.h"
#include "platform/settingsStore.h"
#include "scene/content/content.h"
#include "scene/sceneNames.h"
#include "startup/gameStartup.h"

namespace sim {

namespace {

// One frame per physics step: delayed calls and the rest detection see every step, as at 50 fps.
constexpr double kFrame = 0.02;
constexpr double kTossTimeout = 30.0;
// Off the board: past the outer frame, or sunk below the surface while still in play.
constexpr float kOffBoard = scene::sizes::kOuterHalfSize;
constexpr float kLowestInPlay = scene::sizes::kSurfaceY - 0.5f;
constexpr float kMaxPower = 1.4f;
constexpr int kCoinsPerColour = 9;

bool finite(const engine::Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string problemAt(const std::string& what, const engine::Vec3& p) {
  std::ostringstream out;
  out << what << " at (" << p.x << ", " << p.y << ", " << p.z << ")";
  return out.str();
}

// While a shot rolls a body may fly over the frame or out of a cup: the rules stop it below
// the table and put it back once all rests. At rest every body must be on the board. The name
// is only made for a problem: this runs for every body each frame.
template <class Name>
std::string offBoard(const Name& what, const engine::Vec3& p, bool rolling) {
  if (!finite(p)) return problemAt(what() + " is not a number", p);
  if (rolling) return "";
  if (std::abs(p.x) > kOffBoard || std::abs(p.z) > kOffBoard || p.y < kLowestInPlay)
    return problemAt(what() + " left the board", p);
  return "";
}

}  // namespace

// Sees a striker pocketed in the frame the shot comes to rest too: it ticks after the physics
// steps and before the controller, which settles the shot and clears the foul in that update.
class Simulator::FoulWatch : public engine::Behaviour<FoulWatch> {
 public:
  int executionOrder() const override { return -200; }
  void update() override { seen = seen || game->cueBallPotted; }
  const mainScript* game = nullptr;
  bool seen = false;
};

struct Simulator::World {
  engine::RecordingAudio audio;
  engine::HeadlessApp app;
  engine::SettingsStore settings = engine::SettingsStore::inMemory();
  engine::Scene scene{engine::Services{&audio, &app, &settings}};
};

Simulator::Simulator(const Options& options)
    : options_(options), world_(std::make_unique<World>()), rng_(options.seed) {
  world_->audio.setClock(&world_->scene.time());
  world_->app.random().setSeed(options.seed);
  // No textures or clips: the simulation needs the bodies, not the looks.
  startup::buildGame(world_->scene, content::GeneratedContent{});
  game_ = &engine::require<mainScript>(world_->scene, scene::paths::kStriker);
  game_->drawn = options.drawn;
  foulWatch_ = &game_->gameObject().addComponent<FoulWatch>();
  foulWatch_->game = game_;
  frame();  // scene start
}

Simulator::~Simulator() = default;

engine::Scene& Simulator::scene() { return world_->scene; }

void Simulator::frame() {
  // Planning takes no game time here, so a run repeats whatever the threads' speed.
  if (game_ && game_->aiExpert && game_->isInvoking("aiExpertThink")) game_->aiExpert->wait();
  world_->scene.runFrame(engine::InputFrame{kFrame, {}});
  world_->scene.endFrame();
}

bool Simulator::waitUntil(bool (Simulator::*condition)() const, double seconds) {
  for (double t = 0; t < seconds; t += kFrame) {
    if ((this->*condition)()) return true;
    frame();
  }
  return (this->*condition)();
}

bool Simulator::readyToShoot() const {
  return game_->bGameOver || (game_->tossDone && gameState(world_->scene).ballIsStanding);
}

bool Simulator::restingOrOver() const {
  return game_->bGameOver || gameState(world_->scene).ballIsStanding;
}

void Simulator::startMatch() {
  mainScript& g = *game_;
  g.gameMode = options_.mode;
  g.modeType = options_.mode == mainScript::CLASSIC ? mainScript::TWO_PLAYER : mainScript::SOLO;
  if (options_.mode == mainScript::CLASSIC && options_.computer >= 0) {
    g.modeType = mainScript::SINGLE_PLAYER;
    g.aiDifficulty = options_.computer;
  }
  g.curChallengeLevel = options_.level;
  g.officialRules = options_.officialRules;
  g.aiExpertWorkers = options_.expertWorkers;
  g.startGame();
  waitUntil(&Simulator::readyToShoot, kTossTimeout);
}

// Slides the striker to a random spot of the baseline and aims at a random piece, a little off.
void Simulator::placeAndAim(ShotReport& shot) {
  mainScript& g = *game_;
  engine::Random random(rng_++);
  shot.turn = int(gameState(world_->scene).currentTurn);
  shot.strikerX =
      random.range(-scene::sizes::kBaselineHalfLength, scene::sizes::kBaselineHalfLength);
  engine::Vec3 at = g.thisTransform->position();
  at.x = shot.strikerX;
  g.thisTransform->setPosition(at);
  g.limitBallInHand();
  at = g.thisTransform->position();

  std::vector<int> onBoard;
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
    if (g.ballsArray[size_t(i)]->activeSelf()) onBoard.push_back(i);
  float yaw = shot.turn == 0 ? 0.0f : 180.0f;
  if (!onBoard.empty()) {
    const int target = onBoard[size_t(random.range(0, int(onBoard.size())))];
    const engine::Vec3 to = g.ballsArray[size_t(target)]->transform().position() - at;
    yaw = glm::degrees(std::atan2(to.x, to.z));
  }
  shot.yaw = yaw + random.range(-4.0f, 4.0f);
  shot.power = random.range(0.2f, kMaxPower);
  g.cueParentObj->transform().setPosition(at);
  g.cueParentObj->transform().setEulerAngles({0.0f, shot.yaw, 0.0f});
}

bool Simulator::computerOnTurn() const {
  if (game_->modeType != mainScript::SINGLE_PLAYER) return false;
  return gameState(world_->scene).currentTurn == PLAYER_2 || options_.computerAsPlayer1 >= 0;
}

bool Simulator::computerHasStruck() const {
  return game_->bGameOver || !gameState(world_->scene).ballIsStanding;
}

bool Simulator::computerAboutToPlan() const {
  return game_->bGameOver ||
         (!game_->isInvoking("aiPlaceBall") && game_->isInvoking("aiStepCueBallTarget"));
}

// Player 2's turn starts by itself; player 1's, when the computer plays it, is started here the
// way the rules start player 2's.
void Simulator::letComputerStrike(ShotReport& shot) {
  mainScript& g = *game_;
  shot.turn = int(gameState(world_->scene).currentTurn);
  shot.computer = true;
  if (gameState(world_->scene).currentTurn == PLAYER_1) {
    // The game counts a turn's pieces from its start: player 1's turn starts when the turn
    // comes back to him, not with each of his shots.
    if (previousTurn_ != PLAYER_1 || g.strikeCount == 0) g.aiBallsPottedInThisTurn = 0;
    g.aiDifficulty = options_.computerAsPlayer1;
    g.aiStart();
  }
  const int level = g.aiLevel();
  if (options_.beforeComputerPlans &&
      waitUntil(&Simulator::computerAboutToPlan, options_.restTimeout) && !g.bGameOver)
    options_.beforeComputerPlans(g);
  if (!waitUntil(&Simulator::computerHasStruck, options_.restTimeout))
    shot.problem = "the computer did not strike";
  // Player 2's turn starts by itself once this shot rests: it must find player 2's level set.
  g.aiDifficulty = options_.computer;
  // A decision with nothing to play (the break, every line blocked) falls to the level-2 plan.
  if (level == mainScript::aiExpertLevel && g.aiExpert && !g.aiExpert->candidates().empty()) {
    shot.planned = true;
    shot.planSeconds = g.aiExpert->seconds();
    shot.planCpuSeconds = g.aiExpert->cpuSeconds();
    shot.candidates = int(g.aiExpert->candidates().size());
    shot.candidatesPlayed = int(g.aiExpert->played());
    shot.plannedSteps = g.aiExpert->steps();
  }
  shot.strikerX = g.cueBallPosOnHit.x;
  shot.yaw = g.cueRotValueX;
  shot.power = g.aiStrikePower(g.aiHitForce);
}

// From each of nine baseline spots clear of the pieces, every own coin into every pocket along
// clear paths: the straightest such pot, aimed at the striker's place at contact, a little off.
void Simulator::placeAndAimReference(ShotReport& shot) {
  mainScript& g = *game_;
  engine::Random random(rng_++);
  namespace sizes = scene::sizes;
  const engine::PhysicsWorld& physics = world_->scene.physics();
  const unsigned balls = scene::masks::kBallsLayerMask;
  const float contact = sizes::kStrikerRadius + sizes::kCoinRadius;
  shot.turn = int(gameState(world_->scene).currentTurn);
  const engine::Vec3 home = g.thisTransform->position();
  const int first = g.ballsAssignment[size_t(shot.turn)] == mainScript::BLACK ? 9 : 0;
  float bestCut = 180.0f, bestYaw = 0.0f, bestLength = 0.0f, bestX = home.x;
  engine::RaycastHit hit;
  for (int spot = 0; spot < 9; ++spot) {
    const engine::Vec3 s{-sizes::kBaselineHalfLength + 2.1f * float(spot), home.y, home.z};
    if (!physics.overlapSphere(s, contact + 0.05f, balls).empty()) continue;
    for (int c = first; c < first + 9; ++c) {
      if (!g.ballsArray[size_t(c)]->activeSelf()) continue;
      const engine::Vec3 p = g.ballsArray[size_t(c)]->transform().position();
      for (const engine::Vec3& h : g.holesTriggerPos) {
        const engine::Vec3 toHole = glm::normalize(h - p);
        const engine::Vec3 ghost = p - toHole * contact;
        const engine::Vec3 path = ghost - s;
        const float cut = engine::angleBetween(path, toHole);
        if (cut >= bestCut || cut > 60.0f || glm::length(path) < 0.1f) continue;
        if (physics.sphereCast(p + toHole, 0.48f, toHole, glm::distance(h, p), balls, hit))
          continue;
        if (physics.sphereCast(s, sizes::kStrikerRadius, glm::normalize(path),
                               glm::length(path) - 0.05f, balls, hit))
          continue;
        bestCut = cut;
        bestYaw = glm::degrees(std::atan2(path.x, path.z));
        bestLength = glm::length(path) + glm::distance(h, p);
        bestX = s.x;
      }
    }
  }
  if (bestCut >= 180.0f) {  // no pot: the random shot, gently
    placeAndAim(shot);
    shot.power = 0.5f;
    return;
  }
  engine::Vec3 at = home;
  at.x = bestX;
  g.thisTransform->setPosition(at);
  g.limitBallInHand();
  shot.strikerX = bestX;
  const float error = options_.referenceAimError;
  shot.yaw = bestYaw + random.range(-error, error);
  shot.power = std::clamp(bestLength / 30.0f, 0.3f, 1.4f);
  g.cueParentObj->transform().setPosition(g.thisTransform->position());
  g.cueParentObj->transform().setEulerAngles({0.0f, shot.yaw, 0.0f});
}

ShotReport Simulator::playShot() {
  mainScript& g = *game_;
  ShotReport shot;
  const classic::Board before{g.ballsPottedArray, classic::Queen(g.curQueenState)};
  bool queenWithACoin = false;  // in one frame, whose order the game alone saw
  foulWatch_->seen = false;
  std::vector<bool> wasOn(mainScript::TOTAL_BALLS_COUNT);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
    wasOn[size_t(i)] = g.ballsArray[size_t(i)]->activeSelf();
  if (computerOnTurn()) {
    letComputerStrike(shot);
  } else {
    if (g.modeType == mainScript::SINGLE_PLAYER) {
      placeAndAimReference(shot);
    } else {
      placeAndAim(shot);
    }
    g.predictContact();
    g.hitTheBall(shot.power);
  }

  for (; !restingOrOver(); shot.rollSeconds += kFrame, ++shot.physicsSteps) {
    if (shot.rollSeconds > options_.restTimeout) {
      shot.problem = "still rolling after " + std::to_string(int(options_.restTimeout)) +
                     " s: " + movingBodies();
      break;
    }
    frame();
    shot.foul = foulWatch_->seen;
    const size_t droppedBefore = shot.pocketed.size();
    for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
      if (wasOn[size_t(i)] && !g.ballsArray[size_t(i)]->activeSelf())
        shot.pocketed.push_back(i + 1);
      wasOn[size_t(i)] = g.ballsArray[size_t(i)]->activeSelf();
    }
    queenWithACoin = queenWithACoin || (shot.pocketed.size() - droppedBefore > 1 &&
                                        shot.pocketed.back() == classic::kQueenPiece);
    if (shot.problem.empty()) shot.problem = boardProblem(true);
  }
  // The rules may still be settling (notifications, the next player's controls).
  const bool ready = waitUntil(&Simulator::readyToShoot, kTossTimeout);
  if (shot.problem.empty() && !ready)
    shot.problem = "the next shot was not possible " + std::to_string(int(kTossTimeout)) +
                   " s after the last came to rest";
  if (shot.problem.empty()) shot.problem = boardProblem(false);
  if (shot.problem.empty()) shot.problem = officialProblem();
  if (shot.problem.empty() && !g.bGameOver && !g.playsOfficialRules())
    shot.problem = countProblem();
  if (shot.problem.empty() && g.gameMode == mainScript::CLASSIC && !g.playsOfficialRules())
    shot.problem = classicProblem(before, shot, queenWithACoin);
  previousTurn_ = shot.turn;
  return shot;
}

// The rules' own verdict on the shot, from the board before it and the pieces it dropped,
// against what the game did: its counts, the queen, the turn or the winner.
std::string Simulator::classicProblem(classic::Board referee, const ShotReport& shot,
                                      bool queenWithACoin) const {
  const mainScript& g = *game_;
  bool keptTurn = false;
  for (int piece : shot.pocketed)
    keptTurn =
        referee.pocket(piece, int(g.ballsAssignment[size_t(shot.turn)])).keepsTurn || keptTurn;
  const classic::Settled settled = referee.settle(shot.turn, keptTurn, shot.foul);
  // A queen and a coin dropped in one frame: either may have come first.
  const bool queenEither = queenWithACoin && referee.queen != classic::Queen::OnBoard &&
                           g.curQueenState != mainScript::ON_BOARD;
  std::ostringstream out;
  if (referee.pocketed != g.ballsPottedArray)
    out << "the rules count " << referee.pocketed[0] << " white and " << referee.pocketed[1]
        << " black, the game " << g.ballsPottedArray[0] << " and " << g.ballsPottedArray[1] << "; ";
  if (!queenEither && int(referee.queen) != int(g.curQueenState))
    out << "the rules leave the queen in state " << int(referee.queen) << ", the game in "
        << int(g.curQueenState) << "; ";
  if (settled.winner >= 0) {
    if (!g.scheduleGameCompleteAfterNotif && !g.bGameOver) out << "the match did not end; ";
    if (g.gameWinner != settled.winner)
      out << "the rules give the match to player " << settled.winner + 1 << "; ";
  } else if (const int next = settled.keepsTurn ? shot.turn : 1 - shot.turn;
             int(gameState(world_->scene).currentTurn) != next) {
    out << "the rules give the next shot to player " << next + 1 << "; ";
  }
  return out.str();
}

std::string Simulator::movingBodies() const {
  const mainScript& g = *game_;
  std::string out;
  const auto note = [&](const std::string& what, const engine::Rigidbody& body) {
    const float speed = glm::length(body.velocity());
    if (speed >= mainScript::BALL_STANDING_VEL)
      out += problemAt(what + " at speed " + std::to_string(speed), body.transform().position()) +
             "; ";
  };
  note("the striker", *g.thisRigidbody);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
    if (g.ballsArray[size_t(i)]->activeSelf())
      note("piece " + std::to_string(i + 1), *g.ballsRigidbodyArray[size_t(i)]);
  return out;
}

std::string Simulator::boardProblem(bool rolling) const {
  const mainScript& g = *game_;
  if (!g.cueBallPotted && !g.bGameOver) {
    const engine::Rigidbody& striker = *g.thisRigidbody;
    const auto name = [] { return std::string("the striker"); };
    if (std::string p = offBoard(name, striker.transform().position(), rolling); !p.empty())
      return p;
  }
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
    if (!g.ballsArray[size_t(i)]->activeSelf()) continue;
    const engine::Rigidbody& body = *g.ballsRigidbodyArray[size_t(i)];
    const auto name = [i] { return "piece " + std::to_string(i + 1); };
    if (std::string p = offBoard(name, body.transform().position(), rolling); !p.empty()) return p;
  }
  return "";
}

std::string Simulator::officialProblem() const {
  const mainScript& g = *game_;
  if (!g.playsOfficialRules() || g.bGameOver) return "";
  std::ostringstream out;
  for (int p = 0; p < 2; ++p) {
    const int first = g.ballsAssignment[size_t(p)] == mainScript::WHITE ? 0 : 9;
    int onBoard = 0;
    for (int i = first; i < first + 9; ++i) onBoard += g.ballsArray[size_t(i)]->activeSelf();
    if (onBoard != g.officialBoard.left(p))
      out << "player " << p + 1 << " has " << onBoard << " pieces on the board, the rules count "
          << g.officialBoard.left(p) << "; ";
  }
  std::array<int, 2> sum{0, 0};
  for (const auto& board : g.officialMatch.boards())
    for (int p = 0; p < 2; ++p) sum[size_t(p)] += board[size_t(p)];
  for (int p = 0; p < 2; ++p)
    if (sum[size_t(p)] != g.officialMatch.total(p))
      out << "player " << p + 1 << "'s boards add up to " << sum[size_t(p)] << ", the total is "
          << g.officialMatch.total(p) << "; ";
  return out.str();
}

std::string Simulator::countProblem() const {
  const mainScript& g = *game_;
  int pocketed[2] = {0, 0};
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT - 1; ++i)
    if (!g.ballsArray[size_t(i)]->activeSelf()) ++pocketed[i < kCoinsPerColour ? 0 : 1];
  const bool queenOff = !g.ballsArray[mainScript::TOTAL_BALLS_COUNT - 1]->activeSelf();
  std::ostringstream out;
  if (g.gameMode == mainScript::CLASSIC) {
    for (int colour = 0; colour < 2; ++colour)
      if (pocketed[colour] != g.ballsPottedArray[size_t(colour)])
        out << (colour == 0 ? "white" : "black") << " coins off the board " << pocketed[colour]
            << ", counted " << g.ballsPottedArray[size_t(colour)] << "; ";
    if (queenOff != (g.curQueenState != mainScript::ON_BOARD))
      out << "the queen is " << (queenOff ? "off" : "on") << " the board in state "
          << int(g.curQueenState);
  } else if (g.gameMode == mainScript::PRACTICE || g.gameMode == mainScript::TIME_TRIAL) {
    const int off = pocketed[0] + pocketed[1] + (queenOff ? 1 : 0);
    if (off != g.ballsPottedCount)
      out << off << " pieces off the board, counted " << g.ballsPottedCount;
  }
  return out.str();
}

bool Simulator::matchFinished() const {
  const mainScript& g = *game_;
  if (g.bGameOver || g.scheduleGameCompleteAfterNotif) return true;
  return g.gameMode == mainScript::PRACTICE && g.practiceCurRackNum > 0;
}

std::string Simulator::matchResult() const {
  const mainScript& g = *game_;
  std::ostringstream out;
  switch (g.gameMode) {
    case mainScript::CLASSIC:
      if (g.officialRules) {
        out << "player " << g.gameWinner + 1 << " won " << g.officialMatch.total(0) << " : "
            << g.officialMatch.total(1) << " in " << g.officialMatch.boards().size() << " boards";
        break;
      }
      out << "player " << g.gameWinner + 1 << " won, white " << g.ballsPottedArray[0] << " black "
          << g.ballsPottedArray[1];
      break;
    case mainScript::CHALLENGES:
      out << "level " << options_.level + 1 << (g.bChallengeWon ? " completed" : " failed");
      break;
    case mainScript::TIME_TRIAL:
      out << "score " << g.scoreValue << ", " << g.ttCurrentRackNum << " racks cleared, x"
          << g.ttScoreMultiplier;
      break;
    case mainScript::PRACTICE:
      out << "rack cleared";
      break;
  }
  return out.str();
}

}  // namespace sim
