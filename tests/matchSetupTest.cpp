// Starting a match: every mode's set-up and announcement, names, the challenge layouts on the
// board, cancelled leftovers, the toss and the opening of play, the mesh fly-in and turning the
// rack before the break.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/challengeArrays.h"
#include "platform/camera.h"
#include "scene/sceneNames.h"
#include "support/gameWorld.h"
#include "ui/coinsComingAnim.h"
#include "ui/messageBoxScript.h"
#include "ui/notificationScript.h"

namespace {

using engine::Vec3;
using testing_support::GameWorld;

// The step of every frame in these tests, and also the error allowed when the start of a glide is
// timed by watching frames.
constexpr double kDt = 0.01;

bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::distance(a, b) < eps; }

// The world must be declared before the reference to its game, because members are initialised in
// that order.
struct MatchSetup : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  // One frame runs before each test body, so the scene's objects have started before a test
  // changes them.
  MatchSetup() { world.frame(kDt); }  // scene start

  // Writes mode and type straight into the game, without setGameMode or setModeType, then starts.
  // No time passes here, so what the start has scheduled is still pending when this returns.
  void start(mainScript::GAME_MODE mode, mainScript::MODE_TYPE type = mainScript::SOLO) {
    game.gameMode = mode;
    game.modeType = type;
    game.startGame();
  }
  // Asks for the element's own flag, so a hidden parent does not count.
  bool shown(const engine::Component* element) const { return element->gameObject().activeSelf(); }
  // Indices 0 to 8 are the white coins, 9 to 17 the black ones and 18 the queen.
  bool pieceActive(int index) const { return game.ballsArray[size_t(index)]->activeSelf(); }
  Vec3 piecePos(int index) const { return game.ballsArray[size_t(index)]->transform().position(); }
  coinsComingAnim* glide(int index) const {
    return game.ballsInnerMeshArray[size_t(index)]->getComponent<coinsComingAnim>();
  }
  // A mesh without the animation component gives null and counts as still; one with it counts
  // while the component is enabled.
  bool gliding(int index) const {
    const coinsComingAnim* g = glide(index);
    return g && g->enabled();
  }
  // Rounds instead of cutting off, because a quotient such as 1.9 / 0.01 can come out just under
  // 190 and would otherwise lose a frame.
  void runFor(double seconds) { world.frames(int(std::lround(seconds / kDt)), kDt); }
};

TEST_F(MatchSetup, EveryModeRacksTheStrikerAndAnnouncesItsStartAfterTwoSeconds) {
  struct Case {
    mainScript::GAME_MODE mode;
    const char* announcement;
    float seconds;
  };
  const Case cases[] = {
      {mainScript::CLASSIC, "Adam will break first.", 4.0f},
      {mainScript::CHALLENGES, "Pocket the Black Coins", 5.0f},
      {mainScript::PRACTICE, "Practice (Free Play Mode)", 5.0f},
      {mainScript::TIME_TRIAL, "Time Trial Start", 5.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.announcement);
    game.playerNames = {"Adam", "Kali"};
    // The turn is put on the second player first, so that finding PLAYER_1 below shows that the
    // start resets it.
    gameState(world.scene).currentTurn = PLAYER_2;
    start(c.mode, c.mode == mainScript::CLASSIC ? mainScript::TWO_PLAYER : mainScript::SOLO);
    EXPECT_TRUE(near(game.thisTransform->position(), {4.5f, 3.6f, -9.5f}));
    EXPECT_TRUE(near(game.cueParentObj->transform().position(), {4.5f, 3.6f, -9.5f}));
    EXPECT_TRUE(near(game.cueBallPosOnHit, {4.5f, 3.6f, -9.5f}));
    // Height is the one thing locked: the striker may slide over the board and spin, but not rise
    // or sink.
    EXPECT_EQ(game.thisRigidbody->constraints(), unsigned(engine::kFreezePositionY));
    EXPECT_TRUE(game.cueBallMeshObj->activeSelf());
    EXPECT_TRUE(game.rackRotateTouchTriggerObj->activeSelf());
    EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
    EXPECT_FALSE(game.tossDone);
    EXPECT_TRUE(game.ballPottedInThisTurn);

    // 1.9 seconds and then 2.1 enclose the two-second delay, with room for a frame on either side.
    runFor(1.9);
    EXPECT_TRUE(game.isInvoking("doToss"));
    runFor(0.2);
    EXPECT_FALSE(game.isInvoking("doToss"));
    EXPECT_EQ(gameState(world.scene).notification.notifText, c.announcement);
    EXPECT_FLOAT_EQ(gameState(world.scene).notification.timeout, c.seconds);
    EXPECT_EQ(gameState(world.scene).curScreen, Screen::InGame);
  }
}

