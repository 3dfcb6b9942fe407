// The settings store on real files in a fresh temporary folder per test.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/settingsStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that the bytes come back unchanged. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any earlier content. The temporary stream closes at the end of the statement, so the
// bytes are written out before the function returns.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Recognises moved-aside files by the marker in their file name. Directory order is unspecified,
// so the result suits counting but not comparing by position.
std::vector<std::string> corruptCopies(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
  }
  return names;
}

bool mentions(const std::string& line, const std::string& what) {
  return line.find(what) != std::string::npos;
}

// A real database file, big enough to span many pages.
void writeRealDatabase(const std::string& path) {
  // A log line here counts as a failure, so the damage is done to a database that opened quietly.
  // The assertion below leaves only this function, which is why the caller asks HasFatalFailure.
  // The store closes on return, before the caller alters the file.
  SettingsStore::OpenResult opened =
      SettingsStore::open(path, [](const std::string& line) { ADD_FAILURE() << line; });
  ASSERT_EQ(opened.status, SettingsStore::Status::Opened);
  // 300 values of 100 characters make 30,000 bytes, more than seven pages of 4096 bytes. The
  // letter changes with the key, so key0 holds a's and key27 holds b's.
  for (int i = 0; i < 300; ++i)
    opened.store.setString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
}

// Gives each test a folder of its own and a store path inside it where nothing exists yet. Stores
// opened through openCapturing report into one shared list, which lets a test check both the text
// and the number of warnings.
class SettingsStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the pattern has to be a writable string;
    // afterwards it holds the real folder name.
    std::string pattern = testing::TempDir() + "settingsStoreXXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = (dir_ / "settings.db").string();
  }

  void TearDown() override {
    // A test may leave a folder without write permission, which would stop the deletion of
    // anything in it, so the owner's rights are put back first. Errors go into the code and do not
    // fail the test.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // The callback keeps a pointer to the fixture and also receives lines logged after opening, so a
  // store opened here must not outlive the test.
  SettingsStore::OpenResult openCapturing(const std::string& path) {
    return SettingsStore::open(path, [this](const std::string& line) { lines_.push_back(line); });
  }

  fs::path dir_;
  std::string path_;
  // Grows over all the opens of a test, so tests that loop over cases clear it at the start of
  // each pass.
  std::vector<std::string> lines_;
};

TEST_F(SettingsStoreTest, RoundTripsEveryTypeAcrossReopen) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"zero", 0}, {"minusOne", -1}, {"min", INT_MIN}, {"max", INT_MAX}, {"level", 17}};
  // Covers the smallest and largest finite magnitudes and an infinity. The values are compared
  // exactly later, so any rounding on the way to the file would show.
  const std::vector<std::pair<std::string, float>> floats = {
      {"fzero", 0.0f},
      {"music", 0.35f},
      {"powder", -0.04f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::max()},
      {"infinite", -std::numeric_limits<float>::infinity()}};
  // The empty string must come back as a stored value and not as the default, and the long one is
  // larger than a 4096-byte page.
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"name", "Player One"}, {"blank", ""}, {"long", std::string(20000, 'q')}};
  {
    SettingsStore::OpenResult opened = openCapturing(path_);
    ASSERT_EQ(opened.status, SettingsStore::Status::Opened);
    EXPECT_TRUE(opened.store.persistent());
    for (const auto& [k, v] : ints) opened.store.setInt(k, v);
    for (const auto& [k, v] : floats) opened.store.setFloat(k, v);
    for (const auto& [k, v] : strings) opened.store.setString(k, v);
    opened.store.setInt("level", 18);  // the last set wins
  }
  // The first store was closed at the end of the block, so these values can only come from the
  // file.
  SettingsStore::OpenResult reopened = openCapturing(path_);
  ASSERT_EQ(reopened.status, SettingsStore::Status::Opened);
  SettingsStore& store = reopened.store;
  for (const auto& [k, v] : ints) EXPECT_EQ(store.getInt(k, 5), k == "level" ? 18 : v) << k;
  for (const auto& [k, v] : floats) EXPECT_EQ(store.getFloat(k, 5.0f), v) << k;
  for (const auto& [k, v] : strings) EXPECT_EQ(store.getString(k, "default"), v) << k;
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SettingsStoreTest, MissingKeysAndTypeMismatchGiveDefaults) {
  struct Case {
    const char* key;
    std::function<void(SettingsStore&)> set;
    // An empty optional means that the getter of that type must return the caller's default.
    std::optional<int> asInt;
    std::optional<float> asFloat;
    std::optional<std::string> asString;
  };
  // The text "12" is not converted to a number: asked for as an int or a float, it gives the
  // default.
  const std::vector<Case> cases = {
      {"i", [](SettingsStore& s) { s.setInt("i", 7); }, 7, {}, {}},
      {"f", [](SettingsStore& s) { s.setFloat("f", 2.5f); }, {}, 2.5f, {}},
      {"s", [](SettingsStore& s) { s.setString("s", "12"); }, {}, {}, "12"},
      // A later set of another type replaces the value and its type.
      {"re",
       [](SettingsStore& s) {
         s.setInt("re", 3);
         s.setString("re", "now text");
       },
       {},
       {},
       "now text"},
      {"missing", [](SettingsStore&) {}, {}, {}, {}},
  };
  {
    SettingsStore::OpenResult opened = openCapturing(path_);
    for (const Case& c : cases) c.set(opened.store);
  }
  SettingsStore::OpenResult reopened = openCapturing(path_);
  for (const Case& c : cases) {
    SettingsStore& s = reopened.store;
    EXPECT_EQ(s.getInt(c.key, -99), c.asInt.value_or(-99)) << c.key;
    EXPECT_EQ(s.getFloat(c.key, -9.5f), c.asFloat.value_or(-9.5f)) << c.key;
    EXPECT_EQ(s.getString(c.key, "dflt"), c.asString.value_or("dflt")) << c.key;
    // The optionals are tested for presence and not for their value, so the key must exist when
    // any of the three types is expected.
    EXPECT_EQ(s.hasKey(c.key), c.asInt || c.asFloat || c.asString) << c.key;
  }
}

