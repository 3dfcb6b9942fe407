// Settings store over one SQLite file: every value is cached in memory and each set is written
// through at once with a prepared UPSERT, so reads never touch the disk and a crash loses nothing.
#include <SDL.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/settingsStore.h"
#include "platform/sqlite/matchHistoryTable.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser.h"
#endif

namespace engine {

namespace fs = std::filesystem;

void writeLineToStderr(const std::string& line) { std::cerr << line << '\n' << std::flush; }

namespace {

// Stored in the type column; the numbers are on disk, so never renumber them.
enum class ValueType : int { Int = 1, Float = 2, String = 3 };
using Value = std::variant<int, float, std::string>;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";

enum class Outcome { Ok, Corrupt, Unavailable };

constexpr std::uintmax_t kHeaderBytes = 100;  // a database file starts with a header this long

struct OpenAttempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
};

// Only a file that SQLite says is not a database (or is damaged) is moved aside; a busy, locked
// or unreachable file is left alone so another running copy or a full disk never loses data.
Outcome classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Outcome::Corrupt;
    default:
      return Outcome::Unavailable;
  }
}

std::string timestampNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Messages are one line each; the integrity report comes as "*** in database main ***\n...".
std::string oneLine(std::string text) {
  const std::string banner = "*** in database main ***\n";
  if (text.rfind(banner, 0) == 0) text.erase(0, banner.size());
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

bool pathTaken(const std::string& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

struct SettingsStore::Impl {
  std::string path;
  MessageSink sink;
  std::unordered_map<std::string, Value> values;
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  // Identity of the open file, to notice it being deleted or replaced under us.
  dev_t fileDevice = 0;
  ino_t fileInode = 0;
  bool writeWarned = false;
  MatchHistoryTable history;
  bool historyRemoved = false;  // a damaged history was taken out of the file once

  ~Impl() { closeDb(); }

  void say(const std::string& line) const {
    if (sink) sink(line);
  }

  void closeDb() {
    history.detach();
    for (sqlite3_stmt** stmt : {&upsert, &remove, &removeAll}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  OpenAttempt fail(Outcome outcome, const std::string& reason) {
    closeDb();
    values.clear();
    history = {};
    return {outcome, reason};
  }

  // For a failed SQLite call: adds SQLite's own words for what went wrong.
  OpenAttempt failWith(Outcome outcome, const std::string& what) {
    return fail(outcome, what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
  }
  OpenAttempt failWith(int rc, const std::string& what) { return failWith(classify(rc), what); }

  bool exec(const char* sql, int* rc) {
    *rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return *rc == SQLITE_OK;
  }

  // A new store is made whole under another name and then renamed into place, so a kill while
  // it is made never leaves a file shorter than its header at the store's path (which would be
  // taken for a store cut short). On any failure the open below creates the file itself.
  void createIfMissing() const {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return;
    const std::string fresh = path + ".new";
    for (const char* end : {"", "-wal", "-shm"}) fs::remove(fresh + end, ec);
    sqlite3* created = nullptr;
    bool ok = sqlite3_open_v2(fresh.c_str(), &created, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    for (const char* sql : {"PRAGMA journal_mode=WAL", kCreateTable})
      ok = ok && sqlite3_exec(created, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    ok = sqlite3_close(created) == SQLITE_OK && ok;  // the last close folds the WAL in
    if (ok) fs::rename(fresh, path, ec);
    fs::remove(fresh, ec);
  }

  OpenAttempt tryOpen() {
    createIfMissing();
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) return fail(Outcome::Corrupt, "it is a folder, not a file");
    if (fs::exists(status) && !fs::is_regular_file(status))
      return fail(Outcome::Unavailable, "it is not a regular file");
    // SQLite takes a file shorter than its header for an empty database and would start afresh
    // over it silently; a store of ours has its header written as soon as it is opened.
    if (fs::exists(status)) {
      const auto size = fs::file_size(path, ec);
      if (!ec && size < kHeaderBytes)
        return fail(Outcome::Corrupt, "it is cut short (" + std::to_string(size) + " bytes)");
    }

    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failWith(rc, "cannot open it");
    sqlite3_extended_result_codes(db, 1);
    // Rides over a checkpoint by another process without stalling a frame for long.
    sqlite3_busy_timeout(db, 100);

    // journal_mode is the first statement that reads the file, so junk shows up here.
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    bool wal =
        rc == SQLITE_ROW &&
        std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "wal";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failWith(rc, "cannot read it");
    if (!wal) return fail(Outcome::Unavailable, "cannot switch it to WAL journaling");
    // In WAL mode NORMAL is still crash-safe for the database; it only skips fsync per commit.
    if (!exec("PRAGMA synchronous=NORMAL", &rc)) return failWith(rc, "cannot configure it");

    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    std::string check;
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
      check = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failWith(rc, "cannot check it");
    if (check != "ok" && !historyRemoved && MatchHistoryTable::removeIfOnlyItIsDamaged(db)) {
      historyRemoved = true;
      closeDb();
      say("settings: the match history in " + path + " was damaged (" + oneLine(check) +
          "); it starts afresh and the settings are kept");
      return tryOpen();
    }
    if (check != "ok") return fail(Outcome::Corrupt, "integrity check failed: " + oneLine(check));

    if (!exec(kCreateTable, &rc)) return failWith(rc, "cannot create the settings table");
    // A settings table of some other shape fails here; it is not ours to edit.
    if ((rc = prepare(kUpsert, &upsert)) != SQLITE_OK ||
        (rc = prepare(kDelete, &remove)) != SQLITE_OK ||
        (rc = prepare(kDeleteAll, &removeAll)) != SQLITE_OK) {
      return failWith(rc == SQLITE_ERROR ? Outcome::Corrupt : classify(rc),
                      "its settings table has an unexpected layout");
    }
    if ((rc = loadAll()) != SQLITE_DONE) {
      return failWith(rc == SQLITE_ERROR ? Outcome::Corrupt : classify(rc), "cannot read settings");
    }

    if (std::string why = history.attach(db); !why.empty())
      say("settings: " + path + ": " + why + "; the match history is kept in memory only");

    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return fail(Outcome::Unavailable, "it vanished");
    fileDevice = info.st_dev;
    fileInode = info.st_ino;
    return {};
  }

  int prepare(const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  }

  // Rows of an unknown type or the wrong storage class are skipped: reading them gives defaults.
  int loadAll() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
      if (sqlite3_column_type(select, 0) != SQLITE_TEXT) continue;
      std::string key(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                      size_t(sqlite3_column_bytes(select, 0)));
      int storage = sqlite3_column_type(select, 2);
      switch (ValueType(sqlite3_column_int(select, 1))) {
        case ValueType::Int: {
          sqlite3_int64 v = sqlite3_column_int64(select, 2);
          if (storage == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX)
            values[std::move(key)] = int(v);
          break;
        }
        case ValueType::Float:
          if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            values[std::move(key)] = float(sqlite3_column_double(select, 2));
          break;
        case ValueType::String:
          if (storage == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(select, 2);
            values[std::move(key)] = std::string(reinterpret_cast<const char*>(text),
                                                 size_t(sqlite3_column_bytes(select, 2)));
          }
          break;
      }
    }
    sqlite3_finalize(select);
    return rc;
  }

  // Renames the file (and its WAL, which belongs to it) to a free "<file>.corrupt-<time>" name.
  bool moveAside(std::string* aside, std::string* error) {
    std::string base = path + ".corrupt-" + timestampNow();
    *aside = base;
    for (int n = 2; pathTaken(*aside) || pathTaken(*aside + "-wal"); ++n) {
      *aside = base + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, *aside, ec);
    if (ec) {
      *error = ec.message();
      return false;
    }
    if (pathTaken(path + "-wal")) fs::rename(path + "-wal", *aside + "-wal", ec);
    fs::remove(path + "-shm", ec);  // the shared-memory index is rebuilt from the WAL
    return true;
  }

  bool fileStillOurs() const {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && info.st_dev == fileDevice &&
           info.st_ino == fileInode;
  }

  // False (and from now on in memory only) once the file is gone or replaced.
  bool stillWritable() {
    if (!db) return false;
    if (fileStillOurs()) return true;
    say("settings: " + path +
        " was removed or replaced while the game ran; settings are kept in memory only");
    closeDb();
    return false;
  }

  // One write-through; the first failure of a run of failures warns, the cache keeps the value.
  void run(sqlite3_stmt* stmt) {
    if (!stillWritable()) return;
    int rc = sqlite3_step(stmt);
    std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    noteWrite(error);
  }

  void noteWrite(const std::string& error) {
    if (error.empty()) {
      writeWarned = false;
#ifdef __EMSCRIPTEN__
      web::persistFiles();  // the file is in memory until copied to the browser's storage
#endif
    } else if (!writeWarned) {
      writeWarned = true;
      say("settings: could not save to " + path + " (" + error +
          "); the change is kept in memory only");
    }
  }

  void write(const std::string& key, const Value& value) {
    if (!db) return;
    sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert, 2, int(ValueType::Int));
      sqlite3_bind_int(upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      sqlite3_bind_int(upsert, 2, int(ValueType::Float));
      sqlite3_bind_double(upsert, 3, *f);
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_int(upsert, 2, int(ValueType::String));
      sqlite3_bind_text(upsert, 3, s.data(), int(s.size()), SQLITE_STATIC);
    }
    run(upsert);
  }

  void set(const std::string& key, Value value) {
    auto [it, inserted] = values.insert_or_assign(key, std::move(value));
    write(key, it->second);
  }

  template <typename T>
  const T* find(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
  }
};

SettingsStore::SettingsStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SettingsStore::SettingsStore(SettingsStore&&) noexcept = default;
SettingsStore& SettingsStore::operator=(SettingsStore&&) noexcept = default;
SettingsStore::~SettingsStore() = default;

SettingsStore::OpenResult SettingsStore::open(const std::string& filePath, MessageSink sink) {
  auto impl = std::make_unique<Impl>();
  impl->path = filePath;
  impl->sink = std::move(sink);
  auto inMemoryResult = [&](const std::string& why) {
    impl->say("settings: cannot use " + (filePath.empty() ? "<no path>" : filePath) + " (" + why +
              "); settings will not be saved this session");
    impl->closeDb();
    impl->values.clear();
    return OpenResult{SettingsStore(std::move(impl)), Status::InMemory, {}};
  };
  if (filePath.empty()) return inMemoryResult("no settings folder");

  OpenAttempt first = impl->tryOpen();
  if (first.outcome == Outcome::Ok) return {SettingsStore(std::move(impl)), Status::Opened, {}};
  if (first.outcome == Outcome::Unavailable) return inMemoryResult(first.reason);

  std::string aside, error;
  if (!impl->moveAside(&aside, &error)) {
    return inMemoryResult(first.reason + "; could not move it aside: " + error);
  }
  impl->say("settings: " + filePath + " is unreadable (" + first.reason + "); moved it to " +
            aside + " and started with default settings");
  OpenAttempt fresh = impl->tryOpen();
  if (fresh.outcome != Outcome::Ok) return inMemoryResult(fresh.reason);
  return {SettingsStore(std::move(impl)), Status::Recovered, aside};
}

SettingsStore SettingsStore::inMemory() { return SettingsStore(std::make_unique<Impl>()); }

int SettingsStore::getInt(const std::string& key, int defaultValue) const {
  const int* v = impl_->find<int>(key);
  return v ? *v : defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
  const float* v = impl_->find<float>(key);
  return v ? *v : defaultValue;
}

std::string SettingsStore::getString(const std::string& key,
                                     const std::string& defaultValue) const {
  const std::string* v = impl_->find<std::string>(key);
  return v ? *v : defaultValue;
}

void SettingsStore::setInt(const std::string& key, int value) { impl_->set(key, value); }
void SettingsStore::setFloat(const std::string& key, float value) { impl_->set(key, value); }
void SettingsStore::setString(const std::string& key, const std::string& value) {
  impl_->set(key, value);
}

bool SettingsStore::hasKey(const std::string& key) const { return impl_->values.count(key) > 0; }

void SettingsStore::deleteKey(const std::string& key) {
  impl_->values.erase(key);
  if (!impl_->db) return;
  sqlite3_bind_text(impl_->remove, 1, key.data(), int(key.size()), SQLITE_STATIC);
  impl_->run(impl_->remove);
}

void SettingsStore::deleteAll() {
  impl_->values.clear();
  if (impl_->db) impl_->run(impl_->removeAll);
}

const std::vector<MatchRecord>& SettingsStore::matchHistory() const {
  return impl_->history.rows();
}

void SettingsStore::addMatch(const MatchRecord& record, size_t keepLast) {
  impl_->stillWritable();  // a lost file detaches the history, which then keeps to memory
  impl_->noteWrite(impl_->history.add(record, keepLast));
}

void SettingsStore::clearMatchHistory() {
  impl_->stillWritable();
  impl_->noteWrite(impl_->history.clear());
}

bool SettingsStore::persistent() const { return impl_->db != nullptr; }
const std::string& SettingsStore::filePath() const { return impl_->path; }

std::string storeIntegrity(const std::string& filePath) {
  sqlite3* db = nullptr;
  // Read-write so a WAL left by a killed writer is read too; nothing is written.
  if (sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    std::string error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return "cannot open: " + error;
  }
  sqlite3_stmt* stmt = nullptr;
  std::string report;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW)
      report += std::string(report.empty() ? "" : "; ") +
                reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  } else {
    report = std::string("cannot check: ") + sqlite3_errmsg(db);
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return report;
}

std::string defaultSettingsPath(const std::string& dataDirOverride, const MessageSink& sink) {
  std::string dir = dataDirOverride;
  if (dir.empty()) {
    const char* env = std::getenv("CARROM_DATA_DIR");
    if (env) dir = env;
  }
  if (dir.empty()) {
    // An empty or relative XDG_DATA_HOME counts as unset (XDG base directories); SDL would
    // put the store under the filesystem's root or the working folder instead.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] != '/') unsetenv("XDG_DATA_HOME");
    // SDL_GetPrefPath needs no SDL_Init and creates the folder itself.
    char* pref = SDL_GetPrefPath("carrom-studio", "carrom");
    if (!pref) {
      if (sink) sink(std::string("settings: no per-user data folder (") + SDL_GetError() + ")");
      return {};
    }
    dir = pref;
    SDL_free(pref);
  }
  std::error_code ec;
  fs::create_directories(dir, ec);  // a failure shows up when the store opens the file
  return (fs::path(dir) / "settings.db").string();
}

}  // namespace engine