TEST_F(MatchSetup, PlayOpensWhenTheAnnouncementHasGone) {
  start(mainScript::TIME_TRIAL);
  ASSERT_TRUE(world.runUntil([&] { return !gameState(world.scene).notification.notifText.empty(); },
                             3.0, kDt));
  // The time is taken on the first frame in which the text is present, and the opening of play is
  // measured from there.
  const double shownAt = world.scene.time().time();
  EXPECT_FALSE(game.tossDone);
  ASSERT_TRUE(world.runUntil([&] { return game.tossDone; }, 8.0, kDt));
  const double now = world.scene.time().time();
  EXPECT_GE(now - shownAt, 5.0);  // the banner's five seconds, then its slide away
  EXPECT_EQ(gameState(world.scene).notification.notifText, "");
  // The start is stored as an int, so an opening at 7.85 seconds is stored as 7.
  EXPECT_EQ(game.ttGameStartTime, int(now));  // whole seconds, truncated
  EXPECT_EQ(gameState(world.scene).currentTurn, PLAYER_1);
}

TEST_F(MatchSetup, TimeTrialShowsItsHudAndTheOtherModesHideIt) {
  start(mainScript::TIME_TRIAL);
  // The trial lasts 240 seconds, which the clock on the right shows as "4:00".
  EXPECT_EQ(game.ttCurrentTime, 240);
  EXPECT_FLOAT_EQ(game.ttScoreMultiplier, 1.0f);
  EXPECT_TRUE(shown(game.guiScoreDisplayText));
  EXPECT_TRUE(shown(game.guiScoreMultiplierText));
  EXPECT_EQ(game.guiScoreMultiplierText->text, "x1");
  EXPECT_TRUE(shown(game.guiRightSideText));
  EXPECT_EQ(game.guiRightSideText->text, "4:00");
  EXPECT_EQ(game.guiRightSideTitleText->text, "TIME");
  for (const engine::ui::Image* slot : game.ttBallsDisplayImgs) {
    EXPECT_TRUE(shown(slot));
    EXPECT_EQ(slot->sprite, game.guiBallsTex[3]->path);  // the empty slot
  }

  // The time trial above has switched its display on, so the first of these modes has to hide it.
  for (auto mode : {mainScript::CLASSIC, mainScript::CHALLENGES, mainScript::PRACTICE}) {
    SCOPED_TRACE(int(mode));
    // The 3 is a mark: Practice must set the rack number back to 0, and the other modes must leave
    // it as it was.
    game.practiceCurRackNum = 3;
    start(mode, mode == mainScript::CLASSIC ? mainScript::TWO_PLAYER : mainScript::SOLO);
    EXPECT_FALSE(shown(game.guiScoreDisplayText));
    EXPECT_FALSE(shown(game.guiRightSideText));
    for (const engine::ui::Image* slot : game.ttBallsDisplayImgs) EXPECT_FALSE(shown(slot));
    EXPECT_FALSE(game.okBtnObj->activeSelf());
    EXPECT_FALSE(game.powerValDisplayObj->activeSelf());
    EXPECT_FALSE(game.ballInHandIndicatorObj->activeSelf());
    EXPECT_FALSE(game.guiBallDisplayObj->activeSelf());
    EXPECT_FALSE(game.golaErrorObj->activeSelf());
    EXPECT_EQ(game.practiceCurRackNum, mode == mainScript::PRACTICE ? 0 : 3);
    EXPECT_EQ(game.isInvoking("guiBallDisplay8BallInvoke"), mode == mainScript::CLASSIC);
  }
}

