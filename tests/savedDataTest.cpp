#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "game/mainScript.h"
#include "platform/settingsStore.h"
#include "scene/canvas/canvasBuilder.h"
#include "support/gameWorld.h"
#include "support/headlessWorld.h"
#include "support/tempStoreFile.h"
#include "ui/messages.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

using testing_support::TempStoreFile;

namespace {

SettingsStore openStore(const std::string& path) {
  SettingsStore::OpenResult opened = SettingsStore::open(path);
  EXPECT_EQ(opened.status, SettingsStore::Status::Opened);
  return std::move(opened.store);
}

// The controller alone on a real store file. Its scene start is switched off: these operations
// need the store and the controller's fields, not the authored scene.
struct ControllerOnFile : testing_support::HeadlessWorld {
  mainScript* game = nullptr;
  explicit ControllerOnFile(const std::string& file) {
    settings = openStore(file);
    game = &scene.createObject("gola").addComponent<mainScript>();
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
    settings = openStore(file);
    frame();
  }
};

}  // namespace

TEST(SavedData, FreshStoreKeepsTheStartPicksAndGivesTheTableDefaults) {
  TempStoreFile file;
  ControllerOnFile run(file.path());
  mainScript& g = *run.game;
  mainScript::chosenAvatar = {2, 0};
  g.playerNames = {"Player", "Adam"};
  g.selectedCue = {3, 1};
  // Leftovers of an earlier match in this process, all of which the store replaces.
  g.controlMode = {mainScript::DRAG_CUE, mainScript::POWER_FLICK};
  g.handMode = {Left, Left};
  g.guideType = mainScript::LONG;
  g.sensitivityValue = 1.7f;
  g.selectedStriker = 4;
  g.curChallengeLevel = 9;
  g.userSelControlDone = true;
  mainScript::soundEnabled = false;
  mainScript::roomEnabled = true;
  mainScript::totalGamesWonSinglePlayer = mainScript::totalBallsPocketed = 5;
  mainScript::totalTimePlayed = mainScript::totalGamesPlayed = mainScript::ttBestScore = 5;

  g.loadSavedData();

  EXPECT_EQ(mainScript::chosenAvatar, (std::array<int, 2>{2, 0}));
  EXPECT_EQ(g.playerNames, (std::array<std::string, 2>{"Player", "Adam"}));
  EXPECT_EQ(g.selectedCue, (std::array<int, 2>{3, 1}));
  EXPECT_EQ(g.selectedStriker, 0);
  EXPECT_EQ(g.controlMode, (std::array{mainScript::SET_POWER, mainScript::SET_POWER}));
  EXPECT_EQ(g.handMode, (std::array{Right, Right}));
  EXPECT_EQ(g.guideType, mainScript::MED);
  EXPECT_FLOAT_EQ(g.sensitivityValue, 1.0f);
  EXPECT_TRUE(mainScript::soundEnabled);
  EXPECT_FALSE(mainScript::roomEnabled);
  EXPECT_EQ(g.curChallengeLevel, 0);
  EXPECT_FALSE(g.userSelControlDone);
  for (int stat :
       {mainScript::totalGamesWonSinglePlayer, mainScript::totalBallsPocketed,
        mainScript::totalTimePlayed, mainScript::totalGamesPlayed, mainScript::ttBestScore})
    EXPECT_EQ(stat, 0);
  EXPECT_EQ(mainScript::totalTimeFormated, "- -");
  EXPECT_EQ(mainScript::startupCounter, 1);
  EXPECT_EQ(run.settings.getInt("startupCounter", -1), 1);
}

TEST(SavedData, ASecondRunReadsTheFirstRunsSavesButStartsWithThePlainRoomAndNoPowder) {
  TempStoreFile file;
  {
    ControllerOnFile first(file.path());
    mainScript& g = *first.game;
    g.loadSavedData();
    g.controlMode = {mainScript::DRAG_CUE, mainScript::POWER_FLICK};
    g.handMode = {Left, Right};
    g.guideType = mainScript::FULL;
    g.sensitivityValue = 1.5f;
    g.selectedTable = 2;
    mainScript::roomEnabled = true;
    mainScript::powderAmountVal = 0.01f;
    g.saveSettings();
    g.selectedCue = {4, 2};
    g.saveSelectedCue();
    first.settings.setInt("userSelControlDone", 1);
  }
  ControllerOnFile second(file.path());
  mainScript& g = *second.game;
  g.loadSavedData();
  EXPECT_EQ(mainScript::startupCounter, 2);
  EXPECT_EQ(second.settings.getInt("startupCounter"), 2);
  EXPECT_EQ(g.controlMode, (std::array{mainScript::DRAG_CUE, mainScript::POWER_FLICK}));
  EXPECT_EQ(g.handMode, (std::array{Left, Right}));
  EXPECT_EQ(g.guideType, mainScript::FULL);
  EXPECT_FLOAT_EQ(g.sensitivityValue, 1.5f);
  EXPECT_EQ(g.selectedTable, 2);
  EXPECT_EQ(g.selectedCue, (std::array<int, 2>{4, 2}));
  EXPECT_TRUE(g.userSelControlDone);
  EXPECT_FALSE(mainScript::roomEnabled);
  EXPECT_FLOAT_EQ(mainScript::powderAmountVal, 0.0f);

  g.saveSettings();  // what the room choice of every scene start does
  EXPECT_EQ(second.settings.getInt("roomEnabled", -1), 0);
  EXPECT_FLOAT_EQ(second.settings.getFloat("powderAmountVal", -1.0f), 0.0f);
}

