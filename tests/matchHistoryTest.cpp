// The match history: its own table in the settings file, kept to the last matches, the streaks
// against the computer, the statistics page and its reset; a damaged history costs no settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "save/matchHistory.h"
#include "support/gameWorld.h"
#include "support/tempStoreFile.h"

namespace {

using engine::MatchRecord;
using engine::SettingsStore;
using G = mainScript;

// The winner is the index of the side: 0 for player1, 1 for player2. So vsComputer(false) is a win
// for "Bob [ CPU ]". Fields not set here, such as the date, score and coins, keep the defaults of
// MatchRecord.
MatchRecord vsComputer(bool won) {
  MatchRecord r;
  r.gameMode = G::CLASSIC;
  r.modeType = G::SINGLE_PLAYER;
  r.player1 = "Ann";
  r.player2 = "Bob [ CPU ]";
  r.winner = won ? 0 : 1;
  return r;
}

// Only the first player's name differs from a plain win, so the name serves as the row's identity
// when a test asks which rows were kept and in what order.
MatchRecord named(const std::string& name) {
  MatchRecord r = vsComputer(true);
  r.player1 = name;
  return r;
}

// A caller that passes a vector collects the lines reported while opening; with null they are
// dropped. The callback holds the bare pointer, so the vector has to outlive its use. The status
// is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
SettingsStore openStore(const std::string& path, std::vector<std::string>* lines = nullptr) {
  auto opened = SettingsStore::open(path, [lines](const std::string& line) {
    if (lines) lines->push_back(line);
  });
  EXPECT_EQ(opened.status, SettingsStore::Status::Opened);
  // The store is a member of the result and not a local variable itself, so the move has to be
  // written out.
  return std::move(opened.store);
}

TEST(MatchHistoryStore, KeepsTheLastTwoHundredMatchesInOrderAcrossReopen) {
  testing_support::TempStoreFile file;
  {
    // The inner block ends this store before the file is opened again, so the later checks read
    // what was saved and not what was in memory.
    SettingsStore store = openStore(file.path());
    store.setInt("musicVolKeep", 5);
    // 205 matches against a limit of 200 drop the five oldest, p0 to p4, which leaves p5 in front
    // and p204 at the back.
    for (int i = 0; i < 205; ++i) {
      MatchRecord r = named("p" + std::to_string(i));
      r.score = i;
      r.date = 1'700'000'000 + i;
      store.addMatch(r, saved::kHistoryLength);
    }
    // ASSERT stops here on a wrong size, because front() on an empty history would be undefined.
    ASSERT_EQ(store.matchHistory().size(), 200u);
    EXPECT_EQ(store.matchHistory().front().player1, "p5");
  }
  SettingsStore store = openStore(file.path());
  const auto& rows = store.matchHistory();
  ASSERT_EQ(rows.size(), 200u);
  EXPECT_EQ(rows.front().player1, "p5");
  EXPECT_EQ(rows.back().player1, "p204");
  EXPECT_EQ(rows.back().score, 204);
  EXPECT_EQ(rows.back().date, 1'700'000'204);
  EXPECT_EQ(rows.back().player2, "Bob [ CPU ]");
  EXPECT_EQ(store.getInt("musicVolKeep"), 5);

  store.clearMatchHistory();
  EXPECT_TRUE(store.matchHistory().empty());
  // A second store reads the file while the first is still open, so the clearing must already have
  // reached the disk and not wait for the first store to close.
  EXPECT_TRUE(openStore(file.path()).matchHistory().empty());
}

// Rows of the history only are smashed on disk: the settings still read back, the history
// starts afresh (and is saved again), and the player is told.
TEST(MatchHistoryStore, ADamagedHistoryTableLeavesTheSettingsReadable) {
  testing_support::TempStoreFile file;
  const std::string marker = "HistoryRowMarker";
  {
    SettingsStore store = openStore(file.path());
    // Forty values of 90 bytes come to 3600 bytes. Their shared "key" prefix is what the page
    // check below searches for.
    for (int i = 0; i < 40; ++i) store.setString("key" + std::to_string(i), std::string(90, 's'));
    // The numbered marker lets the raw bytes of one row be found in the file. Row 60 is taken from
    // the middle of the 120.
    for (int i = 0; i < 120; ++i) store.addMatch(named(marker + std::to_string(i)), 200);
  }
  std::string bytes;
  {
    std::ifstream in(file.path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t at = bytes.find(marker + "60");
  // Without this stop a missing marker would give npos, and the page computed from it would lie
  // far outside the buffer.
  ASSERT_NE(at, std::string::npos);
  constexpr size_t kPage = 4096;
  // Integer division rounds down to the start of the page: an offset of 10000 gives 2 * 4096 =
  // 8192.
  const size_t page = at / kPage * kPage;
  // The first page is left alone, since damage there would test the head of the file and not the
  // history.
  ASSERT_GT(page, 0u);
  // If history and settings shared this page, smashing it would destroy settings too and the test
  // would prove nothing, so it stops instead.
  ASSERT_EQ(bytes.substr(page, kPage).find("key"), std::string::npos) << "a settings page";
  for (size_t i = page; i < page + kPage; ++i) bytes[i] = char(0xA5);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the store opens the file.
  std::ofstream(file.path(), std::ios::binary | std::ios::trunc) << bytes;

  std::vector<std::string> lines;
  {
    SettingsStore store = openStore(file.path(), &lines);
    // Exactly one line is expected for the whole damage, however many rows were lost; the next
    // check also needs lines[0] to exist.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("match history"), std::string::npos) << lines[0];
    EXPECT_EQ(store.getString("key39"), std::string(90, 's'));
    EXPECT_TRUE(store.matchHistory().empty());
    // Writing to both tables in the session that found the damage shows that the store stays
    // usable, and the next opening shows that both writes lasted.
    store.addMatch(named("after"), 200);
    store.setInt("later", 7);
  }
  lines.clear();
  SettingsStore store = openStore(file.path(), &lines);
  // Silence on the second opening means the repair itself was saved and the player is not told
  // twice.
  EXPECT_TRUE(lines.empty());
  ASSERT_EQ(store.matchHistory().size(), 1u);
  EXPECT_EQ(store.matchHistory()[0].player1, "after");
  EXPECT_EQ(store.getInt("later"), 7);
  EXPECT_EQ(store.getString("key0"), std::string(90, 's'));
}

TEST(MatchHistory, StreaksCountWinsAgainstTheComputerOnlyAndRestartAfterALoss) {
  // Both of these are built as losses, so if either were counted it would end a streak and the
  // "other matches" case would fail.
  MatchRecord twoPlayer = vsComputer(false);
  twoPlayer.modeType = G::TWO_PLAYER;
  MatchRecord challenge = vsComputer(false);
  challenge.modeType = G::SOLO;
  challenge.gameMode = G::CHALLENGES;
  const MatchRecord W = vsComputer(true), L = vsComputer(false);
  struct Case {
    const char* name;
    std::vector<MatchRecord> history;
    int current, best;
  };
  // Histories run from oldest to newest. In W, W, W, L, W the run climbs to 3 and sets the best,
  // the loss drops it to 0, and the last win leaves current 1 and best 3.
  const Case cases[] = {
      {"none", {}, 0, 0},
      {"a loss", {L}, 0, 0},
      {"wins, a loss, a longer run", {W, W, L, W, W, W}, 3, 3},
      {"the best run before a loss", {W, W, W, L, W}, 1, 3},
      {"other matches break nothing", {W, twoPlayer, challenge, W}, 2, 2},
      {"a loss last", {W, W, L}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const saved::WinStreaks s = saved::streaksAgainstComputer(c.history);
    EXPECT_EQ(s.current, c.current);
    EXPECT_EQ(s.best, c.best);
  }
}

// The record passes through both addMatch and readMatchHistory before it is checked, so the test
// fixes the result and not which of the two limits the values.
TEST(MatchHistory, StoredValuesOutsideTheirRangesAreKeptToThem) {
  SettingsStore store = SettingsStore::inMemory();
  MatchRecord r;
  r.gameMode = 17;
  r.modeType = -3;
  r.level = 99;
  r.winner = 5;
  r.coins1 = 40;
  r.coins2 = -1;
  r.durationSeconds = -20;
  r.player1 = std::string(300, 'n');
  store.addMatch(r, 200);
  const MatchRecord kept = saved::readMatchHistory(store).at(0);
  EXPECT_EQ(kept.gameMode, G::PRACTICE);
  EXPECT_EQ(kept.modeType, G::SINGLE_PLAYER);
  EXPECT_EQ(kept.level, G::TOTAL_CHALLENGE_LEVELS - 1);
  EXPECT_EQ(kept.winner, 1);
  EXPECT_EQ(kept.coins1, 9);
  EXPECT_EQ(kept.coins2, 0);
  EXPECT_EQ(kept.durationSeconds, 0);
  EXPECT_LT(kept.player1.size(), 30u);
  // The limited record must still be fit for display, with its mode and level usable for building
  // a line.
  EXPECT_FALSE(saved::historyLine(kept).empty());
}

// Whole matches against the computer, ended as the rules end them, then the statistics page.
TEST(MatchHistoryGame, FinishedMatchesAreRowsOfTheStatisticsPageAndTheResetClearsThem) {
  testing_support::GameWorld world;
  G& g = *world.game;
  world.frame(0.01);
  g.playerNames = {"Ann", "Bob"};
  g.aiDifficulty = 2;
  // Plays one match to a chosen result. The result is set just before gameCompleteEvent, which has
  // to find it in place to store the row. An ASSERT in here leaves the lambda alone, so the count
  // of rows below is what stops the test after a failed toss.
  const auto play = [&](int winner, int whiteCoins, int blackCoins) {
    g.gameMode = G::CLASSIC;
    g.modeType = G::SINGLE_PLAYER;
    g.startGame();
    ASSERT_TRUE(world.runUntil([&] { return g.tossDone; }, 10.0, 0.01));
    // These frames guarantee the duration of at least 3 checked below; with at most 10 seconds
    // spent on the toss the total stays under 20.
    world.frames(300, 0.01);  // three seconds of play
    g.ballsPottedArray = {whiteCoins, blackCoins};
    g.gameWinner = winner;
    g.gameCompleteEvent();
    g.quitToMainMenu();
  };
  play(PLAYER_1, 9, 4);
  play(PLAYER_2, 3, 9);
  play(PLAYER_1, 9, 8);

  const auto history = saved::readMatchHistory(world.settings);
  ASSERT_EQ(history.size(), 3u);
  // The stored history starts with the oldest match, while the page starts with the newest, so
  // history[0] is the match shown in Row2.
  const MatchRecord& won = history[0];
  EXPECT_EQ(won.gameMode, G::CLASSIC);
  EXPECT_EQ(won.modeType, G::SINGLE_PLAYER);
  EXPECT_EQ(won.level, 2);
  EXPECT_EQ(won.player1, "Ann");
  EXPECT_EQ(won.player2, "Bob [ CPU ]");
  EXPECT_EQ(won.winner, 0);
  EXPECT_EQ(won.coins1, 9);
  EXPECT_EQ(won.coins2, 4);
  EXPECT_GE(won.durationSeconds, 3);
  EXPECT_LT(won.durationSeconds, 20);
  EXPECT_GT(won.date, 1'600'000'000);
  EXPECT_EQ(history[1].winner, 1);
  EXPECT_EQ(history[1].coins2, 9);

  g.switchScreen(Screen::Stats);
  world.frames(60, 0.01);
  world.scene.find("Canvas/Stats/BG/HistoryBtn")->getComponent<engine::ui::Button>()->onClick();
  world.frame(0.01);
  const auto text = [&](const std::string& path) {
    return world.scene.find("Canvas/Stats/BG/History/" + path)
        ->getComponent<engine::ui::Text>()
        ->text;
  };
  EXPECT_TRUE(world.scene.find("Canvas/Stats/BG/History")->activeInHierarchy());
  // Win, loss, win: the loss cuts the run, so both the present and the best streak are 1.
  EXPECT_EQ(text("Streaks"), "WIN STREAK AGAINST THE COMPUTER:  NOW 1   BEST 1");
  EXPECT_NE(text("Row0").find("Ann won  9-8"), std::string::npos) << text("Row0");  // newest first
  EXPECT_NE(text("Row1").find("Bob [ CPU ] won  3-9"), std::string::npos) << text("Row1");
  EXPECT_NE(text("Row2").find("VS COMPUTER HARD"), std::string::npos) << text("Row2");
  EXPECT_EQ(text("Row3"), "");

  g.callbackResetStats();
  // The page gets one frame to take up the emptied history before its texts are read.
  world.frame(0.01);
  EXPECT_TRUE(world.settings.matchHistory().empty());
  EXPECT_EQ(text("Row0"), "No finished matches yet.");
  EXPECT_EQ(text("Streaks"), "WIN STREAK AGAINST THE COMPUTER:  NOW 0   BEST 0");
}

// Twelve stored matches, seven rows shown: the buttons turn a page, a finger dragged up brings
// older ones, the wheel turned away from the player newer ones; the ends hold.
TEST(MatchHistoryGame, ThePageScrollsByButtonsFingerAndWheel) {
  testing_support::GameWorld world;
  // The page opens with p11 in Row0 and p5 in Row6.
  for (int i = 0; i < 12; ++i) world.settings.addMatch(named("p" + std::to_string(i)), 200);
  G& g = *world.game;
  world.frame(0.01);
  g.switchScreen(Screen::Stats);
  ASSERT_TRUE(world.runUntil([&] { return gameState(world.scene).btnAnimValue == g.btnAnimTarget; },
                             3.0, 0.01));
  world.scene.find("Canvas/Stats/BG/HistoryBtn")->getComponent<engine::ui::Button>()->onClick();
  world.frame(0.01);
  const std::string page = "Canvas/Stats/BG/History/";
  // Takes the name from the text of the top row: the word just before " won". In "1 p11 won" the
  // space before the name is at 1, so the name starts at 2 and has length 3. Names containing
  // spaces would be cut, which is why the test uses p0 to p11.
  const auto first = [&] {
    const std::string row = world.scene.find(page + "Row0")->getComponent<engine::ui::Text>()->text;
    const size_t won = row.find(" won"), name = row.rfind(' ', won - 1) + 1;
    return row.substr(name, won - name);
  };
  using T = engine::InputEvent::Type;
  // The button's centre is looked up for each tap, and press and release arrive in the same frame.
  // The extra frame lets the page show the result.
  const auto tap = [&](const std::string& path) {
    const auto at = *engine::ui::screenCentreOf(world.scene, page + path);
    world.frame(0.01, {engine::InputEvent::pointer(T::PointerDown, 0, at),
                       engine::InputEvent::pointer(T::PointerUp, 0, at)});
    world.frame(0.01);
  };
  EXPECT_EQ(first(), "p11");
  // A full page would move seven rows, but 12 - 7 = 5 is the furthest offset, so the top goes from
  // p11 to p6 and the last row shows p0.
  tap("DownBtn");
  EXPECT_EQ(first(), "p6");
  tap("DownBtn");
  EXPECT_EQ(first(), "p6") << "the oldest stays on the last row";
  tap("UpBtn");
  EXPECT_EQ(first(), "p11");

  // Up by three rows' height (pixels: y up, 1.5 per canvas unit at 720 lines).
  const engine::Vec2 middle = *engine::ui::screenCentreOf(world.scene, page + "Row3");
  world.frame(0.01, {engine::InputEvent::pointer(T::PointerDown, 0, middle)});
  for (int step = 1; step <= 9; ++step)
    world.frame(0.01, {engine::InputEvent::pointer(T::PointerMove, 0,
                                                   middle + engine::Vec2(0, 15.0f * float(step)))});
  // Nine moves of 15 make 135 pixels, or 90 canvas units, which is three rows. The release is at
  // the point of the last move, so it adds no distance.
  world.frame(0.01, {engine::InputEvent::pointer(T::PointerUp, 0, middle + engine::Vec2(0, 135))});
  world.frame(0.01);
  EXPECT_EQ(first(), "p8");

  engine::InputEvent wheel = engine::InputEvent::pointer(T::Wheel, 0, middle);
  wheel.amount = 1.0f;
  world.frame(0.01, {wheel});
  world.frames(5, 0.01);
  EXPECT_EQ(first(), "p11");
  // This direction shows the size of a notch: one step goes from p11 to p8, three rows. The step
  // before it could not, since it ended at the newest row.
  wheel.amount = -1.0f;
  world.frame(0.01, {wheel});
  world.frames(5, 0.01);
  EXPECT_EQ(first(), "p8");
}

}  // namespace