TEST_F(MatchSetup, OutsideChallengesEveryPieceStandsOnItsRackSpot) {
  for (auto mode : {mainScript::CLASSIC, mainScript::TIME_TRIAL, mainScript::PRACTICE}) {
    SCOPED_TRACE(int(mode));
    // Each round first spoils the board: one piece gone, one moved and still rolling, and a wrong
    // coin on display. The start has to undo each of these, also after the round before it.
    game.ballsArray[4]->setActive(false);  // pocketed in the last match
    game.ballsArray[7]->transform().setPosition({9.0f, 3.6f, 2.0f});
    game.ballsRigidbodyArray[7]->setVelocity({3.0f, 0.0f, 1.0f});
    game.guiBallIntToDisplay = 1;
    start(mode);
    for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
      EXPECT_TRUE(pieceActive(i)) << i;
      EXPECT_TRUE(near(piecePos(i), game.ballPositions[size_t(i)])) << i;
      // Compared with exact zero, because a piece must be stopped outright and not merely slowed.
      EXPECT_EQ(glm::length(game.ballsRigidbodyArray[size_t(i)]->velocity()), 0.0f) << i;
    }
    EXPECT_EQ(game.guiBallIntToDisplay, 0);
    EXPECT_EQ(game.guiBallDisplayImg->sprite, game.guiBallsTex[0]->path);
  }
}

TEST_F(MatchSetup, ChallengesPlaceTheirLayoutAndNeverTheQueen) {
  const Vec3 centre{0.0f, 3.6f, 0.0f};
  struct Case {
    int level;  // index
    int targets, whites;
  };
  // Levels are counted from 0, so 0, 1 and 29 are levels 1, 2 and 30. The last fills all nine
  // places of both colours.
  for (const Case c : {Case{0, 3, 0}, Case{1, 4, 1}, Case{29, 9, 9}}) {
    SCOPED_TRACE(c.level + 1);
    game.curChallengeLevel = c.level;
    start(mainScript::CHALLENGES);
    // Layout points have two coordinates: x stays x, y becomes the depth z, and the height is the
    // fixed 3.6.
    const auto& targets = challengeArrays::normalPos[size_t(c.level)];
    for (int i = 0; i < 9; ++i) {
      // A layout takes pieces from the front of each colour. With 4 targets and 1 white, pieces 9
      // to 12 and piece 0 are in play and the rest are switched off.
      EXPECT_EQ(pieceActive(9 + i), i < c.targets) << "black " << i;
      EXPECT_EQ(pieceActive(i), i < c.whites) << "white " << i;
    }
    for (int i = 0; i < c.targets; ++i)
      EXPECT_TRUE(near(piecePos(9 + i), {targets[size_t(i)].x, 3.6f, targets[size_t(i)].y}));
    EXPECT_FALSE(pieceActive(18));
  }
  // Level 2's one white coin stands at the centre.
  game.curChallengeLevel = 1;
  start(mainScript::CHALLENGES);
  EXPECT_TRUE(near(piecePos(0), centre));
  EXPECT_TRUE(near(piecePos(9), {5.0f, 3.6f, -5.0f}));
}

TEST_F(MatchSetup, ModeButtonsRetitleTheSoloScreenAndShowTheComputerLevelsForOnePlayer) {
  // Challenges and Classic leave the title as it stands, so it reads "Practice" still after the
  // change to Classic. A known text is set first to make that visible.
  game.enterSoloNameTitle->text = "Game Options";
  game.setGameMode(mainScript::CHALLENGES);
  EXPECT_EQ(game.gameMode, mainScript::CHALLENGES);
  EXPECT_EQ(game.enterSoloNameTitle->text, "Game Options");
  game.setGameMode(mainScript::TIME_TRIAL);
  EXPECT_EQ(game.enterSoloNameTitle->text, "Game Options - Time Trial");
  game.setGameMode(mainScript::PRACTICE);
  EXPECT_EQ(game.enterSoloNameTitle->text, "Game Options - Practice");
  game.setGameMode(mainScript::CLASSIC);
  EXPECT_EQ(game.enterSoloNameTitle->text, "Game Options - Practice");

  for (auto type : {mainScript::SINGLE_PLAYER, mainScript::TWO_PLAYER, mainScript::SOLO}) {
    game.setModeType(type);
    EXPECT_EQ(game.modeType, type);
    EXPECT_EQ(game.enterNameSkillGroup->activeSelf(), type == mainScript::SINGLE_PLAYER);
  }
}