TEST(SavedData, OutOfRangeValuesAreClampedToTheirRangeAtLoad) {
  struct Case {
    const char* key;
    int stored;
    std::function<int(const mainScript&)> field;
    int expected;
  };
  const Case cases[] = {
      {"guideType", 7, [](const mainScript& g) { return int(g.guideType); }, 3},
      {"guideType", -2, [](const mainScript& g) { return int(g.guideType); }, 0},
      {"chosenAvatar0", -1, [](const mainScript&) { return mainScript::chosenAvatar[0]; }, 0},
      {"chosenAvatar1", 3, [](const mainScript&) { return mainScript::chosenAvatar[1]; }, 2},
      {"controlMode1", 5, [](const mainScript& g) { return int(g.controlMode[1]); }, 2},
      {"handMode0", 3, [](const mainScript& g) { return int(g.handMode[0]); }, 1},
      {"selectedStriker", 12, [](const mainScript& g) { return g.selectedStriker; }, 9},
      {"selectedCue0", 6, [](const mainScript& g) { return g.selectedCue[0]; }, 5},
      {"curChallengeLevel", 40, [](const mainScript& g) { return g.curChallengeLevel; }, 29},
      {"curChallengeLevel", 29, [](const mainScript& g) { return g.curChallengeLevel; }, 29},
      {"selectedStriker", 9, [](const mainScript& g) { return g.selectedStriker; }, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    TempStoreFile file;
    ControllerOnFile run(file.path());
    run.settings.setInt(c.key, c.stored);
    run.game->loadSavedData();
    EXPECT_EQ(c.field(*run.game), c.expected);
  }
}

TEST(SavedData, FormatTimeLeavesOutZeroParts) {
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
  run.settings.setInt("totalTimePlayed", 3590);
  mainScript& g = *run.game;
  g.loadSavedData();
  EXPECT_EQ(mainScript::totalTimeFormated, "59m 50s");

  run.frames(42, 0.25);  // game time 10.5
  g.saveTotalTime();
  EXPECT_EQ(mainScript::totalTimePlayed, 3600);
  EXPECT_EQ(g.timeAlreadySaved, 10);
  EXPECT_EQ(run.settings.getInt("totalTimePlayed"), 3600);
  EXPECT_EQ(mainScript::totalTimeFormated, "1h ");

  run.scene.time().setTimeScale(0.0f);
  run.frames(100, 0.25);
  run.scene.time().setTimeScale(1.0f);
  run.frames(20, 0.25);  // game time 15.5: the half second left over last time counts now
  g.saveTotalTime();
  EXPECT_EQ(mainScript::totalTimePlayed, 3605);
  EXPECT_EQ(g.timeAlreadySaved, 15);
  EXPECT_EQ(run.settings.getInt("totalTimePlayed"), 3605);
  EXPECT_EQ(mainScript::totalTimeFormated, "1h 5s");

  mainScript::totalBallsPocketed = 23;
  g.saveTotalBalls();
  EXPECT_EQ(run.settings.getInt("totalBallsPocketed"), 23);
}

namespace {

// A player with progress, settings and statistics, all saved.
void playFor(ControllerOnFile& run) {
  mainScript& g = *run.game;
  g.loadSavedData();
  run.settings.setInt("curChallengeLevel", 12);
  run.settings.setString("playerNames0", "Asha");
  g.controlMode = {mainScript::DRAG_CUE, mainScript::DRAG_CUE};
  g.saveSettings();
  const char* stats[] = {"totalGamesWonSinglePlayer", "totalBallsPocketed", "totalTimePlayed",
                         "totalGamesPlayed", "ttBestScore"};
  for (const char* key : stats) run.settings.setInt(key, 17);
  g.loadSavedData();
  g.timeAlreadySaved = 42;
}

void expectStatsZero(const SettingsStore& store) {
  EXPECT_EQ(mainScript::totalGamesWonSinglePlayer, 0);
  EXPECT_EQ(mainScript::totalBallsPocketed, 0);
  EXPECT_EQ(mainScript::totalTimePlayed, 0);
  EXPECT_EQ(mainScript::totalGamesPlayed, 0);
  EXPECT_EQ(mainScript::ttBestScore, 0);
  EXPECT_EQ(mainScript::totalTimeFormated, "- -");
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
  ASSERT_EQ(mainScript::ttBestScore, 17);
  run.game->callbackResetStats();
  expectStatsZero(run.settings);
  EXPECT_EQ(run.settings.getInt("curChallengeLevel"), 12);
  EXPECT_EQ(run.settings.getString("playerNames0"), "Asha");
  EXPECT_EQ(run.settings.getInt("controlMode0"), mainScript::DRAG_CUE);
  EXPECT_EQ(run.game->curChallengeLevel, 12);
  EXPECT_EQ(run.game->timeAlreadySaved, 42);
}

TEST(SavedData, FullResetErasesTheStoreThenWritesTheStatisticsAsZero) {
  TempStoreFile file;
  ControllerOnFile run(file.path());
  playFor(run);
  run.game->callbackResetGame();
  expectStatsZero(run.settings);
  for (const char* key : {"startupCounter", "curChallengeLevel", "playerNames0", "controlMode0",
                          "roomEnabled", "guideType"})
    EXPECT_FALSE(run.settings.hasKey(key)) << key;
  // Memory keeps the settings until the restart, so leaving the settings screen writes them again.
  EXPECT_EQ(run.game->controlMode[0], mainScript::DRAG_CUE);
  run.game->saveSettings();
  EXPECT_EQ(run.settings.getInt("controlMode0", -1), mainScript::DRAG_CUE);
  EXPECT_FALSE(run.settings.hasKey("curChallengeLevel"));
}

TEST(SavedDataGame, SceneStartCountsStartsAndAlwaysBeginsInThePlainRoom) {
  TempStoreFile file;
  {
    GameOnFile first(file.path());
    EXPECT_EQ(first.settings.getInt("startupCounter"), 1);
    EXPECT_NE(mainScript::chosenAvatar[0], mainScript::chosenAvatar[1]);
    for (size_t p = 0; p < 2; ++p)
      EXPECT_EQ(first.game->playerNames[p],
                mainScript::avatarNames[size_t(mainScript::chosenAvatar[p])]);
    EXPECT_EQ(first.settings.getInt("roomEnabled", -1), 0) << "the room choice saves at start";
    mainScript::roomEnabled = true;
    mainScript::powderAmountVal = 0.012f;
    first.game->saveSettings();
  }
  GameOnFile second(file.path());
  EXPECT_EQ(second.settings.getInt("startupCounter"), 2);
  EXPECT_FALSE(mainScript::roomEnabled);
  EXPECT_FLOAT_EQ(mainScript::powderAmountVal, 0.0f);
  EXPECT_EQ(second.settings.getInt("roomEnabled", -1), 0);
  EXPECT_FLOAT_EQ(second.settings.getFloat("powderAmountVal", -1.0f), 0.0f);
  EXPECT_FALSE(second.game->room1->activeSelf());
  EXPECT_TRUE(second.game->room0->activeSelf());
}

TEST(SavedDataGame, SavingThePlayersTrimsTheNamesMirrorsTheFirstAndIsReadNextStart) {
  TempStoreFile file;
  {
    GameOnFile run(file.path());
    mainScript& g = *run.game;
    g.modeType = mainScript::TWO_PLAYER;
    g.enterNamePlayerTexts[0]->setText("  Asha \t");
    g.enterNamePlayerTexts[1]->setText(" Ravi");
    mainScript::chosenAvatar = {1, 2};
    g.selectedCue = {3, 0};
    g.savePlayersData();
    EXPECT_EQ(g.playerNames, (std::array<std::string, 2>{"Asha", "Ravi"}));
    EXPECT_EQ(g.enterSoloNamePlayerText->text(), "Asha");
    EXPECT_EQ(run.settings.getString("playerNames0"), "Asha");
    EXPECT_EQ(run.settings.getString("playerNames1"), "Ravi");
    EXPECT_EQ(run.settings.getInt("chosenAvatar1"), 2);
    EXPECT_EQ(run.settings.getInt("selectedCue0"), 3);

    g.modeType = mainScript::SOLO;
    g.enterSoloNamePlayerText->setText(" Meera  ");
    g.savePlayersData();
    EXPECT_EQ(g.playerNames, (std::array<std::string, 2>{"Meera", "Ravi"}));
    EXPECT_EQ(g.enterNamePlayerTexts[0]->text(), "Meera");
  }
  GameOnFile next(file.path());
  EXPECT_EQ(next.game->playerNames, (std::array<std::string, 2>{"Meera", "Ravi"}));
  EXPECT_EQ(mainScript::chosenAvatar, (std::array<int, 2>{1, 2}));
  EXPECT_EQ(next.game->selectedCue, (std::array<int, 2>{3, 0}));
}
