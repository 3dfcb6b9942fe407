// The end of a match: both results screens and their buttons, the win sound, challenge
// unlocking, the time-trial best, the lifetime statistics; the next rack of a solo mode.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "game/challengeArrays.h"
#include "platform/framePace.h"
#include "platform/ui/ui.h"
#include "scene/content/resourcePaths.h"
#include "support/gameWorld.h"
#include "ui/confetti.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using testing_support::GameWorld;
using G = mainScript;

// Frame length in seconds for the whole file. Delays are checked to 0.02 s, two of these frames,
// so a longer step would need wider tolerances.
constexpr double kDt = 0.01;

bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::distance(a, b) < eps; }

// The whole game, past its scene start, with helpers to start and end matches.
struct Match {
  // world has to be declared before game: members are initialised in declaration order, and the
  // reference is bound to the object world already holds.
  GameWorld world;
  G& game = *world.game;

  // On a store file when one is named, as a fresh start of the game on it.
  explicit Match(const std::string& storeFile = "") {
    // The file's store replaces the world's own before the first frame, so that by the end of that
    // frame the game state holds what the file had saved. Without a name the world keeps the store
    // it was made with.
    if (!storeFile.empty()) {
      auto opened = engine::SettingsStore::open(storeFile);
      EXPECT_EQ(opened.status, engine::SettingsStore::Status::Opened);
      world.settings = std::move(opened.store);
    }
    world.frame(kDt);
  }

  bool reachScreen(Screen screen) { return world.showsScreen(screen, 3.0, kDt); }
  // Started and past the toss: play is open.
  void start(G::GAME_MODE mode, G::MODE_TYPE type) {
    // Mode and type are set before startGame, and the helper then runs up to ten seconds of game
    // time for the toss. A failed ASSERT here returns from this helper only; the calling test
    // carries on.
    game.gameMode = mode;
    game.modeType = type;
    game.startGame();
    ASSERT_TRUE(world.runUntil([&] { return game.tossDone; }, 10.0, kDt));
    ASSERT_EQ(gameState(world.scene).curScreen, Screen::InGame);
  }
  void startChallenge(int level) {
    game.curChallengeLevel = level;
    start(G::CHALLENGES, G::SOLO);
  }
  // Game times of the win sound's plays so far.
  std::vector<double> winSounds() const {
    std::vector<double> times;
    for (const auto& play : world.audio.plays())
      if (play.clip == content::paths::kWin) times.push_back(play.time);
    return times;
  }
  double endedAt = 0;
  // Notes the game time just before ending the match, as the starting point for
  // expectWinSoundAfter. A test that calls gameCompleteEvent itself leaves endedAt at 0 and cannot
  // use that check.
  void end() {
    endedAt = world.scene.time().time();
    game.gameCompleteEvent();
  }
  // The win sound plays once, `delay` seconds after the match ended.
  void expectWinSoundAfter(double delay) {
    // Part of the delay has usually passed while the results screen came up, so only the remainder
    // is run, plus 0.2 s of slack. For a match ended at 5.0 with a delay of 0.7 and the clock now
    // at 5.3, that is 5.0 + 0.7 + 0.2 - 5.3 = 0.6 s.
    world.runUntil([&] { return !winSounds().empty(); },
                   endedAt + delay + 0.2 - world.scene.time().time(), kDt);
    ASSERT_EQ(winSounds().size(), 1u);
    EXPECT_NEAR(winSounds()[0] - endedAt, delay, 0.02);
  }
  // Runs 100 frames, one second, which outlasts both delays used in this file, 0.7 s and 0.3 s.
  // Sounds from before the match end count too, so clear the audio log first.
  void expectNoWinSound() {
    world.frames(int(1.0 / kDt), kDt);
    EXPECT_TRUE(winSounds().empty());
  }
  bool shown(const engine::GameObject* object) const { return object->activeSelf(); }
  // Gives -1 for a key that was never written, which sets "not saved" apart from a saved 0.
  int stored(const std::string& key) const { return world.settings.getInt(key, -1); }
  void tap(const std::string& path) { world.tap(path, kDt); }
};