TEST_F(SettingsStoreTest, HasKeyDeleteKeyAndDeleteAllPersist) {
  {
    SettingsStore::OpenResult opened = openCapturing(path_);
    SettingsStore& s = opened.store;
    s.setInt("a", 1);
    s.setFloat("b", 2.0f);
    s.setString("c", "3");
    EXPECT_TRUE(s.hasKey("a") && s.hasKey("b") && s.hasKey("c"));
    s.deleteKey("b");
    // Deleting a key that was never set must pass silently; the list of log lines is still empty
    // at the end.
    s.deleteKey("never set");
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_EQ(s.getFloat("b", 9.0f), 9.0f);
  }
  {
    SettingsStore::OpenResult opened = openCapturing(path_);
    SettingsStore& s = opened.store;
    EXPECT_TRUE(s.hasKey("a"));
    EXPECT_FALSE(s.hasKey("b"));
    EXPECT_EQ(s.getString("c"), "3");
    s.deleteAll();
    EXPECT_FALSE(s.hasKey("a") || s.hasKey("c"));
    // Written after the clearing, to show that deleteAll leaves a store that can still be used and
    // saved to.
    s.setInt("afterClear", 4);
  }
  SettingsStore::OpenResult opened = openCapturing(path_);
  EXPECT_FALSE(opened.store.hasKey("a") || opened.store.hasKey("c"));
  EXPECT_EQ(opened.store.getInt("afterClear"), 4);
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SettingsStoreTest, AwkwardKeysAndValuesAreStoredVerbatim) {
  // Holds quotes, SQL fragments, placeholders, control characters and non-ASCII text, all of which
  // must be treated as plain data. The string with the NUL needs its length of 10, or it would end
  // after "nul".
  const std::vector<std::string> awkward = {
      "",
      "'",
      "\"",
      "it's",
      "'; DROP TABLE settings; --",
      "x'); DELETE FROM settings; --",
      "a;b;c",
      "?1",
      "%s %d",
      "back\\slash",
      "line\nbreak",
      std::string("nul\0inside", 10),
      "ключ",
      "名前",
      "🎯 striker",
      "Key",
      "key",  // differs from "Key" only by case
  };
  {
    SettingsStore::OpenResult opened = openCapturing(path_);
    // An ordinary row that would be lost if one of the SQL fragments were ever executed.
    opened.store.setInt("canary", 1);
    // Pairs the list with its own reverse, so each string serves once as a key and once as a
    // value: the empty key gets "key", and "key" gets the empty string.
    for (size_t i = 0; i < awkward.size(); ++i)
      opened.store.setString(awkward[i], awkward[awkward.size() - 1 - i]);
  }
  SettingsStore::OpenResult reopened = openCapturing(path_);
  ASSERT_EQ(reopened.status, SettingsStore::Status::Opened);
  EXPECT_EQ(reopened.store.getInt("canary"), 1);
  for (size_t i = 0; i < awkward.size(); ++i) {
    EXPECT_EQ(reopened.store.getString(awkward[i], "missing"), awkward[awkward.size() - 1 - i])
        << "key #" << i;
  }
  EXPECT_FALSE(reopened.store.hasKey("nul"));  // the NUL did not cut the key short
}