TEST_F(MatchSetup, ALockedChallengeLevelDoesNotStart) {
  game.curChallengeLevel = 4;
  game.gameMode = mainScript::CHALLENGES;
  game.modeType = mainScript::SOLO;
  // A refused level must leave nothing behind: no toss is scheduled and the chosen level stays 4,
  // so the lock is checked before the level is stored.
  game.startChallengeLevel(5);
  EXPECT_FALSE(game.isInvoking("doToss"));
  EXPECT_EQ(game.curChallengeLevel, 4);
  game.startChallengeLevel(2);
  EXPECT_TRUE(game.isInvoking("doToss"));
  EXPECT_EQ(game.curChallengeLevel, 2);
  EXPECT_TRUE(near(piecePos(9), {0.0f, 3.6f, 4.8f}));  // level 3's first target
}

TEST_F(MatchSetup, ABlankNameKeepsThePlayerOnTheNameScreen) {
  struct Case {
    Screen screen;
    mainScript::MODE_TYPE type;
    const char* message;
  };
  const Case cases[] = {
      {Screen::EnterNameSolo, mainScript::SOLO, "Please enter the player name."},
      {Screen::EnterName, mainScript::TWO_PLAYER, "Please enter the player names."},
      {Screen::EnterName, mainScript::SINGLE_PLAYER, "Please enter the player names."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Spaces alone count as blank. In the two-name cases the first name is good, so one blank name
    // is enough to refuse the start.
    game.enterSoloNamePlayerText->setText("   ");
    game.enterNamePlayerTexts[0]->setText("Adam");
    game.enterNamePlayerTexts[1]->setText(" ");
    // Two cases share the same message, so the old text is cleared; otherwise a message left from
    // the case before would pass the check.
    gameState(world.scene).messageBox.msgText.clear();
    gameState(world.scene).curScreen = c.screen;
    game.modeType = c.type;
    game.gameMode = c.type == mainScript::SOLO ? mainScript::PRACTICE : mainScript::CLASSIC;
    game.startGame();
    EXPECT_EQ(gameState(world.scene).messageBox.msgText, c.message);
    EXPECT_FALSE(game.isInvoking("doToss"));
    // No match has started in this test, so an inactive queen shows that the refusal comes before
    // the pieces are racked.
    EXPECT_FALSE(pieceActive(18));
    // The computer's mark is not added to the second name either when the start is refused.
    EXPECT_EQ(game.playerNames[1].find("[ CPU ]"), std::string::npos);
  }
}

TEST_F(MatchSetup, TheComputerIsNamedAsSuchOnce) {
  game.playerNames = {"Adam", "Kali"};
  start(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  EXPECT_EQ(game.playerNames[1], "Kali [ CPU ]");
  // The mark stays in playerNames between matches, so a second start has to recognise it; adding
  // it blindly would give "Kali [ CPU ] [ CPU ]".
  start(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  EXPECT_EQ(game.playerNames[1], "Kali [ CPU ]");
  start(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  EXPECT_EQ(game.playerNames[0], "Adam");
}

TEST_F(MatchSetup, ARestartDropsWhatThePreviousMatchHadPending) {
  start(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  runFor(0.5);
  // One single and one repeating call that the start itself does not make stand for leftovers. Old
  // calls have to be cancelled before new ones are scheduled, or the toss and the fly-in would be
  // lost with them.
  game.invoke("gameCompleteEvent", 3.0f);
  game.invokeRepeating("askQuitGame", 1.0f, 1.0f);
  game.bGameOver = game.bGamePaused = true;
  // A match left while paused has stopped the clock; the restart must set the scale back to 1.
  world.scene.time().setTimeScale(0.0f);
  game.startNewGame();
  EXPECT_FALSE(game.isInvoking("gameCompleteEvent"));
  EXPECT_FALSE(game.isInvoking("askQuitGame"));
  EXPECT_TRUE(game.isInvoking("doToss"));
  EXPECT_TRUE(game.isInvoking("coinsComingStartAnimInvoke"));
  EXPECT_FALSE(game.bGameOver);
  EXPECT_FALSE(game.bGamePaused);
  EXPECT_EQ(world.scene.time().timeScale(), 1.0f);
}

TEST_F(MatchSetup, MeshesFlyInFromOffTheBoardOneByOneFromTheQueenDown) {
  std::set<float> sides, distances;
  // No frames run between the three racks, so the positions read are the starting points, before
  // any mesh has moved. Each rack gives 19 meshes with two coordinates, x and z drawn separately.
  for (int rack = 0; rack < 3; ++rack) {
    start(mainScript::PRACTICE);
    for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
      const Vec3 p = game.ballsInnerMeshArray[size_t(i)]->transform().position();
      EXPECT_FLOAT_EQ(p.y, 4.1f);
      for (float v : {p.x, p.z}) {
        EXPECT_NEAR(v, std::round(v), 1e-4f) << i;  // whole units
        EXPECT_GE(std::abs(v), 5.0f) << i;
        EXPECT_LE(std::abs(v), 10.0f) << i;
        sides.insert(std::copysign(1.0f, v));
        // Rounding makes equal distances equal floats, so that the set holds one entry for each
        // whole number.
        distances.insert(std::round(std::abs(v)));
      }
    }
  }
  EXPECT_EQ(sides.size(), 2u);
  EXPECT_EQ(distances, (std::set<float>{5, 6, 7, 8, 9, 10}));  // 114 draws reach both ends

  std::array<double, mainScript::TOTAL_BALLS_COUNT> startedAt;
  // -1 means not seen gliding yet, which keeps the first sighting when a mesh is still gliding in
  // later frames.
  startedAt.fill(-1.0);
  // 150 frames are 1.5 seconds, enough for the last mesh, which starts 0.9 seconds after the
  // first.
  for (int f = 0; f < 150; ++f) {
    world.frame(kDt);
    for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i)
      if (startedAt[size_t(i)] < 0 && gliding(i)) startedAt[size_t(i)] = world.scene.time().time();
  }
  // The queen, 18, starts first and piece 0 last, so the lower index has the later time and the
  // difference is positive.
  for (int i = mainScript::TOTAL_BALLS_COUNT - 1; i > 0; --i)
    EXPECT_NEAR(startedAt[size_t(i - 1)] - startedAt[size_t(i)], 0.05, kDt + 1e-6) << i;
  // Eighteen gaps of 0.05 make 0.9. Checking the whole span catches a drift that would fit within
  // the tolerance of each single gap but add up over all of them.
  EXPECT_NEAR(startedAt[0] - startedAt[18], 0.9, kDt + 1e-6);
  EXPECT_FALSE(game.isInvoking("coinsComingStartAnimInvoke"));

  runFor(1.0);
  for (int i = 0; i < mainScript::TOTAL_BALLS_COUNT; ++i) {
    // The mesh is a child that flies while its piece already stands on the board, so arrival means
    // a local offset of almost zero.
    const Vec3 local = game.ballsInnerMeshArray[size_t(i)]->transform().localPosition();
    EXPECT_LT(std::abs(local.x), 0.001f) << i;
    EXPECT_LT(std::abs(local.z), 0.001f) << i;
    EXPECT_FALSE(gliding(i)) << i;
  }
}

// Adds pointer input to the set-up above, with board points turned into screen positions through
// the scene's camera.
struct RackRotation : MatchSetup {
  engine::Vec2 screenPointOf(const Vec3& world) const {
    // The parameter hides the fixture's member of the same name, so the member has to be reached
    // through this.
    const engine::Camera* camera = this->world.scene.mainCamera();
    return engine::Vec2(camera->worldToScreenPoint(world, this->world.app.screenSize()));
  }
  void pointer(engine::InputEvent::Type type, const engine::Vec2& at) {
    engine::InputEvent event;
    event.type = type;
    event.position = at;
    // Sends the event and runs a whole frame, so its effect can be checked as soon as this
    // returns.
    world.frame(kDt, {event});
  }
  void inGame(mainScript::GAME_MODE mode) {
    start(mode);
    // Waits for the announcement's change to the InGame screen, so that presses reach a match in
    // progress. A failed wait leaves just this helper and not the calling test.
    ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).curScreen == Screen::InGame; },
                               3.0, kDt));
  }
};

