// The thirty challenge layouts: sizes, totals, spacing, every point on the playing surface, and
// a handful of points read straight from the drawn layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

#include "game/challengeArrays.h"
#include "scene/sceneNames.h"

namespace {

using engine::Vec2;

// The tables are indexed from 0, while failure messages add one and count levels from 1.
constexpr int kLevels = challengeArrays::LEVELS;

// The points a level puts on the board: its targets, and its white coins from level 2 on.
std::vector<Vec2> placedPoints(int level) {
  // Taken as a copy, because the white points may be appended and the layout table has to stay as
  // it is.
  std::vector<Vec2> points = challengeArrays::normalPos[size_t(level)];
  if (level > 0) {
    const auto& whites = challengeArrays::enemyPos[size_t(level)];
    points.insert(points.end(), whites.begin(), whites.end());
  }
  return points;
}

// The length kLevels is part of the parameter's type, so a table of another size does not compile
// here. Starting from size_t(0) keeps the sum in size_t.
size_t totalPoints(const std::array<std::vector<Vec2>, kLevels>& table) {
  return std::accumulate(table.begin(), table.end(), size_t(0),
                         [](size_t n, const std::vector<Vec2>& level) { return n + level.size(); });
}

TEST(ChallengeLayouts, ThirtyLevelsOfThreeToNineTargetsAndOneToNineWhites) {
  // The loop below runs to the same constant, so the count needs a check of its own.
  ASSERT_EQ(kLevels, 30);
  for (int level = 0; level < kLevels; ++level) {
    SCOPED_TRACE(level + 1);
    const size_t targets = challengeArrays::normalPos[size_t(level)].size();
    const size_t whites = challengeArrays::enemyPos[size_t(level)].size();
    EXPECT_GE(targets, 3u);
    EXPECT_LE(targets, 9u);  // black coins 9..17
    EXPECT_GE(whites, 1u);
    EXPECT_LE(whites, 9u);  // white coins 0..8
  }
  // The ranges above would still hold if a level of five lost a point; the sums over all levels
  // catch that.
  EXPECT_EQ(totalPoints(challengeArrays::normalPos), 226u);
  EXPECT_EQ(totalPoints(challengeArrays::enemyPos), 165u);
}

TEST(ChallengeLayouts, FirstLevelKeepsOneUnplacedWhitePointAtTheCentre) {
  // Asserted, since the next line reads element 0.
  ASSERT_EQ(challengeArrays::enemyPos[0].size(), 1u);
  EXPECT_EQ(challengeArrays::enemyPos[0][0], Vec2(0.0f, 0.0f));
  // It would sit on nothing: level 1 places its three targets only.
  EXPECT_EQ(placedPoints(0).size(), 3u);
}

TEST(ChallengeLayouts, NoTwoPlacedPointsOfALevelCloserThanElevenTenths) {
  for (int level = 0; level < kLevels; ++level) {
    const std::vector<Vec2> points = placedPoints(level);
    // Starting b at a + 1 visits each pair once and never compares a point with itself, which
    // would give distance 0. The 1e-4 allows for a spacing of exactly 1.1 that comes out slightly
    // lower in float arithmetic.
    for (size_t a = 0; a < points.size(); ++a)
      for (size_t b = a + 1; b < points.size(); ++b)
        EXPECT_GE(glm::distance(points[a], points[b]), 1.1f - 1e-4f)
            << "level " << level + 1 << ", points " << a << " and " << b;
  }
}

TEST(ChallengeLayouts, EveryCoinLiesOnThePlayingSurfaceClearOfThePockets) {
  using namespace scene::sizes;
  // The furthest a coin's centre may lie from the middle on either axis with its edge still on the
  // surface.
  const float reach = kBoardHalfSize - kCoinRadius;
  for (int level = 0; level < kLevels; ++level)
    for (const Vec2& p : placedPoints(level)) {
      SCOPED_TRACE(::testing::Message()
                   << "level " << level + 1 << " (" << p.x << ", " << p.y << ")");
      EXPECT_LE(std::abs(p.x), reach);
      EXPECT_LE(std::abs(p.y), reach);
      for (int pocket = 0; pocket < kPocketCount; ++pocket) {
        // Pockets are 3D points on the board's x-z plane, so a layout's y is compared with the
        // pocket's z.
        const engine::Vec3 c = scene::pocketCentre(pocket);
        EXPECT_GT(glm::distance(p, Vec2(c.x, c.z)), kPocketRadius + kCoinRadius);
      }
    }
}

// First and last points of a few lists, as the layouts were drawn.
TEST(ChallengeLayouts, KnownPointsSitWhereTheLayoutsPutThem) {
  struct Known {
    int level;  // 1-based
    bool target;
    int index;  // -1: the last point
    Vec2 point;
  };
  const Known known[] = {
      {1, true, 0, {0.0f, -2.0f}},      {1, true, -1, {5.0f, -3.0f}},
      {2, false, 0, {0.0f, 0.0f}},      {3, true, 0, {0.0f, 4.8f}},
      {3, true, -1, {5.5f, -0.7f}},     {3, false, 0, {0.0f, -3.5f}},
      {3, false, -1, {7.0f, 7.0f}},     {16, true, -1, {9.59f, -3.0f}},
      {16, false, -1, {11.0f, -7.0f}},  {17, false, -1, {8.5f, -4.01f}},
      {20, true, -1, {-3.36f, 11.68f}}, {20, false, 0, {-3.77f, 2.19f}},
      {25, true, -1, {12.86f, -9.33f}}, {25, false, -1, {-12.0f, 0.0f}},
      {30, true, 0, {1.5f, 1.5f}},      {30, true, -1, {-0.01f, 2.12f}},
      {30, false, 0, {3.0f, 3.0f}},     {30, false, -1, {0.0f, 7.5f}},
  };
  for (const Known& k : known) {
    const auto& table = k.target ? challengeArrays::normalPos : challengeArrays::enemyPos;
    const auto& list = table[size_t(k.level - 1)];
    // For example {16, true, -1} reads the last entry of table[15]. The list must not be empty, or
    // size() - 1 wraps round.
    const size_t index = k.index < 0 ? list.size() - 1 : size_t(k.index);
    // Compared without tolerance, so a point moved by a hundredth or a reordered list fails.
    EXPECT_EQ(list[index], k.point)
        << "level " << k.level << (k.target ? " target " : " white ") << k.index;
  }
}

TEST(ChallengeLayouts, LastLevelPutsEveryCoinButTheQueenInPlay) {
  // Nine is the upper limit of both ranges checked earlier, making 18 coins in all.
  EXPECT_EQ(challengeArrays::normalPos[kLevels - 1].size(), 9u);
  EXPECT_EQ(challengeArrays::enemyPos[kLevels - 1].size(), 9u);
}

}  // namespace