TEST_F(SettingsStoreTest, UnreadableFileIsMovedAsideAndStartsFresh) {
  // Each case puts something unusable at the path; the loop below then expects the same recovery
  // from all of them.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const std::vector<Case> cases = {
      {"garbage bytes",
       [](const std::string& path) {
         // The fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& b : bytes) b = char(random());
         writeBytes(path, bytes);
       }},
      {"a text file", [](const std::string& path) { writeBytes(path, "music=0.5\nname=me\n"); }},
      // SQLite alone would start an empty database over these, silently.
      {"cut to 0 bytes",
       [](const std::string& path) {
         writeRealDatabase(path);
         fs::resize_file(path, 0);
       }},
      {"cut to 1 byte",
       [](const std::string& path) {
         writeRealDatabase(path);
         fs::resize_file(path, 1);
       }},
      {"truncated inside the header",
       [](const std::string& path) {
         writeRealDatabase(path);
         // An SQLite header takes 100 bytes, so 60 leaves the start of a valid one without its
         // end.
         fs::resize_file(path, 60);
       }},
      {"truncated after the first pages",
       [](const std::string& path) {
         writeRealDatabase(path);
         fs::resize_file(path, fs::file_size(path) / 2);
       }},
      {"a damaged page",
       [](const std::string& path) {
         writeRealDatabase(path);
         std::string bytes = readBytes(path);
         // A page of settings rows (the third page is the match history's, see its tests).
         ASSERT_GT(bytes.size(), 4 * 4096u);
         // Overwrites bytes 12288 to 16383, the fourth page, and leaves the header intact, so the
         // damage does not show in the first page.
         for (size_t i = 3 * 4096; i < 4 * 4096; ++i) bytes[i] = char(0xA5);
         writeBytes(path, bytes);
       }},
      // Reading every row does not notice this; only the integrity check at open does.
      {"a wrong free-page count in the header",
       [](const std::string& path) {
         writeRealDatabase(path);
         std::string bytes = readBytes(path);
         ASSERT_EQ(bytes.substr(32, 8), std::string(8, '\0'));  // no free pages yet
         // Bytes 36 to 39 hold the number of free pages with the highest byte first, so this
         // claims five although the list of free pages is empty.
         bytes[39] = 5;
         writeBytes(path, bytes);
       }},
      {"a folder",
       [](const std::string& path) {
         // A folder in the file's place has to be moved aside as a whole, with its content.
         fs::create_directory(path);
         writeBytes(fs::path(path) / "inside.txt", "keep me");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = (dir_ / (std::string(c.name) + ".db")).string();
    c.make(path);
    // A failed assertion inside make ends only that call, so the test must stop here itself.
    if (HasFatalFailure()) return;
    // Must be noted before opening, because after the recovery a new database file stands at this
    // path.
    bool folder = fs::is_directory(path);
    std::string before = folder ? readBytes(fs::path(path) / "inside.txt") : readBytes(path);
    lines_.clear();

    SettingsStore::OpenResult opened = openCapturing(path);
    ASSERT_EQ(opened.status, SettingsStore::Status::Recovered);
    const std::string& aside = opened.movedAsidePath;
    // A search that may match only at position 0 is a prefix test: the new name is the old path
    // plus the marker and a suffix.
    EXPECT_EQ(aside.rfind(path + ".corrupt-", 0), 0u) << aside;
    EXPECT_EQ(folder ? readBytes(fs::path(aside) / "inside.txt") : readBytes(aside), before);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_TRUE(mentions(lines_[0], path) && mentions(lines_[0], aside)) << lines_[0];
    // The message has to stay on one line and must not carry "not an error", the text SQLite gives
    // when no error is set.
    EXPECT_FALSE(mentions(lines_[0], "\n") || mentions(lines_[0], "not an error")) << lines_[0];
    // key1 is one of the rows that writeRealDatabase stores, so finding it would mean old data had
    // leaked into the fresh store.
    EXPECT_FALSE(opened.store.hasKey("key1"));
    EXPECT_EQ(opened.store.getInt("level", 42), 42);
    opened.store.setInt("level", 3);
    opened.store = SettingsStore::inMemory();  // closes the recovered file

    SettingsStore::OpenResult reopened = openCapturing(path);
    EXPECT_EQ(reopened.status, SettingsStore::Status::Opened);
    EXPECT_EQ(reopened.store.getInt("level", 42), 3);
    // Still the one line from the recovery, so the second opening was silent.
    EXPECT_EQ(lines_.size(), 1u);
  }
}

TEST_F(SettingsStoreTest, EarlierMovedAsideFileIsNeverOverwritten) {
  // Occupy the names this second and the next two would get, so the store must pick another.
  std::vector<fs::path> earlier;
  std::time_t now = std::time(nullptr);
  // The names are stamped to the second. Taking three of them keeps the test valid when the clock
  // moves on by up to two seconds before the store picks its name.
  for (int s = 0; s < 3; ++s) {
    std::time_t t = now + s;
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    earlier.push_back(path_ + ".corrupt-" + stamp);
    writeBytes(earlier.back(), "earlier " + std::to_string(s));
  }
  writeBytes(path_, "not a database at all, just words");

  SettingsStore::OpenResult opened = openCapturing(path_);
  ASSERT_EQ(opened.status, SettingsStore::Status::Recovered);
  for (int s = 0; s < 3; ++s) {
    EXPECT_NE(opened.movedAsidePath, earlier[s].string());
    EXPECT_EQ(readBytes(earlier[s]), "earlier " + std::to_string(s));
  }
  EXPECT_EQ(readBytes(opened.movedAsidePath), "not a database at all, just words");
  // The three files planted here plus the one just moved aside.
  EXPECT_EQ(corruptCopies(dir_).size(), 4u);
}

TEST_F(SettingsStoreTest, UnwritableFolderFallsBackToMemory) {
  struct Case {
    std::string name;
    std::string path;
  };
  std::vector<Case> cases;
  writeBytes(dir_ / "plainFile", "x");
  cases.push_back({"parent is a regular file", (dir_ / "plainFile" / "settings.db").string()});
  cases.push_back({"parent is missing", (dir_ / "missing" / "settings.db").string()});
  cases.push_back({"no path", ""});
  // A read-only folder only stops writes when not running as root.
  fs::path readOnly = dir_ / "readOnly";
  fs::create_directory(readOnly);
  // Read and execute rights still allow entering the folder, but nothing can be created in it.
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
  // Tries a real write instead of asking for the user id. The stream tests false when the file
  // could not be created, and only then does the case make sense.
  if (!std::ofstream(readOnly / "probe")) {
    cases.push_back({"read-only folder", (readOnly / "settings.db").string()});
  } else {
    std::cout << "running as root: the read-only folder case is not checked\n";
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lines_.clear();
    SettingsStore::OpenResult opened = openCapturing(c.path);
    EXPECT_EQ(opened.status, SettingsStore::Status::InMemory);
    EXPECT_FALSE(opened.store.persistent());
    ASSERT_EQ(lines_.size(), 1u);
    // An empty path would leave the message without a subject, so it is shown as "<no path>".
    EXPECT_TRUE(mentions(lines_[0], c.path.empty() ? "<no path>" : c.path)) << lines_[0];
    EXPECT_TRUE(mentions(lines_[0], "not be saved")) << lines_[0];

    SettingsStore& s = opened.store;
    s.setInt("level", 9);
    s.setFloat("music", 0.75f);
    s.setString("name", "me");
    EXPECT_EQ(s.getInt("level"), 9);
    EXPECT_EQ(s.getFloat("music"), 0.75f);
    EXPECT_EQ(s.getString("name"), "me");
    s.deleteKey("level");
    EXPECT_FALSE(s.hasKey("level"));
    EXPECT_EQ(lines_.size(), 1u);  // memory-only writes do not warn again
    if (!c.path.empty()) {
      // The fallback must not leave a partial file behind at the path it gave up on.
      EXPECT_FALSE(fs::exists(c.path));
    }
  }

  SettingsStore memory = SettingsStore::inMemory();
  memory.setString("k", "v");
  EXPECT_EQ(memory.getString("k"), "v");
  EXPECT_FALSE(memory.persistent());
}

TEST_F(SettingsStoreTest, DeletedFileWarnsOnceAndKeepsValues) {
  SettingsStore::OpenResult opened = openCapturing(path_);
  SettingsStore& s = opened.store;
  s.setInt("before", 1);
  // SQLite may keep recent changes in the -wal and -shm files beside the database, so these go
  // too. Removing a file that does not exist is not an error.
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);

  s.setInt("after", 2);
  s.setString("later", "three");
  s.deleteKey("before");
  // Three changes follow the deletion, but only one line is logged. From then on the store reports
  // that it is not persistent and serves its values from memory.
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(mentions(lines_[0], path_)) << lines_[0];
  EXPECT_FALSE(s.persistent());
  EXPECT_EQ(s.getInt("after"), 2);
  EXPECT_EQ(s.getString("later"), "three");
  EXPECT_FALSE(s.hasKey("before"));
  EXPECT_FALSE(fs::exists(path_));  // nothing half-written is brought back
}