// Matches under the tournament rules count in statistics of their own.
TEST(MatchEnd, ClassicResultsShowBothPlayersMarkTheWinnerAndCountOnlyMatchesAgainstTheComputer) {
  struct Case {
    const char* name;
    G::MODE_TYPE type;
    int winner;
    bool winSound;
    int wonAdded, playedAdded;
    bool official = false;
  };
  // wonAdded and playedAdded are the expected increases of one pair of counters; official chooses
  // which pair. Matches between two players add nothing to either, whoever wins.
  const Case cases[] = {
      {"lost to the computer", G::SINGLE_PLAYER, 1, false, 0, 1},
      {"won against the computer", G::SINGLE_PLAYER, 0, true, 1, 1},
      {"two players, first wins", G::TWO_PLAYER, 0, true, 0, 0},
      {"two players, second wins", G::TWO_PLAYER, 1, true, 0, 0},
      {"official, lost to the computer", G::SINGLE_PLAYER, 1, false, 0, 1, true},
      {"official, won against the computer", G::SINGLE_PLAYER, 0, true, 1, 1, true},
      {"official, two players", G::TWO_PLAYER, 0, true, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match m;
    G& g = m.game;
    // The four counters start at different values, so a mix-up between them shows. They are set in
    // the game state and not in the settings, so a stored value can only come from the game
    // writing it.
    gameState(m.world.scene).totalGamesWonSinglePlayer = 4;
    gameState(m.world.scene).totalGamesPlayed = 9;
    gameState(m.world.scene).officialGamesWon = 1;
    gameState(m.world.scene).officialGamesPlayed = 2;
    gameState(m.world.scene).chosenAvatar = {2, 0};
    g.playerNames = {"Ann", "Bob"};
    g.officialRules = c.official;
    m.start(G::CLASSIC, c.type);
    // Stale text from an earlier result: the classic cases expect it to be emptied, not merely
    // left alone.
    g.gmOverRackText->text = "left over";
    // Forgets the sounds made while the match started, so the win sound is counted from here on.
    m.world.audio.clear();

    g.gameWinner = c.winner;
    m.end();
    EXPECT_TRUE(g.bGameOver);
    ASSERT_TRUE(m.reachScreen(Screen::GameOver));
    const std::string cpu = c.type == G::SINGLE_PLAYER ? " [ CPU ]" : "";
    EXPECT_EQ(g.gmOverNameTexts[0]->text, "Ann");
    EXPECT_EQ(g.gmOverNameTexts[1]->text, "Bob" + cpu);
    for (size_t p = 0; p < 2; ++p) {
      const engine::Texture* avatar =
          gameState(m.world.scene).avatarTexArray[size_t(gameState(m.world.scene).chosenAvatar[p])];
      ASSERT_NE(avatar, nullptr);
      EXPECT_EQ(g.gmOverAvatarObjs[p]->getComponent<engine::ui::Image>()->sprite, avatar->path);
    }
    EXPECT_EQ(g.gmOverWinnerParentTrans->parent(),
              &g.gmOverAvatarObjs[size_t(c.winner)]->transform());
    EXPECT_EQ(g.gmOverRackText->text, c.official ? "BOARDS   TOTAL 0 : 0" : "");
    EXPECT_EQ(engine::paceOf(m.world.scene, {}), engine::FramePace::Display)
        << "the confetti falls at the display's rate";

    if (c.winSound) {
      m.expectWinSoundAfter(0.7);
    } else {
      m.expectNoWinSound();
    }
    // Splits the expected increase between the two pairs, leaving 0 for the pair that must not
    // change. An official win over the computer gives officialWon 1 and officialPlayed 1, with
    // both classic values 0.
    const int classicWon = c.official ? 0 : c.wonAdded, officialWon = c.official ? c.wonAdded : 0;
    const int classicPlayed = c.official ? 0 : c.playedAdded;
    const int officialPlayed = c.official ? c.playedAdded : 0;
    EXPECT_EQ(gameState(m.world.scene).totalGamesWonSinglePlayer, 4 + classicWon);
    EXPECT_EQ(gameState(m.world.scene).totalGamesPlayed, 9 + classicPlayed);
    EXPECT_EQ(gameState(m.world.scene).officialGamesWon, 1 + officialWon);
    EXPECT_EQ(gameState(m.world.scene).officialGamesPlayed, 2 + officialPlayed);
    // A counter that went up is stored with its new value: 4 + 1 = 5, 9 + 1 = 10, 1 + 1 = 2 and 2
    // + 1 = 3. One that did not change is not written at all, hence -1.
    EXPECT_EQ(m.stored("totalGamesWonSinglePlayer"), classicWon ? 5 : -1);
    EXPECT_EQ(m.stored("totalGamesPlayed"), classicPlayed ? 10 : -1);
    EXPECT_EQ(m.stored("officialGamesWon"), officialWon ? 2 : -1);
    EXPECT_EQ(m.stored("officialGamesPlayed"), officialPlayed ? 3 : -1);
    // The sound checks have already used up some of the confetti's time, so a further full
    // kSeconds is certain to reach past its end.
    m.world.frames(int(confetti::kSeconds / kDt), kDt);
    EXPECT_EQ(engine::paceOf(m.world.scene, {}), engine::FramePace::Slow) << "once it has fallen";
  }
}

// Drawn at the same place on the winner's portrait, whoever won this match or the last.
TEST(MatchEnd, MarkerSitsAtTheSamePlaceOnEitherWinner) {
  Match match;
  G& game = match.game;
  using engine::ui::RectTransform;
  // Plays a match to its results screen and returns the marker's centre relative to the winner's
  // portrait, in canvas coordinates. It returns a value, so it uses EXPECT_TRUE: the ASSERT macros
  // need a function returning void.
  const auto markerOffset = [&](int winner) {
    match.start(G::CLASSIC, G::TWO_PLAYER);
    game.gameWinner = winner;
    game.gameCompleteEvent();
    EXPECT_TRUE(match.reachScreen(Screen::GameOver));
    const auto centre = [](const engine::GameObject& o) {
      return RectTransform::of(o)->canvasRect().centre();
    };
    return centre(game.gmOverWinnerParentTrans->gameObject()) -
           centre(*game.gmOverAvatarObjs[size_t(winner)]);
  };
  // The initialisers run from left to right in the same game, so the second player wins first and
  // the marker then has to move back to the first player's portrait. An offset left over from the
  // earlier parent would show up here.
  const engine::Vec2 onSecond = markerOffset(1), onFirst = markerOffset(0);
  EXPECT_NEAR(onFirst.x, onSecond.x, 1e-3f);
  EXPECT_NEAR(onFirst.y, onSecond.y, 1e-3f);
  EXPECT_NEAR(onFirst.x, 0.0f, 1e-3f);  // centred over the portrait
  EXPECT_GT(onFirst.y, 0.0f);           // and above its middle
}

TEST(MatchEnd, MatchEndSavesThePlayTimeAndThePocketedPieces) {
  Match match;
  G& game = match.game;
  GameWorld& world = match.world;
  match.start(G::CLASSIC, G::TWO_PLAYER);
  world.frames(300, kDt);  // three seconds of play after the start
  // Set after the three seconds of play, so the sum is known. With timeAlreadySaved at 0 the whole
  // game clock counts, not just the time since the match started, and in whole seconds: a clock at
  // 5.4 adds 5 and gives 105.
  gameState(world.scene).totalTimePlayed = 100;
  game.timeAlreadySaved = 0;
  gameState(world.scene).totalBallsPocketed = 37;
  const int now = int(world.scene.time().time());
  game.gameCompleteEvent();
  EXPECT_EQ(gameState(world.scene).totalTimePlayed, 100 + now);
  EXPECT_EQ(match.stored("totalTimePlayed"), 100 + now);
  EXPECT_EQ(match.stored("totalBallsPocketed"), 37);
}

TEST(MatchEnd, TimeTrialShowsTheScoreAndKeepsTheBest) {
  struct Case {
    const char* name;
    int best, score;
    const char* bestLine;
    int storedBest;  // -1: nothing written
  };
  // Only a score above the best is marked NEW and stored. A tie is not a new best, nor is a first
  // trial that ends on 0.
  const Case cases[] = {
      {"ties the best", 500, 500, "BEST SCORE: 500", -1},
      {"first trial, nothing scored", 0, 0, "BEST SCORE: 0", -1},
      {"below the best", 500, 250, "BEST SCORE: 500", -1},
      {"beats the best", 500, 750, "<color=#f90>NEW</color> BEST SCORE: 750", 750},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match m;
    G& g = m.game;
    gameState(m.world.scene).totalGamesPlayed = 2;
    m.start(G::TIME_TRIAL, G::SOLO);
    // Put in after the start and only in the game state, so that storedBest stays -1 unless the
    // match end writes the key.
    gameState(m.world.scene).ttBestScore = c.best;
    g.updateScore(c.score);
    m.world.audio.clear();

    m.end();
    EXPECT_TRUE(g.bGameOver);
    ASSERT_TRUE(m.reachScreen(Screen::GameOverSolo));
    EXPECT_EQ(g.gmOverSoloScoreText->text, std::to_string(c.score));
    EXPECT_EQ(g.gmOverSoloScoreBestText->text, c.bestLine);
    EXPECT_EQ(gameState(m.world.scene).ttBestScore, std::max(c.best, c.score));
    EXPECT_EQ(m.stored("ttBestScore"), c.storedBest);
    EXPECT_TRUE(m.shown(g.gmOverSoloScoreParticleObj));
    EXPECT_TRUE(m.shown(g.gmOverSoloPlayAgainBtn));
    EXPECT_FALSE(m.shown(g.gmOverSoloNextLevelBtn));
    m.expectWinSoundAfter(0.3);
    EXPECT_EQ(gameState(m.world.scene).totalGamesPlayed, 3);
    EXPECT_EQ(m.stored("totalGamesPlayed"), 3);
    EXPECT_EQ(m.stored("totalGamesWonSinglePlayer"), -1);
  }
}

TEST(MatchEnd, ChallengeResultUnlocksTheNextLevelButNeverLowersTheStoredOne) {
  struct Case {
    const char* name;
    int level, storedBefore;
    bool won;
    int levelAfter, storedAfter;
  };
  // levelAfter is the level to play next, storedAfter the furthest one unlocked. Winning level 5
  // with 12 stored moves play on to 6 but keeps 12. Level 29 is the last, so winning it leaves
  // both at 29.
  const Case cases[] = {
      {"wins the newest level", 3, 3, true, 4, 4},
      {"wins an older level", 5, 12, true, 6, 12},
      {"wins the last level", 29, 29, true, 29, 29},
      {"fails", 7, 7, false, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Match m;
    G& g = m.game;
    m.world.settings.setInt("curChallengeLevel", c.storedBefore);
    gameState(m.world.scene).totalGamesPlayed = 0;
    m.startChallenge(c.level);
    m.world.audio.clear();

    // Set after the start and before the end, because gameCompleteEvent chooses the texts, the
    // button and the unlocking from it.
    g.bChallengeWon = c.won;
    m.end();
    ASSERT_TRUE(m.reachScreen(Screen::GameOverSolo));
    EXPECT_EQ(g.gmOverSoloScoreText->text, c.won ? "LEVEL COMPLETED" : "LEVEL FAILED");
    EXPECT_EQ(g.gmOverSoloScoreBestText->text, "");
    EXPECT_EQ(m.shown(g.gmOverSoloScoreParticleObj), c.won);
    EXPECT_EQ(m.shown(g.gmOverSoloNextLevelBtn), c.won);
    EXPECT_EQ(m.shown(g.gmOverSoloPlayAgainBtn), !c.won);
    EXPECT_EQ(g.curChallengeLevel, c.levelAfter);
    EXPECT_EQ(m.stored("curChallengeLevel"), c.storedAfter);
    if (c.won) {
      m.expectWinSoundAfter(0.3);
    } else {
      m.expectNoWinSound();
    }
    EXPECT_EQ(m.stored("totalGamesPlayed"), 1);
  }
}

// The button the result shows starts the level curChallengeLevel holds: the next after a win,
// the same after a failure.
TEST(MatchEnd, ResultButtonsStartTheLevelToPlay) {
  struct Case {
    bool won;
    const char* button;
    int levelPlayed;
  };
  for (const Case& c : {Case{true, "NextLevelBtn", 4}, Case{false, "PlayAgainBtn", 3}}) {
    SCOPED_TRACE(c.button);
    Match m;
    G& g = m.game;
    m.world.settings.setInt("curChallengeLevel", 3);
    m.startChallenge(3);
    g.bChallengeWon = c.won;
    m.end();
    ASSERT_TRUE(m.reachScreen(Screen::GameOverSolo));

    m.tap("Canvas/GameOverSolo/" + std::string(c.button));
    ASSERT_TRUE(m.reachScreen(Screen::InGame));
    EXPECT_FALSE(g.bGameOver);
    EXPECT_EQ(g.curChallengeLevel, c.levelPlayed);
    // Checks the layout on the board and not just the level number: ballsArray[9] must stand on
    // the level's first target. The table is flat, so a target's y becomes the world's z, at the
    // fixed height of the pieces.
    const auto& targets = challengeArrays::normalPos[size_t(c.levelPlayed)];
    const Vec3 firstTarget = g.ballsArray[9]->transform().position();
    EXPECT_TRUE(near(firstTarget, {targets[0].x, G::BALLS_DEFAULT_Y_POS, targets[0].y}));
  }
}

TEST(MatchEnd, ClassicPlayAgainStartsTheSameSetUp) {
  Match match;
  G& game = match.game;
  game.playerNames = {"Ann", "Bob"};
  match.start(G::CLASSIC, G::SINGLE_PLAYER);
  game.gameWinner = 0;
  game.gameCompleteEvent();
  ASSERT_TRUE(match.reachScreen(Screen::GameOver));
  match.tap("Canvas/GameOver/PlayAgainBtn");
  ASSERT_TRUE(match.reachScreen(Screen::InGame));
  EXPECT_FALSE(game.bGameOver);
  EXPECT_EQ(game.gameMode, G::CLASSIC);
  EXPECT_EQ(game.modeType, G::SINGLE_PLAYER);
  EXPECT_EQ(game.playerNames[1], "Bob [ CPU ]");  // the tag is not added twice
}

TEST(MatchEndOnFile, NewBestAndGamesPlayedSurviveARestart) {
  // The process id keeps test runs going on at the same time out of each other's files. Removing
  // the directory first clears what an aborted run with the same id may have left, since an old
  // best score would break the check for 0.
  const fs::path dir = fs::temp_directory_path() / ("carrom-matchend-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string file = (dir / "settings.db").string();
  {
    // The braces end this Match, and its store with it, before the second one opens the same file,
    // as a real restart would.
    Match m(file);
    EXPECT_EQ(gameState(m.world.scene).ttBestScore, 0);
    m.start(G::TIME_TRIAL, G::SOLO);
    m.game.updateScore(1250);
    m.game.gameCompleteEvent();
    const engine::ui::Text& best = *m.game.gmOverSoloScoreBestText;
    EXPECT_EQ(best.text, "<color=#f90>NEW</color> BEST SCORE: 1250");
    // The screen shows the mark-up as colour: NEW in orange, the rest plain.
    const auto runs = best.runs();
    // The tags split the line into two runs and do not appear in either; the space after the
    // closing tag belongs to the second run.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "NEW");
    EXPECT_EQ(runs[0].colour, *engine::ui::parseHexColour("#f90"));
    EXPECT_EQ(runs[1].text, " BEST SCORE: 1250");
    EXPECT_EQ(runs[1].colour, best.colour);
  }
  {
    Match m(file);
    EXPECT_EQ(gameState(m.world.scene).ttBestScore, 1250);
    EXPECT_EQ(gameState(m.world.scene).totalGamesPlayed, 1);
  }
  fs::remove_all(dir);
}

// Everything pocketed, the striker off its spot: the next rack starts, nothing else does.
TEST(MatchEnd, NextSoloRackResetsTheRackAndKeepsTheRun) {
  for (auto mode : {G::TIME_TRIAL, G::PRACTICE}) {
    SCOPED_TRACE(int(mode));
    Match m;
    G& g = m.game;
    m.start(mode, G::SOLO);
    // From here to practiceCurRackNum comes the progress of the run, which must survive. From
    // strikeCount onwards comes the state of the rack, all of it moved away from its starting
    // value so that a reset can be seen.
    g.updateScore(4250);
    g.ttScoreMultiplier = 2.5f;
    g.ttBackToBackPots = 3;
    g.ttCurrentRackNum = 2;
    g.practiceCurRackNum = 4;
    g.strikeCount = 12;
    g.ballsPottedCount = 19;
    g.ballsPottedArray = {9, 9};
    g.cueBallPotted = true;
    for (engine::GameObject* piece : g.ballsArray) piece->setActive(false);
    g.thisTransform->setPosition({5.0f, 2.0f, 3.0f});
    g.thisRigidbody->setVelocity({4.0f, 0.0f, 1.0f});
    g.rackRotateTouchTriggerObj->setActive(false);

    g.soloModesNextRack();
    // No frame runs between the call and these checks, so they see the reset itself before the
    // physics can move a piece.
    EXPECT_TRUE(near(g.thisTransform->position(), G::CUEBALL_START_POS));
    EXPECT_TRUE(near(g.thisRigidbody->velocity(), Vec3(0.0f)));
    // An exact comparison: the height stays frozen and nothing else may be, or the striker could
    // not slide or turn freely.
    EXPECT_EQ(g.thisRigidbody->constraints(), unsigned(engine::kFreezePositionY));
    EXPECT_TRUE(near(g.cueParentObj->transform().position(), G::CUEBALL_START_POS));
    EXPECT_FALSE(g.cueBallPotted);
    EXPECT_EQ(g.strikeCount, 0);
    EXPECT_EQ(g.ballsPottedCount, 0);
    for (int i = 0; i < G::TOTAL_BALLS_COUNT; ++i) {
      EXPECT_TRUE(g.ballsArray[size_t(i)]->activeSelf()) << i;
      EXPECT_TRUE(near(g.ballsArray[size_t(i)]->transform().position(), g.ballPositions[size_t(i)]))
          << i;
    }
    EXPECT_TRUE(g.rackRotateTouchTriggerObj->activeSelf());
    EXPECT_TRUE(g.isInvoking("coinsComingStartAnimInvoke"));  // the mesh fly-in
    EXPECT_FALSE(g.bGameOver);
    EXPECT_EQ(g.scoreValue, 4250);
    EXPECT_EQ(g.guiScoreDisplayText->text, "4250");
    EXPECT_FLOAT_EQ(g.ttScoreMultiplier, 2.5f);
    EXPECT_EQ(g.ttBackToBackPots, 3);
    EXPECT_EQ(g.ttCurrentRackNum, 2);
    EXPECT_EQ(g.practiceCurRackNum, 4);
  }
}

TEST(MatchEnd, TimeTrialClockRunsOnThroughANewRack) {
  Match match;
  G& game = match.game;
  GameWorld& world = match.world;
  match.start(G::TIME_TRIAL, G::SOLO);
  // 100 s left when the rack is cleared, just after a whole second of game time.
  const auto time = [&] { return world.scene.time().time(); };
  // Starting within 0.015 s after a whole second puts the later reading near the middle of a
  // second, where a frame more or less cannot change the label. The frames are 0.01 s long, so one
  // is sure to land in that window.
  ASSERT_TRUE(world.runUntil([&] { return time() - std::floor(time()) < 0.015; }, 1.0, kDt));
  // The time left is set by shifting the start into the past. If ttCurrentTime were 120 with the
  // clock at 5, the start would become 5 - 20 = -15, twenty seconds ago, leaving 100.
  game.ttGameStartTime = int(time()) - (game.ttCurrentTime - 100);
  game.ttCurrentRackNum = 1;
  game.soloModesNextRack();
  // 250 frames are 2.5 s, so 97.5 s of the 100 remain and the label reads 1:37, which is 97 whole
  // seconds. A clock restarted or stopped by the new rack would show another time.
  world.frames(250, kDt);
  EXPECT_EQ(game.guiRightSideText->text, "1:37");
  EXPECT_FALSE(game.bGameOver);
  EXPECT_EQ(gameState(world.scene).curScreen, Screen::InGame);
  EXPECT_EQ(game.ttCurrentRackNum, 1);
}

}  // namespace
