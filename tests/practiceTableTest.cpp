// The practice table: shots taken back one by one to the rack, and pieces dragged to free
// spots, on real shots and through the same pointer input as a player's.
#include <gtest/gtest.h>

#include <string>

#include "support/gameWorld.h"
#include "ui/notificationScript.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using G = mainScript;
using T = engine::InputEvent::Type;

constexpr double kDt = 0.02;

struct PracticeTable : ::testing::Test {
  testing_support::GameWorld world;
  G& game = *world.game;

  PracticeTable() {
    world.frame(kDt);
    EXPECT_TRUE(world.startMatch(G::PRACTICE, G::SOLO, kDt, 10.0));
  }

  Vec3 position(int i) const { return game.ballsArray[size_t(i)]->transform().position(); }
  void aimAtTheCentre() {
    const Vec3 aim = -game.thisTransform->position();
    game.cueParentObj->transform().setEulerAngles(
        {0.0f, glm::degrees(std::atan2(aim.x, aim.z)), 0.0f});
    game.predictContact();
  }
  // Strikes at the board centre from where the striker is, and waits for the rest.
  void shoot(float power, const std::vector<int>& pocketed = {}) {
    aimAtTheCentre();
    game.hitTheBall(power);
    world.pocket(pocketed);
    ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).ballIsStanding; }, 40.0, kDt));
    world.frames(30, kDt);  // notifications and placement passes settle
  }
  void expectPose(const BoardPose& want, const char* when) const {
    SCOPED_TRACE(when);
    const BoardPose now = game.boardPose();
    for (size_t i = 0; i < want.pieces.size(); ++i) {
      SCOPED_TRACE("piece " + std::to_string(i));
      EXPECT_EQ(now.pieces[i].active, want.pieces[i].active);
      if (want.pieces[i].active)
        EXPECT_LT(glm::distance(now.pieces[i].position, want.pieces[i].position), 1e-4f);
    }
    EXPECT_LT(glm::distance(now.striker.position, want.striker.position), 1e-4f);
  }
  Vec2 onScreen(const Vec3& world) const {
    const Vec3 p =
        game.scene().mainCamera()->worldToScreenPoint(world, game.scene().app().screenSize());
    return {p.x, p.y};
  }
  // A finger pressed on the piece, moved to the spot over a few frames and lifted.
  void drag(int piece, const Vec3& to) {
    const Vec2 from = onScreen(position(piece)), target = onScreen(to);
    world.frame(kDt, {engine::InputEvent::pointer(T::PointerDown, 0, from)});
    for (int step = 1; step <= 4; ++step)
      world.frame(kDt, {engine::InputEvent::pointer(
                           T::PointerMove, 0, from + (target - from) * (float(step) / 4.0f))});
    world.frame(kDt, {engine::InputEvent::pointer(T::PointerUp, 0, target)});
    world.frames(40, kDt);  // the placement passes
  }
};

TEST_F(PracticeTable, UndoPutsBackABreakAPocketingShotAndAFoulThenStepsBackToTheRack) {
  const BoardPose rack = game.boardPose();
  shoot(1.0f);  // the break spreads the rack
  const BoardPose afterBreak = game.boardPose();
  const int pottedAtBreak = game.ballsPottedCount;
  ASSERT_GT(glm::distance(position(5), rack.pieces[5].position) +
                glm::distance(position(12), rack.pieces[12].position),
            0.5f);

  shoot(0.3f, {3, 12});  // a white and a black coin drop
  ASSERT_EQ(game.ballsPottedCount, pottedAtBreak + 2);
  const BoardPose afterPockets = game.boardPose();
  shoot(0.8f, {0});  // the striker drops: a foul
  EXPECT_EQ(gameState(world.scene).notification.notifText, "FOUL!\nStriker Pocketed");

  ASSERT_TRUE(game.replayAvailable());
  game.onClickUndoBtn();  // the foul
  expectPose(afterPockets, "the foul undone");
  EXPECT_FALSE(game.replayAvailable()) << "the shot taken back is not replayed";
  EXPECT_EQ(game.ballsPottedCount, pottedAtBreak + 2);
  game.onClickUndoBtn();  // the pocketing shot
  expectPose(afterBreak, "the pockets undone");
  EXPECT_EQ(game.ballsPottedCount, pottedAtBreak);
  EXPECT_TRUE(game.ballsArray[3]->activeSelf());
  game.onClickUndoBtn();  // the break
  expectPose(rack, "the break undone");
  EXPECT_EQ(game.ballsPottedCount, 0);
  EXPECT_EQ(game.ballsPottedArray, (std::array<int, 2>{0, 0}));
  EXPECT_EQ(game.strikeCount, 0);
  EXPECT_TRUE(game.rackRotateTouchTriggerObj->activeSelf()) << "the rack may be turned again";
  game.onClickUndoBtn();  // nothing older
  expectPose(rack, "nothing older");
}