TEST_F(RackRotation, APressOnTheRackTakesItOnlyBeforeTheBreakAndNeverInAChallenge) {
  struct Case {
    mainScript::GAME_MODE mode;
    int strikes;
    bool onRack;
    bool takes;
  };
  // The first two cases take the rack; each of the others has one thing against it: a press beside
  // the rack, a strike already made, or a challenge.
  const Case cases[] = {
      {mainScript::PRACTICE, 0, true, true},    {mainScript::CLASSIC, 0, true, true},
      {mainScript::PRACTICE, 0, false, false},  {mainScript::PRACTICE, 1, true, false},
      {mainScript::CHALLENGES, 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << int(c.mode) << " strikes " << c.strikes << " on rack " << c.onRack);
    inGame(c.mode);
    // Set after the match has started, so that the start cannot overwrite it.
    game.strikeCount = c.strikes;
    const Vec3 spot = c.onRack ? Vec3(1.0f, 3.6f, 1.0f) : Vec3(-11.0f, 3.6f, 11.0f);
    pointer(engine::InputEvent::Type::PointerDown, screenPointOf(spot));
    EXPECT_EQ(game.bRotatingRack, c.takes);
    pointer(engine::InputEvent::Type::PointerUp, screenPointOf(spot));
    EXPECT_FALSE(game.bRotatingRack);
  }
}