TEST_F(SettingsStoreTest, FullDiskWarnsOnceAndKeepsValues) {
  SettingsStore::OpenResult opened = openCapturing(path_);
  SettingsStore& s = opened.store;
  s.setInt("early", 1);

  // A file size limit makes every write that grows a file fail, as a full disk does.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Lowers only the soft limit, which a process may raise again without special rights.
  rlimit small = old;
  small.rlim_cur = 64 * 1024;
  // Crossing the limit raises SIGXFSZ, which ends the process by default. It has to be ignored
  // before the limit is set, so that the write fails with an error instead.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // One mebibyte is sixteen times the limit of 64 KiB, so neither of the two strings can be saved.
  const std::string big(1 << 20, 'b');
  s.setString("big", big);
  s.setString("big2", big);
  // The limit and the handler are restored before the checks, so a failing assertion cannot leave
  // them in place for later tests.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_TRUE(mentions(lines_[0], path_) && mentions(lines_[0], "could not save")) << lines_[0];
  EXPECT_EQ(s.getString("big"), big);
  EXPECT_EQ(s.getString("big2"), big);
  // Unlike with a deleted file, the store stays persistent here, because the file is still there
  // and later writes can succeed.
  EXPECT_TRUE(s.persistent());

  s.setInt("afterSpaceFreed", 5);  // writes resume once there is room
  EXPECT_EQ(lines_.size(), 1u);
  opened.store = SettingsStore::inMemory();
  SettingsStore::OpenResult reopened = openCapturing(path_);
  EXPECT_EQ(reopened.status, SettingsStore::Status::Opened);
  EXPECT_EQ(reopened.store.getInt("early"), 1);
  EXPECT_EQ(reopened.store.getInt("afterSpaceFreed"), 5);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // Copies the old value before changing it, because setenv may invalidate the pointer from
  // getenv. A null value unsets the variable, while an empty string sets it to empty.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor unsets it again.
  std::optional<std::string> old_;
};