// Eighteen pieces one by one, the queen last clears the rack, three shots on the new rack.
TEST_F(PracticeTable, TwentyTwoShotsAcrossAClearedRackAreTakenBackOneByOne) {
  const BoardPose rack = game.boardPose();
  for (int number = 1; number <= 19; ++number) shoot(0.0f, {number});
  ASSERT_EQ(game.practiceCurRackNum, 1);
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).curScreen == Screen::MessageBox; },
                             3.0, kDt));
  game.messageBoxOnYes();  // another rack
  ASSERT_TRUE(world.runUntil(
      [&] {
        return gameState(world.scene).curScreen == Screen::InGame &&
               gameState(world.scene).ballIsStanding;
      },
      10.0, kDt));
  world.frames(200, kDt);  // the fly-in
  const BoardPose newRack = game.boardPose();
  for (int shot = 0; shot < 3; ++shot) shoot(0.0f);
  for (int shot = 0; shot < 3; ++shot) game.onClickUndoBtn();
  expectPose(newRack, "the new rack");
  EXPECT_EQ(game.ballsPottedCount, 0);
  EXPECT_EQ(game.practiceCurRackNum, 1);
  game.onClickUndoBtn();  // back before the queen dropped
  EXPECT_EQ(game.ballsPottedCount, 18);
  EXPECT_EQ(game.practiceCurRackNum, 0);
  EXPECT_TRUE(game.ballsArray[18]->activeSelf());
  for (int shot = 0; shot < 18; ++shot) game.onClickUndoBtn();
  expectPose(rack, "the first rack");
  EXPECT_EQ(game.ballsPottedCount, 0);
  EXPECT_EQ(game.practiceCurRackNum, 0);
}

TEST_F(PracticeTable, UndoAndPlaceDoNothingWhilePiecesMove) {
  shoot(1.0f);
  aimAtTheCentre();
  game.hitTheBall(0.6f);
  world.frames(5, kDt);
  ASSERT_FALSE(gameState(world.scene).ballIsStanding);
  const BoardPose rolling = game.boardPose();
  game.onClickUndoBtn();
  game.onClickPlaceBtn();
  EXPECT_FALSE(game.placeModeOn);
  EXPECT_EQ(game.practiceUndo.size(), 2u);
  EXPECT_GT(game.strikeCount, 1);
  EXPECT_LT(glm::distance(game.boardPose().striker.position, rolling.striker.position), 1e-4f);
}

TEST_F(PracticeTable, APlacedPieceTakesAFreeSpotAndIsRefusedOnAPieceOffTheSurfaceOrInAPocket) {
  const Vec3 lone{5.0f, 3.6f, 4.0f};
  struct Case {
    const char* what;
    Vec3 to;
    bool kept;
  };
  const Case cases[] = {
      {"a free spot", lone, true},
      {"onto the piece just placed", lone + Vec3(0.3f, 0.0f, 0.2f), false},
      {"past the rail", {14.2f, 3.6f, 2.0f}, false},
      {"into a pocket", {13.0f, 3.6f, 13.0f}, false},
  };
  game.onClickPlaceBtn();
  ASSERT_TRUE(game.placeModeOn);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gameState(world.scene).notification.notifText.clear();
    const int piece = c.kept ? 0 : 1;
    const Vec3 from = position(piece);
    drag(piece, c.to);
    if (c.kept) {
      EXPECT_LT(glm::distance(position(piece), c.to), 0.05f);
      EXPECT_EQ(gameState(world.scene).notification.notifText, "");
    } else {
      EXPECT_LT(glm::distance(position(piece), from), 1e-4f);
      EXPECT_EQ(gameState(world.scene).notification.notifText, "There is no room there");
    }
    EXPECT_FALSE(game.ballsRigidbodyArray[size_t(piece)]->isKinematic());
  }

  // Dropped against it, the next piece is pushed clear to 1.1 from its centre.
  drag(1, lone + Vec3(0.7f, 0.0f, 0.0f));
  EXPECT_NEAR(glm::distance(position(1), lone), 1.1f, 1e-3f);
  EXPECT_LT(glm::distance(position(0), lone), 1e-3f) << "the piece there stays";
  const Vec3 pushed = position(1);

  game.onClickPlaceBtn();  // off: a drag aims again and moves nothing
  drag(1, {-5.0f, 3.6f, 4.0f});
  EXPECT_LT(glm::distance(position(1), pushed), 1e-4f);
}

}  // namespace