TEST_F(RackRotation, TheRackTurnsAboutTheCentreByTheSwipeAndKeepsItsTurn) {
  inGame(mainScript::PRACTICE);
  const Vec3 before = piecePos(0);
  world.frame(kDt);  // no press, no release
  game.bRotatingRack = true;
  // The swipe's two parts are added to give the turn in degrees: 3 + 2 = 5.
  game.inputValues = {3.0f, 2.0f};
  game.updateRackRotation();
  // The pieces turn about the vertical through the origin, so the expected place is the old
  // position vector rotated by 5 degrees.
  const Vec3 turned = engine::angleAxis(5.0f, engine::kUp) * before;
  EXPECT_TRUE(near(piecePos(0), turned, 1e-3f));
  EXPECT_NEAR(game.ballsParentObj->transform().eulerAngles().y, 5.0f, 1e-3f);
  game.bRotatingRack = false;
  // The swipe values are still set, yet with the flag off they turn nothing, and the turn already
  // made is kept.
  game.updateRackRotation();
  EXPECT_TRUE(near(piecePos(0), turned, 1e-3f));

  // The next rack stands on the recorded spots whatever the parent's turn.
  game.strikeCount = 6;
  game.ballsPottedCount = 4;
  game.ballsPottedArray = {3, 1};
  // The trigger is switched off first, so that finding it active afterwards shows that the new
  // rack can be turned again.
  game.rackRotateTouchTriggerObj->setActive(false);
  game.replaceAllBalls();
  EXPECT_EQ(game.strikeCount, 0);
  EXPECT_EQ(game.ballsPottedCount, 0);
  EXPECT_EQ(game.ballsPottedArray, (std::array<int, 2>{0, 0}));
  // The parent still has its 5 degrees here, so the pieces must be placed by world position; local
  // positions would come out turned.
  EXPECT_TRUE(near(piecePos(0), game.ballPositions[0]));
  EXPECT_TRUE(game.rackRotateTouchTriggerObj->activeSelf());
}

}  // namespace
