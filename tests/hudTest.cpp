// Pausing and resuming a match, the pause summary, leaving to the main menu, the coin
// display and scoreboard of a classic match, and where the banner shows.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/camera.h"
#include "scene/sceneNames.h"
#include "support/gameWorld.h"

namespace {

using testing_support::GameWorld;

constexpr double kFrame = 1.0 / 60.0;

// Each test gets a fresh world that has already run one frame. The reference is bound from the
// world, so the world must stay declared above it.
struct Hud : ::testing::Test {
  GameWorld world;
  mainScript& game = *world.game;

  Hud() { world.frame(kFrame); }
  // startGame takes no arguments, so mode and type have to be in the game's fields before the
  // call.
  void start(mainScript::GAME_MODE mode, mainScript::MODE_TYPE type) {
    game.gameMode = mode;
    game.modeType = type;
    game.startGame();
  }
  // A failed ASSERT here leaves only this helper. The failure is recorded, but the calling test
  // goes on with its next line.
  void playUntilToss() {
    ASSERT_TRUE(
        world.runUntil([&] { return game.tossDone && gameState(world.scene).ballIsStanding; }, 15));
  }
  bool guideShown() const { return game.guideFullLine->activeSelf(); }  // the chosen type: MED
};

// No match is started: the summary is built purely from the fields set for each row. The coin
// colour follows the assignment of the player on turn, so with black and white assigned in that
// order player 2 reads White.
TEST_F(Hud, ThePauseSummaryNamesThePlayerToMoveUnlessSolo) {
  // The last two members have defaults, so only the row for official rules needs to name them.
  struct Case {
    mainScript::GAME_MODE mode;
    mainScript::MODE_TYPE type;
    TURN turn;
    std::string text;
    bool official = false;
    std::array<mainScript::BALLS, 2> colours{mainScript::WHITE, mainScript::BLACK};
  };
  const Case cases[] = {
      {mainScript::CLASSIC, mainScript::TWO_PLAYER, PLAYER_2,
       "Player:  Kali\nTarget Coins:  Black"},
      {mainScript::CLASSIC, mainScript::SINGLE_PLAYER, PLAYER_1,
       "Player:  Adam\nTarget Coins:  White"},
      {mainScript::CLASSIC,
       mainScript::TWO_PLAYER,
       PLAYER_2,
       "Player:  Kali\nTarget Coins:  White\nOfficial rules:  BOARD 1   0 : 0",
       true,
       {mainScript::BLACK, mainScript::WHITE}},
      {mainScript::CHALLENGES, mainScript::SOLO, PLAYER_1, "Playing Challenges\nLevel: 4"},
      {mainScript::TIME_TRIAL, mainScript::SOLO, PLAYER_1, "Playing Time Trial\nBest Score: 750"},
      {mainScript::PRACTICE, mainScript::SOLO, PLAYER_1, "Playing Practice Mode\nRack: 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    game.playerNames = {"Adam", "Kali"};
    game.gameMode = c.mode;
    game.modeType = c.type;
    // Level and rack are stored counting from 0 and shown counting from 1: 3 reads as Level 4, and
    // 2 below reads as Rack 3.
    game.curChallengeLevel = 3;
    game.practiceCurRackNum = 2;
    game.officialRules = c.official;
    game.ballsAssignment = c.colours;
    gameState(world.scene).ttBestScore = 750;
    gameState(world.scene).currentTurn = c.turn;
    // The row before left the game paused. Without this reset the check of the flag below would
    // pass even if pausing did nothing.
    game.bGamePaused = false;
    game.pauseGameFunction();
    EXPECT_EQ(gameState(world.scene).pauseStatsText, c.text);
    EXPECT_TRUE(game.bGamePaused);
    EXPECT_EQ(game.screenToGoAfterMenuAnim, Screen::Pause);
  }
}

TEST_F(Hud, APauseStopsGameTimeAndAResumeGivesTheAimBack) {
  start(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  playUntilToss();
  game.pauseUnpauseGame();
  EXPECT_TRUE(game.bGamePaused);
  EXPECT_EQ(world.scene.time().timeScale(), 0.0f);
  const double before = world.scene.time().time();
  world.frames(30);
  // Exact equality is right here: at a time scale of 0 nothing may be added to game time, however
  // many frames run.
  EXPECT_EQ(world.scene.time().time(), before);

  // The guide is hidden by hand during the pause, so if it is visible afterwards the resume must
  // have brought it back.
  game.showGuideWithType(mainScript::NO);
  game.pauseUnpauseGame();
  EXPECT_FALSE(game.bGamePaused);
  EXPECT_EQ(world.scene.time().timeScale(), 1.0f);
  EXPECT_TRUE(guideShown());
}

// The two reasons for keeping the guide hidden are tried one at a time, the computer's turn first
// and then the striker in hand, so neither can hide a failure of the other.
TEST_F(Hud, AResumeLeavesTheGuideAwayWhileTheComputerPlaysOrTheStrikerIsInHand) {
  start(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  playUntilToss();
  for (bool computer : {true, false}) {
    SCOPED_TRACE(computer ? "computer's turn" : "striker in hand");
    game.aiPlaying = computer;
    game.bBallInHand = !computer;
    gameState(world.scene).currentTurn = computer ? PLAYER_2 : PLAYER_1;
    game.showGuideWithType(mainScript::NO);
    // The same call toggles both ways: the first pauses and the second resumes, so each round ends
    // unpaused and the next can start from there.
    game.pauseUnpauseGame();
    game.pauseUnpauseGame();
    EXPECT_FALSE(guideShown());
    // The display has to stay awake while the computer plays, and may go to sleep on the player's
    // own turn.
    EXPECT_EQ(world.app.screenSleepAllowed(), !computer);
  }
}

TEST_F(Hud, LeavingAMatchSavesItsTimeAndPiecesAndDropsTheComputersSuffix) {
  // The plain name is put both in the store and in the live array. Starting against the computer
  // adds the suffix to the live one, and leaving must bring back the plain form.
  game.store().setString("playerNames1", "Kali");
  game.playerNames[1] = "Kali";
  start(mainScript::CLASSIC, mainScript::SINGLE_PLAYER);
  EXPECT_EQ(game.playerNames[1], "Kali [ CPU ]");
  playUntilToss();
  gameState(world.scene).totalBallsPocketed = 7;
  game.pauseUnpauseGame();
  // The bound checked at the end is ten seconds as well, so counting the pause would be enough to
  // break it.
  world.frames(600);  // ten paused seconds count for nothing
  game.quitToMainMenu();

  EXPECT_FALSE(game.bGamePaused);
  EXPECT_EQ(world.scene.time().timeScale(), 1.0f);
  EXPECT_EQ(game.playerNames[1], "Kali");
  EXPECT_EQ(game.screenToGoAfterMenuAnim, Screen::MainMenu);
  // Leaving only switches the pieces off; the array still holds them afterwards.
  for (engine::GameObject* piece : game.ballsArray) EXPECT_FALSE(piece->activeSelf());
  EXPECT_EQ(game.store().getInt("totalBallsPocketed", 0), 7);
  EXPECT_LT(gameState(world.scene).totalTimePlayed, 10) << "only the unpaused seconds of the match";
}

// The colour belongs to the assignment and not to the seat, so both players are tried with both
// assignments. With black and white assigned, player 1 must get picture 1.
TEST_F(Hud, TheCoinDisplayShowsTheColourOfThePlayerOnTurn) {
  using B = mainScript::BALLS;
  struct Case {
    const char* name;
    std::array<B, 2> colours;
    TURN turn;
    int picture;  // 0 white, 1 black
  };
  const Case cases[] = {
      {"player 1 white", {B::WHITE, B::BLACK}, PLAYER_1, 0},
      {"player 2 black", {B::WHITE, B::BLACK}, PLAYER_2, 1},
      {"a board player 2 broke: player 1 black", {B::BLACK, B::WHITE}, PLAYER_1, 1},
      {"a board player 2 broke: player 2 white", {B::BLACK, B::WHITE}, PLAYER_2, 0},
  };
  start(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.ballsAssignment = c.colours;
    gameState(world.scene).currentTurn = c.turn;
    // Forty frames are about 0.67 s, longer than the refresh interval, so at least one refresh
    // falls after the change of turn.
    world.frames(40);  // the display refreshes every half second
    EXPECT_EQ(game.guiBallDisplayImg->sprite, "guiballs/" + std::to_string(c.picture));
  }
}

// Players count from 0 here and from 1 in the scene's names, so player 1 gives ScoreBoard/Player2.
// The object must exist, as the result is dereferenced unchecked.
engine::GameObject& plate(const mainScript& game, int player) {
  return *game.scene().find("Canvas/InGame/ScoreBoard/Player" + std::to_string(player + 1));
}

// Both the child path and the component must exist: neither pointer is tested before use.
template <class T>
const T& partOf(const engine::GameObject& object, const char* path) {
  return *object.find(path)->getComponent<T>();
}

// The comparisons are strict, so rectangles that merely touch do not overlap: for spans 0 to 10
// and 10 to 20, the test 10 < 10 fails.
bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

engine::ui::Rect screenRectOf(const engine::GameObject& object) {
  return engine::ui::RectTransform::of(object)->screenRect();
}

TEST_F(Hud, TheScoreboardShowsBothPlayersTheirCoinsTheQueenAndWhoIsOnTurn) {
  start(mainScript::CLASSIC, mainScript::TWO_PLAYER);
  playUntilToss();
  game.playerNames = {"Asha", "Ravi"};
  gameState(world.scene).currentTurn = PLAYER_2;
  game.ballsPottedArray = {2, 5};
  game.curQueenState = mainScript::POTTED_BY_P2;
  // The values above are written straight into the game, so a frame has to run before the
  // scoreboard can show them.
  world.frame(kFrame);
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    // The local variable hides the function of the same name even within its own initialiser,
    // hence the leading colons.
    const engine::GameObject& plate = ::plate(game, p);
    ASSERT_TRUE(plate.activeInHierarchy());
    EXPECT_EQ(partOf<engine::ui::Text>(plate, "Name").text, game.playerNames[size_t(p)]);
    EXPECT_EQ(partOf<engine::ui::Image>(plate, "Coin").sprite, "guiballs/" + std::to_string(p));
    EXPECT_EQ(partOf<engine::ui::Text>(plate, "Count").text, p == 0 ? "2 / 9" : "5 / 9");
    EXPECT_EQ(plate.find("Queen")->activeSelf(), p == 1) << "only the player who covered her";
    EXPECT_EQ(plate.find("TurnMarker")->activeSelf(), p == 1);
  }
  // The coin display sits beside the plate on turn, inside the screen.
  const engine::ui::Rect coin = screenRectOf(*game.guiBallDisplayObj);
  const engine::ui::Rect right = screenRectOf(plate(game, 1));
  EXPECT_FALSE(overlap(coin, right));
  EXPECT_LT(coin.max().x, right.min.x);
  // The display is one width wide itself, so this allows a gap of less than two widths between it
  // and the plate.
  EXPECT_GT(coin.min.x, right.min.x - 3.0f * coin.width());

  gameState(world.scene).currentTurn = PLAYER_1;
  world.frame(kFrame);
  EXPECT_TRUE(plate(game, 0).find("TurnMarker")->activeSelf());
  EXPECT_FALSE(plate(game, 1).find("TurnMarker")->activeSelf());
  // With the turn back at player 1 the display has to change sides, now standing to the right of
  // the left plate.
  EXPECT_GT(screenRectOf(*game.guiBallDisplayObj).min.x, screenRectOf(plate(game, 0)).max().x);

  game.quitToMainMenu();
  start(mainScript::TIME_TRIAL, mainScript::SOLO);
  playUntilToss();
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(plate(game, p).activeSelf()) << "classic matches only";
}

// Waiting for a shot, no frame switches an object or component off and on again: each such
// change makes the scene list its components anew and the canvas look for its layouts again.
TEST_F(Hud, AMatchWaitingForAShotLeavesTheSceneTreeAsItIs) {
  const std::pair<mainScript::GAME_MODE, mainScript::MODE_TYPE> modes[] = {
      {mainScript::CLASSIC, mainScript::TWO_PLAYER},
      {mainScript::CHALLENGES, mainScript::SOLO},
      {mainScript::TIME_TRIAL, mainScript::SOLO},
      {mainScript::PRACTICE, mainScript::SOLO},
  };
  for (auto [mode, type] : modes) {
    SCOPED_TRACE(int(mode));
    start(mode, type);
    playUntilToss();
    // One extra frame lets changes that come with the end of the toss happen before counting
    // starts.
    world.frame(kFrame);
    int changed = 0;
    for (int i = 0; i < 30; ++i) {
      // Something switched off and on again within one frame looks unchanged afterwards, but the
      // version number gives it away. The sum counts frames with a change, not single changes.
      const unsigned before = world.scene.structureVersion();
      world.frame(kFrame);
      changed += world.scene.structureVersion() != before;
    }
    EXPECT_EQ(changed, 0);
    game.quitToMainMenu();
  }
}

// Once slid in, the banner covers neither the scoreboard, the time-trial read-outs nor any of
// the playing area as the in-game camera sees it.
TEST_F(Hud, TheBannerKeepsClearOfTheHudAndThePlayingArea) {
  for (auto mode : {mainScript::CLASSIC, mainScript::TIME_TRIAL}) {
    SCOPED_TRACE(mode);
    start(mode, mode == mainScript::CLASSIC ? mainScript::TWO_PLAYER : mainScript::SOLO);
    playUntilToss();
    world.frames(120);  // the camera settles behind player 1
    game.showNotification("FOUL!\nStriker Pocketed", 3.0f);
    world.frames(60);
    const engine::ui::Rect banner = screenRectOf(*game.notificationObj);
    // A banner with hardly any height would keep clear of everything too easily, so its size is
    // checked before its position.
    ASSERT_GT(banner.height(), 40.0f);
    const std::string hud = "Canvas/InGame/";
    for (const char* path :
         {"ScoreBoard/Player1", "ScoreBoard/Player2", "GuiScoreDisplay",
          "GuiScoreDisplay/MultiplierText", "RightSideText", "BTBBallsDisplay"}) {
      SCOPED_TRACE(path);
      const engine::GameObject& element = *game.scene().find(hud + path);
      // Elements that the current mode hides have nothing to be covered; the two modes between
      // them bring up different ones.
      if (element.activeInHierarchy()) EXPECT_FALSE(overlap(banner, screenRectOf(element)));
    }
    const engine::Camera& camera = *game.scene().mainCamera();
    const engine::Vec2 screen = game.scene().app().screenSize();
    // The area is a flat square centred on the origin. With all of it in front of the camera, its
    // picture lies within the four projected corners, so checking those is enough for the whole
    // area.
    const float h = scene::sizes::kBoardHalfSize;
    for (float x : {-h, h})
      for (float z : {-h, h}) {
        const engine::Vec3 corner(x, scene::sizes::kSurfaceY, z);
        const engine::Vec2 seen(camera.worldToScreenPoint(corner, screen));
        EXPECT_GT(seen.y, banner.max().y) << "corner " << x << ", " << z;
      }
    game.quitToMainMenu();
  }
}

// In a time trial the clock sits over the power meter: the slider's handle at full power
// stays clear of it, with room to spare.
TEST_F(Hud, TheClockKeepsClearOfThePowerMetersHandleAtFullPower) {
  start(mainScript::TIME_TRIAL, mainScript::SOLO);
  playUntilToss();
  world.frames(60);  // the meters have slid in
  const std::string hud = "Canvas/InGame/";
  engine::GameObject& slider = *game.scene().find(hud + "PowerMeters/Parent/SetPower/Slider");
  // The slider is set directly, without playing a shot, and the next frame lets the handle move
  // before its rectangle is read.
  slider.getComponent<engine::ui::Slider>()->setValueWithoutNotify(1.0f);
  world.frame(kFrame);
  const engine::ui::Rect handle = screenRectOf(*slider.find("Handle"));
  for (const char* path : {"RightSideText", "RightSideText/Title"}) {
    SCOPED_TRACE(path);
    const engine::ui::Rect clock = screenRectOf(*game.scene().find(hud + path));
    EXPECT_FALSE(overlap(clock, handle));
    // Of the two differences, the one for the side the clock is on is positive when they are
    // apart. With the handle at 100 to 120 and the clock at 130 to 150 they are -50 and 10, so the
    // gap is 10. On a screen 720 high it must exceed 7.2.
    const float gap = std::max(handle.min.y - clock.max().y, clock.min.y - handle.max().y);
    EXPECT_GT(gap, 0.01f * game.scene().app().screenSize().y) << "a hair apart";
  }
}

}  // namespace
