#include "ai/expertPlanner.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "scene/sceneNames.h"

namespace ai {

namespace {

using G = mainScript;
using engine::Vec3;
namespace sizes = scene::sizes;

constexpr int kCoinsPerColour = 9;
constexpr int kQueen = sizes::kQueenIndex;
constexpr int kSpots = 9;  // baseline spots tried, end to end
constexpr float kContact = sizes::kStrikerRadius + sizes::kCoinRadius;
constexpr float kSpotMargin = 0.05f;
constexpr float kCoinCastRadius = G::sCastRadiusSm;
constexpr float kLongestCut = 65.0f, kLongestReboundCut = 55.0f;
// The rail line the striker's centre meets, and how far from the corners a bounce may be.
constexpr float kBounceLine = sizes::kBoardHalfSize - sizes::kStrikerRadius;
constexpr float kBounceCornerRoom = 2.0f;
// The same force rules the other levels use for a cut and a rebound.
constexpr float kCutForceDivisor = 50.0f, kReboundForceDivisor = 30.0f;
constexpr int kStraightKept = 6, kReboundsKept = 3;
constexpr std::array<float, 2> kForceFactors{1.0f, 1.4f};
constexpr std::array<float, 2> kReboundForceFactors{0.55f, 0.85f};

// Scores.
constexpr float kOwnCoin = 10.0f, kOpponentCoin = -7.0f, kFoul = -20.0f, kReturnedCoin = -10.0f;
constexpr float kQueenCovered = 14.0f, kQueenWaiting = 4.0f;
constexpr float kWin = 1000.0f, kLoss = -1000.0f;
constexpr float kKeptTurn = 4.0f;
constexpr float kOwnChance = 2.0f, kOpponentChance = -3.0f;
constexpr int kChancesCounted = 3;
constexpr float kGoodChanceCut = 45.0f;
// A straight shot that pockets an own coin, keeps the turn and leaves the most chances open:
// the straight shots ranked lower, then the rebounds (which roll longest), are played only
// when none before them is as good.
constexpr float kGoodEnough = kOwnCoin + kKeptTurn + kOwnChance * float(kChancesCounted);
constexpr size_t kFirstStageRanks = 3;
constexpr float kPocketDanger = -6.0f, kPocketDangerDistance = 2.5f;
constexpr std::array<float, 5> kChanceSpots{-8.4f, -4.2f, 0.0f, 4.2f, 8.4f};

float yawOf(const Vec3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

bool isOwn(const Stakes& s, int piece) {
  return piece >= s.firstOwn && piece < s.firstOwn + kCoinsPerColour;
}

// Nothing of `mask` along the way of a sphere from `from` to `to`, stopping `margin` short.
bool clear(const engine::PhysicsWorld& physics, const Vec3& from, const Vec3& to, float radius,
           float margin) {
  const float length = glm::distance(from, to) - margin;
  if (length <= 0.0f) return true;
  engine::RaycastHit hit;
  return !physics.sphereCast(from, radius, glm::normalize(to - from), length,
                             scene::masks::kBallsLayerMask, hit);
}

// Coins the side on its baseline at `baselineZ` could cut into a pocket next: a clear way from
// coin to pocket and a cut under 45 degrees from one of five baseline spots (paths to the coin
// are not looked at: a cheap estimate).
int chances(const std::array<BodyPose, sizes::kPieceCount>& pieces, int first, float baselineZ,
            const std::array<Vec3, G::TOTAL_HOLES_COUNT>& holes,
            const engine::PhysicsWorld& physics) {
  int found = 0;
  for (int c = first; c < first + kCoinsPerColour && found < kChancesCounted; ++c) {
    if (!pieces[size_t(c)].active) continue;
    const Vec3 p = pieces[size_t(c)].position;
    for (const Vec3& h : holes) {
      const Vec3 toHole = glm::normalize(h - p);
      const Vec3 ghost = p - toHole * kContact;
      float cut = 180.0f;
      for (float x : kChanceSpots)
        cut = std::min(cut, engine::angleBetween(ghost - Vec3{x, p.y, baselineZ}, toHole));
      if (cut < kGoodChanceCut && clear(physics, p + toHole, h, kCoinCastRadius, 0.0f)) {
        ++found;
        break;
      }
    }
  }
  return found;
}

Stakes stakesOf(const G& game) {
  Stakes s;
  const TURN turn = gameState(game.scene()).currentTurn;
  const G::BALLS own = game.ballsAssignment[size_t(turn)];
  s.firstOwn = own == G::BLACK ? kCoinsPerColour : 0;
  s.ownDown = game.ballsPottedArray[size_t(own)];
  s.opponentDown = game.ballsPottedArray[size_t(1 - int(own))];
  s.queen = game.curQueenState;
  s.baselineZ = turn == PLAYER_1 ? G::CUEBALL_START_POS.z : -G::CUEBALL_START_POS.z;
  s.opponentBaselineZ = -s.baselineZ;
  s.holes = game.holesTriggerPos;
  s.official = game.playsOfficialRules();
  s.officialBoard = game.officialBoard;
  s.shooter = int(turn);
  return s;
}

struct Geometry {
  const engine::PhysicsWorld& physics;
  const std::array<Vec3, G::TOTAL_HOLES_COUNT>& holes;
  const Stakes& stakes;
  std::vector<std::pair<float, Candidate>> straight, rebounds;  // with a geometric rank
};

// From the spot `s`, piece `t` at `p` into pocket `h`: straight at the ghost position, and off
// each rail but the shooter's own by its mirror image.
void addCandidates(Geometry& g, const Vec3& s, int t, const Vec3& p, int h) {
  const Vec3 hole = g.holes[size_t(h)];
  const Vec3 toHole = glm::normalize(hole - p);
  const Vec3 ghost = p - toHole * kContact;
  const float toPocket = glm::distance(p, hole);
  if (!clear(g.physics, p + toHole, hole, kCoinCastRadius, 0.0f)) return;
  const Vec3 path = ghost - s;
  if (const float cut = engine::angleBetween(path, toHole);
      cut <= kLongestCut && clear(g.physics, s, ghost, sizes::kStrikerRadius, kSpotMargin)) {
    const float force = (glm::length(path) + toPocket) / kCutForceDivisor;
    g.straight.push_back(
        {cut + 0.5f * (glm::length(path) + toPocket), {{s.x, yawOf(path), force}, t, h, false}});
  }
  for (int rail = 0; rail < 4; ++rail) {
    const int axis = rail % 2 == 0 ? 0 : 2;  // x for rails 0 and 2, z for 1 and 3
    const float line = rail < 2 ? kBounceLine : -kBounceLine;
    if (axis == 2 && std::signbit(line) == std::signbit(g.stakes.baselineZ)) continue;
    Vec3 mirrored = ghost;
    mirrored[axis] = 2.0f * line - ghost[axis];
    const float along = (line - s[axis]) / (mirrored[axis] - s[axis]);
    if (!(along > 0.0f && along < 1.0f)) continue;
    const Vec3 bounce = s + (mirrored - s) * along;
    if (std::abs(bounce[2 - axis]) > kBounceLine - kBounceCornerRoom) continue;
    const float cut = engine::angleBetween(ghost - bounce, toHole);
    if (cut > kLongestReboundCut || !clear(g.physics, s, bounce, sizes::kStrikerRadius, 0.0f) ||
        !clear(g.physics, bounce, ghost, sizes::kStrikerRadius, kSpotMargin))
      continue;
    const float length = glm::distance(s, bounce) + glm::distance(bounce, ghost) + toPocket;
    g.rebounds.push_back({cut + 0.5f * length,
                          {{s.x, yawOf(mirrored - s), length / kReboundForceDivisor}, t, h, true}});
  }
}

// The best `kept` by rank, each at its force times every factor.
void keepBest(std::vector<std::pair<float, Candidate>>& ranked, size_t kept,
              std::span<const float> forceFactors, std::vector<Candidate>& out) {
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  ranked.resize(std::min(ranked.size(), kept));
  for (const auto& [rank, c] : ranked)
    for (float f : forceFactors) {
      Candidate v = c;
      v.shot.force *= f;
      out.push_back(v);
    }
}

}  // namespace

ExpertPlanner::ExpertPlanner(int workers) : judge_(workers) {}
ExpertPlanner::~ExpertPlanner() = default;

void ExpertPlanner::start(const mainScript& game) {
  board_ = boardOf(game);
  stakes_ = stakesOf(game);
  candidates_.clear();
  judged_ = false;
  best_ = -1;
  bestScore_ = 0.0f;

  const engine::PhysicsWorld& physics = game.scene().physics();
  Geometry g{physics, stakes_.holes, stakes_, {}, {}};
  const float y = G::CUEBALL_START_POS.y;
  std::vector<int> targets;
  for (int c = stakes_.firstOwn; c < stakes_.firstOwn + kCoinsPerColour; ++c)
    if (board_.pose.pieces[size_t(c)].active) targets.push_back(c);
  if (stakes_.queen == G::ON_BOARD && board_.pose.pieces[kQueen].active) targets.push_back(kQueen);
  for (int spot = 0; spot < kSpots; ++spot) {
    const float x = -sizes::kBaselineHalfLength +
                    2.0f * sizes::kBaselineHalfLength * float(spot) / float(kSpots - 1);
    const Vec3 s{x, y, stakes_.baselineZ};
    if (!physics.overlapSphere(s, kContact + kSpotMargin, scene::masks::kBallsLayerMask).empty())
      continue;
    for (int t : targets)
      for (int h = 0; h < G::TOTAL_HOLES_COUNT; ++h)
        addCandidates(g, s, t, board_.pose.pieces[size_t(t)].position, h);
  }
  keepBest(g.straight, kStraightKept, kForceFactors, candidates_);
  const size_t straight = candidates_.size();
  const ShotJudge::Cutoff cutoff{
      {std::min(straight, kFirstStageRanks * kForceFactors.size()), straight}, kGoodEnough};
  keepBest(g.rebounds, kReboundsKept, kReboundForceFactors, candidates_);
  std::vector<Shot> shots;
  for (const Candidate& c : candidates_) shots.push_back(c.shot);
  judge_.start(
      board_, std::move(shots),
      [stakes = stakes_](const Outcome& outcome, const engine::PhysicsWorld& physics) {
        return score(stakes, outcome, physics);
      },
      cutoff);
}

bool ExpertPlanner::think(double budgetSeconds) {
  if (judged_) return true;
  if (!judge_.poll(budgetSeconds)) return false;
  judged_ = true;
  // The first of the best wins, whichever worker judged it first.
  const std::vector<float>& scores = judge_.scores();
  for (size_t i = 0; i < scores.size(); ++i)
    if (best_ < 0 || scores[i] > bestScore_) {
      best_ = int(i);
      bestScore_ = scores[i];
    }
  return true;
}

namespace {

// What a stroke means by the rules in play, before the position it leaves is looked at.
struct Verdict {
  float value = 0.0f;
  bool final = false;  // the stroke ends the match or the board: value says how
  bool foul = false, keeps = false;
  bool queenWaits = false;  // down, waiting for her cover on the next stroke
};

Verdict classicVerdict(const Stakes& stakes, const Outcome& outcome) {
  int own = 0, opponent = 0;
  mainScript::QUEEN_STATE queen = stakes.queen;
  bool queenDown = false;
  for (int piece : outcome.pocketed) {
    if (piece == kQueen) {
      queen = G::WAIT_COVER;
      queenDown = true;
    } else if (isOwn(stakes, piece)) {
      ++own;
      if (queen == G::WAIT_COVER) queen = G::POTTED_BY_P1;  // covered; who does not matter here
    } else {
      ++opponent;
    }
  }
  // A cleared colour ends the match: the shooter wins only with their own and the queen gone.
  const bool ownCleared = stakes.ownDown + own >= kCoinsPerColour;
  const bool opponentCleared = stakes.opponentDown + opponent >= kCoinsPerColour;
  if (ownCleared || opponentCleared)
    return {ownCleared && queen != G::ON_BOARD && !opponentCleared ? kWin : kLoss, true};

  Verdict v;
  v.foul = outcome.strikerPocketed;
  v.value = kOwnCoin * float(own) + kOpponentCoin * float(opponent);
  if (v.foul) v.value += kFoul + (stakes.ownDown + own > 0 ? kReturnedCoin : 0.0f);
  v.keeps = (own > 0 || queenDown) && !v.foul;
  if (queen != G::ON_BOARD && queen != G::WAIT_COVER && stakes.queen != queen)
    v.value += kQueenCovered;
  if (queen == G::WAIT_COVER && v.keeps) v.value += kQueenWaiting;
  return v;
}

// The tournament rules settle the stroke: dues paid and owed, pieces put back after a foul, the
// board lost by pocketing the opponent's last piece or one's own before the queen is covered.
Verdict officialVerdict(const Stakes& stakes, const Outcome& outcome) {
  official::Stroke stroke;
  for (int piece : outcome.pocketed) {
    if (piece == kQueen) {
      stroke.queen = true;
    } else if (isOwn(stakes, piece)) {
      ++stroke.own;
    } else {
      ++stroke.opponent;
    }
  }
  stroke.striker = outcome.strikerPocketed;
  const official::Board& before = stakes.officialBoard;
  official::Board after = before;
  const int me = stakes.shooter, other = 1 - me;
  const official::Outcome settled = after.settle(me, stroke);
  if (settled.boardWinner >= 0) return {settled.boardWinner == me ? kWin : kLoss, true};

  Verdict v;
  v.foul = settled.foul;
  v.keeps = settled.keepsTurn;
  // The pieces that stay down, after dues and foul returns; a due owed costs a piece to come.
  v.value = kOwnCoin * float(before.left(me) - after.left(me)) +
            kOpponentCoin * float(before.left(other) - after.left(other)) +
            kReturnedCoin * float(after.owed(me) - before.owed(me));
  if (v.foul) v.value += kFoul;
  if (after.queen() == official::Queen::Covered && before.queen() != official::Queen::Covered &&
      after.coveredBy() == me)
    v.value += kQueenCovered;
  v.queenWaits = after.queen() == official::Queen::AwaitingCover && v.keeps;
  if (v.queenWaits) v.value += kQueenWaiting;
  return v;
}

}  // namespace

float ExpertPlanner::score(const Stakes& stakes, const Outcome& outcome,
                           const engine::PhysicsWorld& physics) {
  const Verdict v =
      stakes.official ? officialVerdict(stakes, outcome) : classicVerdict(stakes, outcome);
  if (v.final) return v.value;
  float value = v.value;
  const int ownFirst = stakes.firstOwn;
  const int opponentFirst = kCoinsPerColour - stakes.firstOwn;
  const auto& holes = stakes.holes;
  if (v.keeps) {
    const int open = chances(outcome.end.pieces, ownFirst, stakes.baselineZ, holes, physics);
    value += kKeptTurn + kOwnChance * float(open);
    // By the tournament rules a queen left without a cover goes back: no gain in her waiting.
    if (stakes.official && v.queenWaits && open == 0) value -= kQueenWaiting;
  } else {
    value += kOpponentChance * float(chances(outcome.end.pieces, opponentFirst,
                                             stakes.opponentBaselineZ, holes, physics));
  }
  if (!v.foul) {
    float nearest = 1e9f;
    for (const Vec3& h : holes)
      nearest = std::min(nearest, glm::distance(outcome.end.striker.position, h));
    value += kPocketDanger * std::max(0.0f, 1.0f - nearest / kPocketDangerDistance);
  }
  return value;
}

}  // namespace ai