TEST_F(SettingsStoreTest, DataFolderComesFromFlagThenEnvironmentThenUserFolder) {
  // Neither of the two nested folders exists yet, so the call has to create the parent as well.
  const std::string flagDir = (dir_ / "flag" / "nested").string();
  const std::string envDir = (dir_ / "env").string();
  const fs::path userDir = dir_ / "xdg" / "carrom-studio" / "carrom";
  struct Case {
    const char* name;
    std::string flag;
    const char* env;
    fs::path expectedDir;
  };
  const std::vector<Case> cases = {
      {"flag wins over the variable", flagDir, envDir.c_str(), flagDir},
      {"variable when no flag", "", envDir.c_str(), envDir},
      {"user folder when neither", "", nullptr, userDir},
      {"empty variable counts as unset", "", "", userDir},
  };
  // Points the user folder into the test's own directory, so the real one is not touched. The
  // temporary path may go away after this line because setenv copies the value.
  ScopedEnv xdg("XDG_DATA_HOME", (dir_ / "xdg").c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so each case starts from the original environment.
    ScopedEnv env("CARROM_DATA_DIR", c.env);
    std::string path =
        defaultSettingsPath(c.flag, [this](const std::string& line) { lines_.push_back(line); });
    // Both sides are normalised as text, so redundant separators or dots in a path make no
    // difference.
    EXPECT_EQ(fs::path(path).lexically_normal(),
              (c.expectedDir / "settings.db").lexically_normal());
    EXPECT_TRUE(fs::is_directory(c.expectedDir));
  }
  EXPECT_TRUE(lines_.empty());
}

}  // namespace
}  // namespace engine
