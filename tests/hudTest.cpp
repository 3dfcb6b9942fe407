// Pausing and resuming a match, the pause summary, leaving to the main menu and the coin
// display of a classic match.
#include <gtest/gtest.h>

#include <string>

#include "support/gameWorld.h"

namespace {

using testing_support::GameWorld;

constexpr double kFrame = 1.0 / 60.0;

struct Hud : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  Hud() { world.frame(kFrame); }
  void start(mainScript::GAME_MODE mode, mainScript::MODE_TYPE type) {
    game.gameMode = mode;
    game.modeType = type;
    game.startGame();
  }
  void playUntilToss() {
    ASSERT_TRUE(world.runUntil([&] { return game.tossDone && mainScript::ballIsStanding; }, 15));
  }
  bool guideShown() const { return game.guideFullLine->activeSelf(); }  // the chosen type: MED
};

TEST_F(Hud, ThePauseSummaryNamesThePlayerToMoveUnlessSolo) {
  struct Case {
    mainScript::GAME_MODE mode;
    mainScript::MODE_TYPE type;
    TURN turn;
    std::string text;
  };
  const Case cases[] = {
      {mainScript::CLASSIC, mainScript::TWO_PLAYER, PLAYER_2,
       "Player:  Kali\nTarget Coins:  Black"},
      {mainScript::CLASSIC, mainScript::SINGLE_PLAYER, PLAYER_1,
       "Player:  Adam\nTarget Coins:  White"},
      {mainScript::CHALLENGES, mainScript::SOLO, PLAYER_1, "Playing Challenges\nLevel: 4"},
      {mainScript::TIME_TRIAL, mainScript::SOLO, PLAYER_1, "Playing Time Trial\nBest Score: 750"},
      {mainScript::PRACTICE, mainScript::SOLO, PLAYER_1, "Playing Practice Mode\nRack: 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    game.playerNames = {"Adam", "Kali"};
    game.gameMode = c.mode;
    game.modeType = c.type;
    game.curChallengeLevel = 3;
    game.practiceCurRackNum = 2;
    mainScript::ttBestScore = 750;
    mainScript::currentTurn = c.turn;
    game.bGamePaused = false;
    game.pauseGameFunction();
    EXPECT_EQ(mainScript::pauseStatsText, c.text);
    EXPECT_TRUE(game.bGamePaused);
    EXPECT_EQ(game.screenToGoAfterMenuAnim, "Pause");
  }
  mainScript::ttBestScore = 0;
  mainScript::currentTurn = PLAYER_1;
}

TEST_F(Hud, APauseStopsGameTimeAndAResumeGivesTheAimBack) {
  start(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  playUntilToss();
  game.pauseUnpauseGame();
  EXPECT_TRUE(game.bGamePaused);
  EXPECT_EQ(world.scene.time().timeScale(), 0.0f);
  const double before = world.scene.time().time();
  world.frames(30);
  EXPECT_EQ(world.scene.time().time(), before);

  game.showGuideWithType(mainScript::NO);
  game.pauseUnpauseGame();
  EXPECT_FALSE(game.bGamePaused);
  EXPECT_EQ(world.scene.time().timeScale(), 1.0f);
  EXPECT_TRUE(guideShown());
}

TEST_F(Hud, AResumeLeavesTheGuideAwayWhileTheComputerPlaysOrTheStrikerIsInHand) {
  start(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  playUntilToss();
  for (bool computer : {true, false}) {
    SCOPED_TRACE(computer ? "computer's turn" : "striker in hand");
    game.aiPlaying = computer;
    game.bBallInHand = !computer;
    mainScript::currentTurn = computer ? PLAYER_2 : PLAYER_1;
    game.showGuideWithType(mainScript::NO);
    game.pauseUnpauseGame();
    game.pauseUnpauseGame();
    EXPECT_FALSE(guideShown());
    EXPECT_EQ(world.app.screenSleepAllowed(), !computer);
  }
  mainScript::currentTurn = PLAYER_1;
}

TEST_F(Hud, LeavingAMatchSavesItsTimeAndPiecesAndDropsTheComputersSuffix) {
  game.store().setString("playerNames1", "Kali");
  game.playerNames[1] = "Kali";
  start(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  EXPECT_EQ(game.playerNames[1], "Kali [ CPU ]");
  playUntilToss();
  mainScript::totalBallsPocketed = 7;
  game.pauseUnpauseGame();
  world.frames(600);  // ten paused seconds count for nothing
  game.quitToMainMenu();

  EXPECT_FALSE(game.bGamePaused);
  EXPECT_EQ(world.scene.time().timeScale(), 1.0f);
  EXPECT_EQ(game.playerNames[1], "Kali");
  EXPECT_EQ(game.screenToGoAfterMenuAnim, "MainMenu");
  for (engine::GameObject* piece : game.ballsArray) EXPECT_FALSE(piece->activeSelf());
  EXPECT_EQ(game.store().getInt("totalBallsPocketed", 0), 7);
  EXPECT_LT(mainScript::totalTimePlayed, 10) << "only the unpaused seconds of the match";
  mainScript::totalBallsPocketed = mainScript::totalTimePlayed = 0;
}

TEST_F(Hud, TheCoinDisplayShowsTheColourOfThePlayerOnTurn) {
  start(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  for (TURN turn : {PLAYER_1, PLAYER_2}) {
    mainScript::currentTurn = turn;
    world.frames(40);  // the display refreshes every half second
    EXPECT_EQ(game.guiBallDisplayImg->sprite, "guiballs/" + std::to_string(int(turn)));
  }
  mainScript::currentTurn = PLAYER_1;
}

}  // namespace
