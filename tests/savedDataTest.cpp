/*
 * Checks how the controller's settings, names, progress and statistics travel between memory and a
 * settings store kept in a temporary file. The tests put values into the store or the fields, call
 * the load, save and reset operations, and compare both sides afterwards. Most use a disabled
 * controller in a headless world and call loadSavedData() themselves, while the SavedDataGame
 * tests run a full game start, where the first frame does the loading. Persistence is shown by
 * ending one world and opening a second on the same file, so the order of load, change, save and
 * reopen matters throughout.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/mainScript.h"
#include "platform/settingsStore.h"
#include "save/storedValues.h"
#include "scene/canvas/canvasBuilder.h"
#include "support/gameWorld.h"
#include "support/headlessWorld.h"
#include "support/tempStoreFile.h"
#include "ui/messages.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

using testing_support::TempStoreFile;

namespace {

// Moves the store out of the open result, so the caller owns it. A status other than Opened is
// recorded as a test failure but does not stop the test at this point.
SettingsStore openStore(const std::string& path) {
  SettingsStore::OpenResult opened = SettingsStore::open(path);
  EXPECT_EQ(opened.status, SettingsStore::Status::Opened);
  return std::move(opened.store);
}

// The controller alone on a real store file. Its scene start is switched off: these operations
// need the store and the controller's fields, not the authored scene.
struct ControllerOnFile : testing_support::HeadlessWorld {
  // Points to a component held by this world's scene, so it must not be used after the world is
  // gone.
  mainScript* game = nullptr;
  explicit ControllerOnFile(const std::string& file) {
    settings = openStore(file);
    game = &scene.createObject("gola").addComponent<mainScript>();
    // Disabled before any frame has run, so frames run later by a test advance the game clock
    // without the controller's own start, and loading happens when the test asks for it.
    game->setEnabled(false);
  }
};

// The whole game starting on a real store file.
struct GameOnFile : testing_support::GameWorld {
  explicit GameOnFile(const std::string& file) {
    // Until the start-up builds the interface itself.
    if (!scene.find("Canvas")) {
      scene::buildCanvas(scene);
      attachMessageComponents(scene);
    }
    // The store has to be in place before the first frame, because that frame runs the scene
    // start, which reads the saved values and counts the start. A store assigned after it would
    // miss both.
    settings = openStore(file);
    frame();
  }
};

}  // namespace

TEST(SavedData, FreshStoreKeepsTheStartPicksAndGivesTheTableDefaults) {
  TempStoreFile file;
  ControllerOnFile run(file.path());
  mainScript& g = *run.game;
  // The avatars, names and cues set here have no keys in the empty store, and the load must leave
  // them as they are: the value already in memory serves as the default.
  gameState(run.scene).chosenAvatar = {2, 0};
  g.playerNames = {"Player", "Adam"};
  g.selectedCue = {3, 1};
  // Leftovers of an earlier match in this process, all of which the store replaces.
  g.controlMode = {mainScript::DRAG_CUE, mainScript::POWER_FLICK};
  // From here on each field gets a value different from its default, so a load that skipped one of
  // them would show up below.
  g.handMode = {Left, Left};
  g.guideType = mainScript::LONG;
  g.sensitivityValue = 1.7f;
  g.selectedStriker = 4;
  g.curChallengeLevel = 9;
  g.userSelControlDone = true;
  gameState(run.scene).soundEnabled = false;
  gameState(run.scene).roomEnabled = true;
  gameState(run.scene).totalGamesWonSinglePlayer = gameState(run.scene).totalBallsPocketed = 5;
  gameState(run.scene).totalTimePlayed = gameState(run.scene).totalGamesPlayed =
      gameState(run.scene).ttBestScore = 5;

  // Run on an empty store, so each result below comes either from a default or from what was in
  // memory before.
  g.loadSavedData();

  EXPECT_EQ(gameState(run.scene).chosenAvatar, (std::array<int, 2>{2, 0}));
  EXPECT_EQ(g.playerNames, (std::array<std::string, 2>{"Player", "Adam"}));
  EXPECT_EQ(g.selectedCue, (std::array<int, 2>{3, 1}));
  EXPECT_EQ(g.selectedStriker, 0);
  EXPECT_EQ(g.controlMode, (std::array{mainScript::SET_POWER, mainScript::SET_POWER}));
  EXPECT_EQ(g.handMode, (std::array{Right, Right}));
  EXPECT_EQ(g.guideType, mainScript::MED);
  EXPECT_FLOAT_EQ(g.sensitivityValue, 1.0f);
  EXPECT_TRUE(gameState(run.scene).soundEnabled);
  EXPECT_FALSE(gameState(run.scene).roomEnabled);
  EXPECT_EQ(g.curChallengeLevel, 0);
  EXPECT_FALSE(g.userSelControlDone);
  for (int stat : {gameState(run.scene).totalGamesWonSinglePlayer,
                   gameState(run.scene).totalBallsPocketed, gameState(run.scene).totalTimePlayed,
                   gameState(run.scene).totalGamesPlayed, gameState(run.scene).ttBestScore})
    EXPECT_EQ(stat, 0);
  EXPECT_EQ(gameState(run.scene).totalTimeFormated, "- -");
  EXPECT_EQ(gameState(run.scene).startupCounter, 1);
  // The missing counter counts as 0 and this start makes it 1, in the store as well as in memory.
  // The fallback of -1 could not be mistaken for a stored value.
  EXPECT_EQ(run.settings.getInt("startupCounter", -1), 1);
}

TEST(SavedData, ASecondRunReadsTheFirstRunsSavesButStartsWithThePlainRoomAndNoPowder) {
  TempStoreFile file;
  {
    // The inner block ends the first world before the second opens the file, so nothing but the
    // file can carry values across.
    ControllerOnFile first(file.path());
    mainScript& g = *first.game;
    g.loadSavedData();
    g.controlMode = {mainScript::DRAG_CUE, mainScript::POWER_FLICK};
    g.handMode = {Left, Right};
    g.guideType = mainScript::FULL;
    g.sensitivityValue = 1.5f;
    g.selectedTable = 2;
    // Room and powder are set before the save on purpose: the second load must start from the
    // plain room and no powder in spite of them.
    gameState(first.scene).roomEnabled = true;
    gameState(first.scene).powderAmountVal = 0.01f;
    g.saveSettings();
    g.selectedCue = {4, 2};
    g.saveSelectedCue();
    // Written straight to the store, since the test is about the load picking the flag up and not
    // about what sets it.
    first.settings.setInt("userSelControlDone", 1);
  }
  ControllerOnFile second(file.path());
  mainScript& g = *second.game;
  g.loadSavedData();
  EXPECT_EQ(gameState(second.scene).startupCounter, 2);
  EXPECT_EQ(second.settings.getInt("startupCounter"), 2);
  EXPECT_EQ(g.controlMode, (std::array{mainScript::DRAG_CUE, mainScript::POWER_FLICK}));
  EXPECT_EQ(g.handMode, (std::array{Left, Right}));
  EXPECT_EQ(g.guideType, mainScript::FULL);
  EXPECT_FLOAT_EQ(g.sensitivityValue, 1.5f);
  EXPECT_EQ(g.selectedTable, 2);
  EXPECT_EQ(g.selectedCue, (std::array<int, 2>{4, 2}));
  EXPECT_TRUE(g.userSelControlDone);
  EXPECT_FALSE(gameState(second.scene).roomEnabled);
  EXPECT_FLOAT_EQ(gameState(second.scene).powderAmountVal, 0.0f);

  // Saving after the load writes the reset room and powder back, so the store then agrees with
  // memory. The fallback of -1 shows that both keys are really present.
  g.saveSettings();  // what the room choice of every scene start does
  EXPECT_EQ(second.settings.getInt("roomEnabled", -1), 0);
  EXPECT_FLOAT_EQ(second.settings.getFloat("powderAmountVal", -1.0f), 0.0f);
}

// Every key the game reads, at the ends of what the store can hold: each comes out in its range
// (a counter with room to grow, an index the arrays have, a sensitivity an aim can use).
TEST(SavedData, OutOfRangeValuesAreClampedToTheirRangeAtLoad) {
  using G = const mainScript&;
  constexpr int kMost = saved::kLargestCount;
  // One stored key, a reader for the field it ends up in, and the value expected there after
  // loading each extreme. The reader looks at memory, not at the store, which may still hold the
  // raw number.
  struct Case {
    const char* key;
    std::function<int(G)> field;
    int fromLowest, fromHighest;  // from INT_MIN, from INT_MAX
  };
  // Upper bounds are inclusive, so an index limited to 5 belongs to six choices. The start counter
  // is clamped first and then raised by this start: INT_MIN becomes 0 and gives 1, and INT_MAX
  // becomes kMost and gives kMost + 1, which must still fit in an int.
  const Case cases[] = {
      {"startupCounter", [](G g) { return gameState(g.scene()).startupCounter; }, 1, kMost + 1},
      {"chosenAvatar0", [](G g) { return gameState(g.scene()).chosenAvatar[0]; }, 0, 2},
      {"chosenAvatar1", [](G g) { return gameState(g.scene()).chosenAvatar[1]; }, 0, 2},
      {"selectedCue0", [](G g) { return g.selectedCue[0]; }, 0, 5},
      {"selectedCue1", [](G g) { return g.selectedCue[1]; }, 0, 5},
      {"selectedStriker", [](G g) { return g.selectedStriker; }, 0, 9},
      {"controlMode0", [](G g) { return int(g.controlMode[0]); }, 0, 2},
      {"controlMode1", [](G g) { return int(g.controlMode[1]); }, 0, 2},
      {"handMode0", [](G g) { return int(g.handMode[0]); }, 0, 1},
      {"handMode1", [](G g) { return int(g.handMode[1]); }, 0, 1},
      {"soundEnabled", [](G g) { return int(gameState(g.scene()).soundEnabled); }, 0, 1},
      {"guideType", [](G g) { return int(g.guideType); }, 0, 3},
      {"selectedTable", [](G g) { return g.selectedTable; }, 0, kMost},
      {"selectedPattern", [](G g) { return g.selectedPattern; }, 0, kMost},
      {"curChallengeLevel", [](G g) { return g.curChallengeLevel; }, 0, 29},
      {"totalGamesWonSinglePlayer",
       [](G g) { return gameState(g.scene()).totalGamesWonSinglePlayer; }, 0, kMost},
      {"totalBallsPocketed", [](G g) { return gameState(g.scene()).totalBallsPocketed; }, 0, kMost},
      {"totalTimePlayed", [](G g) { return gameState(g.scene()).totalTimePlayed; }, 0, kMost},
      {"totalGamesPlayed", [](G g) { return gameState(g.scene()).totalGamesPlayed; }, 0, kMost},
      {"ttBestScore", [](G g) { return gameState(g.scene()).ttBestScore; }, 0, kMost},
  };
  for (const Case& c : cases) {
    for (const auto& [stored, expected] :
         {std::pair{INT_MIN, c.fromLowest}, {INT_MAX, c.fromHighest}}) {
      SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(stored));
      // A new file and world for each value keeps one extreme from affecting the next case.
      TempStoreFile file;
      ControllerOnFile run(file.path());
      run.settings.setInt(c.key, stored);
      run.game->loadSavedData();
      EXPECT_EQ(c.field(*run.game), expected);
    }
  }
  // Values inside their range are kept as they are.
  TempStoreFile file;
  ControllerOnFile run(file.path());
  // 29 is the highest level the clamp lets through, so this also catches a bound that is one too
  // low.
  run.settings.setInt("curChallengeLevel", 29);
  run.settings.setInt("selectedStriker", 4);
  run.game->loadSavedData();
  EXPECT_EQ(run.game->curChallengeLevel, 29);
  EXPECT_EQ(run.game->selectedStriker, 4);
}

// Floats that are no number give the default; the rest are held to the slider's range.
TEST(SavedData, StoredFloatsAreFiniteAndInTheirSlidersRange) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Pairs of stored and loaded sensitivity. Finite values are held to 0.3 to 2.0, so 1e30 gives
  // 2.0, while infinities and NaN give the default 1.0 and not the nearest end.
  const std::vector<std::pair<float, float>> sensitivity = {
      {0.0f, 0.3f},  {-1.0f, 0.3f}, {1e30f, 2.0f},
      {-kInf, 1.0f}, {kInf, 1.0f},  {std::numeric_limits<float>::quiet_NaN(), 1.0f},
      {1.25f, 1.25f}};
  for (const auto& [stored, expected] : sensitivity) {
    SCOPED_TRACE(stored);
    TempStoreFile file;
    ControllerOnFile run(file.path());
    run.settings.setFloat("sensitivityValue", stored);
    run.game->loadSavedData();
    EXPECT_FLOAT_EQ(run.game->sensitivityValue, expected);
    // The same numbers are tried on a volume, whose range is 0 to 1: 1.25 is now too large and
    // becomes 1.0, and -1 becomes 0.
    run.settings.setFloat("musicVol", stored);
    // Finiteness is tested before clamping because std::clamp would turn infinity into 1.0 and
    // hand NaN back unchanged. Such values must give the default passed in, 0.7.
    EXPECT_FLOAT_EQ(saved::readFloat(run.settings, "musicVol", 0.7f),
                    std::isfinite(stored) ? std::clamp(stored, 0.0f, 1.0f) : 0.7f);
  }
}

// A name longer than the name field takes is cut where the field would cut it, between whole
// characters; both names, and the second again where the main menu re-reads it.
TEST(SavedData, StoredNamesAreCutToTheNameFieldsLength) {
  TempStoreFile file;
  ControllerOnFile run(file.path());
  // The limit of 14 counts characters, not bytes. The expected text has 14 characters but takes 20
  // bytes in UTF-8, so a cut at 14 bytes would already end after "pl".
  run.settings.setString("playerNames0", "Ünïcødé pläyér ñame");
  run.settings.setString("playerNames1", std::string(100000, 'x'));
  run.game->loadSavedData();
  EXPECT_EQ(run.game->playerNames[0], "Ünïcødé pläyér");
  EXPECT_EQ(run.game->playerNames[1], std::string(14, 'x'));
  EXPECT_EQ(saved::readName(run.settings, "playerNames1", ""), std::string(14, 'x'));
  // With no stored name the fallback is returned.
  EXPECT_EQ(saved::readName(run.settings, "missing", "Adam"), "Adam");
}

TEST(SavedData, FormatTimeLeavesOutZeroParts) {
  // Hours and minutes bring their own trailing space and seconds do not, so 3600 gives "1h " with
  // the space kept. Hours are not turned into days: 90061 is 25 * 3600 + 61, hence "25h 1m 1s".
  // Zero and negative times share the placeholder.
  const std::pair<int, const char*> cases[] = {
      {-3, "- -"},          {0, "- -"},        {1, "1s"},     {59, "59s"},     {60, "1m "},
      {61, "1m 1s"},        {3599, "59m 59s"}, {3600, "1h "}, {3601, "1h 1s"}, {3661, "1h 1m 1s"},
      {90061, "25h 1m 1s"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(mainScript::formatTime(seconds), text);
}

TEST(SavedData, PlayTimeCountsGameTimeSinceTheLastSaveAndNotThePause) {
  TempStoreFile file;
  ControllerOnFile run(file.path());
  // Ten seconds short of an hour, so the first save below also crosses from minutes to hours in
  // the formatted text.
  run.settings.setInt("totalTimePlayed", 3590);
  mainScript& g = *run.game;
  g.loadSavedData();
  EXPECT_EQ(gameState(run.scene).totalTimeFormated, "59m 50s");

  // A step of 0.25 is exact in binary, so 42 frames add up to exactly 10.5. Whole seconds are
  // saved: 3590 + 10 = 3600, and timeAlreadySaved remembers 10 as the game time already counted.
  run.frames(42, 0.25);  // game time 10.5
  g.saveTotalTime();
  EXPECT_EQ(gameState(run.scene).totalTimePlayed, 3600);
  EXPECT_EQ(g.timeAlreadySaved, 10);
  EXPECT_EQ(run.settings.getInt("totalTimePlayed"), 3600);
  EXPECT_EQ(gameState(run.scene).totalTimeFormated, "1h ");

  // At time scale 0 these 100 frames would be worth 25 seconds if the pause were counted. Game
  // time stays at 10.5 instead.
  run.scene.time().setTimeScale(0.0f);
  run.frames(100, 0.25);
  run.scene.time().setTimeScale(1.0f);
  run.frames(20, 0.25);  // game time 15.5: the half second left over last time counts now
  // The whole game time is now 15, of which 10 is already saved, so 5 is added and the total
  // becomes 3605. Adding the full 15 would count the first ten seconds twice.
  g.saveTotalTime();
  EXPECT_EQ(gameState(run.scene).totalTimePlayed, 3605);
  EXPECT_EQ(g.timeAlreadySaved, 15);
  EXPECT_EQ(run.settings.getInt("totalTimePlayed"), 3605);
  EXPECT_EQ(gameState(run.scene).totalTimeFormated, "1h 5s");

  gameState(run.scene).totalBallsPocketed = 23;
  g.saveTotalBalls();
  EXPECT_EQ(run.settings.getInt("totalBallsPocketed"), 23);
}

namespace {

// A player with progress, settings and statistics, all saved.
void playFor(ControllerOnFile& run) {
  mainScript& g = *run.game;
  // Loads first so that the later save writes a complete set of loaded settings, with the changed
  // control modes on top.
  g.loadSavedData();
  run.settings.setInt("curChallengeLevel", 12);
  run.settings.setString("playerNames0", "Asha");
  g.controlMode = {mainScript::DRAG_CUE, mainScript::DRAG_CUE};
  g.saveSettings();
  const char* stats[] = {"totalGamesWonSinglePlayer", "totalBallsPocketed", "totalTimePlayed",
                         "totalGamesPlayed", "ttBestScore"};
  // A value other than zero, so that a reset which misses one of the statistics is noticed.
  for (const char* key : stats) run.settings.setInt(key, 17);
  // The level, name and statistics above went into the store alone. This second load brings them
  // into memory, so a reset has both places to deal with.
  g.loadSavedData();
  // A recognisable mark, used to see whether a reset touches the record of time already counted.
  g.timeAlreadySaved = 42;
}

// Checks the statistics in memory and in the store. The keys must exist with the value 0, since an
// erased key would read as zero through a fallback of 0 and hide the difference.
void expectStatsZero(const engine::Scene& scene, const SettingsStore& store) {
  EXPECT_EQ(gameState(scene).totalGamesWonSinglePlayer, 0);
  EXPECT_EQ(gameState(scene).totalBallsPocketed, 0);
  EXPECT_EQ(gameState(scene).totalTimePlayed, 0);
  EXPECT_EQ(gameState(scene).totalGamesPlayed, 0);
  EXPECT_EQ(gameState(scene).ttBestScore, 0);
  EXPECT_EQ(gameState(scene).totalTimeFormated, "- -");
  for (const char* key : {"totalGamesWonSinglePlayer", "totalBallsPocketed", "totalTimePlayed",
                          "totalGamesPlayed", "ttBestScore"}) {
    EXPECT_TRUE(store.hasKey(key)) << key;
    EXPECT_EQ(store.getInt(key, -1), 0) << key;
  }
}

}  // namespace

TEST(SavedData, StatisticsResetKeepsProgressNamesAndSettings) {
  TempStoreFile file;
  ControllerOnFile run(file.path());
  playFor(run);
  // Makes sure there is something to reset. Without it the zero checks could pass on statistics
  // that were never loaded.
  ASSERT_EQ(gameState(run.scene).ttBestScore, 17);
  run.game->callbackResetStats();
  expectStatsZero(run.scene, run.settings);
  EXPECT_EQ(run.settings.getInt("curChallengeLevel"), 12);
  EXPECT_EQ(run.settings.getString("playerNames0"), "Asha");
  EXPECT_EQ(run.settings.getInt("controlMode0"), mainScript::DRAG_CUE);
  EXPECT_EQ(run.game->curChallengeLevel, 12);
  // The mark has to survive, because saveTotalTime() adds just the game time beyond it. Were it
  // set back to 0, seconds played before the reset would be added to the cleared total.
  EXPECT_EQ(run.game->timeAlreadySaved, 42);
}

TEST(SavedData, FullResetErasesTheStoreThenWritesTheStatisticsAsZero) {
  TempStoreFile file;
  ControllerOnFile run(file.path());
  playFor(run);
  // The erase has to come before the zeros are written. In the opposite order the statistics keys
  // would be gone too, and expectStatsZero() requires them.
  run.game->callbackResetGame();
  expectStatsZero(run.scene, run.settings);
  for (const char* key : {"startupCounter", "curChallengeLevel", "playerNames0", "controlMode0",
                          "roomEnabled", "guideType"})
    EXPECT_FALSE(run.settings.hasKey(key)) << key;
  // Memory keeps the settings until the restart, so leaving the settings screen writes them again.
  EXPECT_EQ(run.game->controlMode[0], mainScript::DRAG_CUE);
  // saveSettings() writes from memory, so the old control mode returns to the store. The challenge
  // level is not among the values it writes and stays erased.
  run.game->saveSettings();
  EXPECT_EQ(run.settings.getInt("controlMode0", -1), mainScript::DRAG_CUE);
  EXPECT_FALSE(run.settings.hasKey("curChallengeLevel"));
}

TEST(SavedDataGame, SceneStartCountsStartsAndAlwaysBeginsInThePlainRoom) {
  TempStoreFile file;
  {
    GameOnFile first(file.path());
    EXPECT_EQ(first.settings.getInt("startupCounter"), 1);
    // With nothing stored, the start picks two different avatars, and each player takes the name
    // that belongs to the avatar picked.
    EXPECT_NE(gameState(first.scene).chosenAvatar[0], gameState(first.scene).chosenAvatar[1]);
    for (size_t p = 0; p < 2; ++p)
      EXPECT_EQ(first.game->playerNames[p],
                mainScript::avatarNames[size_t(gameState(first.scene).chosenAvatar[p])]);
    EXPECT_EQ(first.settings.getInt("roomEnabled", -1), 0) << "the room choice saves at start";
    // Saved with the room on and powder left, so the second start has stored values to override.
    gameState(first.scene).roomEnabled = true;
    gameState(first.scene).powderAmountVal = 0.012f;
    first.game->saveSettings();
  }
  GameOnFile second(file.path());
  EXPECT_EQ(second.settings.getInt("startupCounter"), 2);
  EXPECT_FALSE(gameState(second.scene).roomEnabled);
  EXPECT_FLOAT_EQ(gameState(second.scene).powderAmountVal, 0.0f);
  EXPECT_EQ(second.settings.getInt("roomEnabled", -1), 0);
  EXPECT_FLOAT_EQ(second.settings.getFloat("powderAmountVal", -1.0f), 0.0f);
  // The scene objects must follow the flag as well: room0 is the plain room shown at start and
  // room1 stays hidden.
  EXPECT_FALSE(second.game->room1->activeSelf());
  EXPECT_TRUE(second.game->room0->activeSelf());
}

TEST(SavedDataGame, SavingThePlayersTrimsTheNamesMirrorsTheFirstAndIsReadNextStart) {
  TempStoreFile file;
  {
    GameOnFile run(file.path());
    mainScript& g = *run.game;
    // The mode decides which input fields are read. With two players both name fields count, and
    // the first name is copied to the solo field so that the two screens agree.
    g.modeType = mainScript::TWO_PLAYER;
    // Spaces and a tab on both sides, to show that the trimming covers tabs and both ends.
    g.enterNamePlayerTexts[0]->setText("  Asha \t");
    g.enterNamePlayerTexts[1]->setText(" Ravi");
    gameState(run.scene).chosenAvatar = {1, 2};
    g.selectedCue = {3, 0};
    g.savePlayersData();
    EXPECT_EQ(g.playerNames, (std::array<std::string, 2>{"Asha", "Ravi"}));
    EXPECT_EQ(g.enterSoloNamePlayerText->text(), "Asha");
    EXPECT_EQ(run.settings.getString("playerNames0"), "Asha");
    EXPECT_EQ(run.settings.getString("playerNames1"), "Ravi");
    EXPECT_EQ(run.settings.getInt("chosenAvatar1"), 2);
    EXPECT_EQ(run.settings.getInt("selectedCue0"), 3);

    // In solo mode the name comes from the solo field and is copied the other way, into the first
    // of the two-player fields. The second player's name is left at "Ravi".
    g.modeType = mainScript::SOLO;
    g.enterSoloNamePlayerText->setText(" Meera  ");
    g.savePlayersData();
    EXPECT_EQ(g.playerNames, (std::array<std::string, 2>{"Meera", "Ravi"}));
    EXPECT_EQ(g.enterNamePlayerTexts[0]->text(), "Meera");
  }
  // The next start must take names, avatars and cues from the file and not make new picks, as it
  // does on an empty store.
  GameOnFile next(file.path());
  EXPECT_EQ(next.game->playerNames, (std::array<std::string, 2>{"Meera", "Ravi"}));
  EXPECT_EQ(gameState(next.scene).chosenAvatar, (std::array<int, 2>{1, 2}));
  EXPECT_EQ(next.game->selectedCue, (std::array<int, 2>{3, 0}));
}
