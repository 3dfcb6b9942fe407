/*
 * Mirrors one SQLite table of finished matches in a vector, so readers take the rows from memory.
 * Attaching creates the table if needed, prepares the write statements and loads the rows oldest
 * first. Adding or clearing changes the vector first and then the file, and hands back SQLite's
 * message when the file refuses. Without a connection both work on the vector alone. The
 * connection belongs to the caller, who must detach before closing it.
 */
#include "platform/sqlite/matchHistoryTable.h"

#include <string_view>

namespace engine {

namespace {

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS match_history("
    "id INTEGER PRIMARY KEY, game_mode INTEGER, mode_type INTEGER, level INTEGER, "
    "player1 TEXT, player2 TEXT, winner INTEGER, score INTEGER, coins1 INTEGER, coins2 INTEGER, "
    "duration INTEGER, date INTEGER)";
constexpr const char* kInsert =
    "INSERT INTO match_history(game_mode, mode_type, level, player1, player2, winner, score, "
    "coins1, coins2, duration, date) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
constexpr const char* kTrim = "DELETE FROM match_history WHERE id <= ?1";
constexpr const char* kDeleteAll = "DELETE FROM match_history";
// load() reads these columns by position, 0 to 10, so a change of order here must be made there
// too.
constexpr const char* kSelect =
    "SELECT game_mode, mode_type, level, player1, player2, winner, score, coins1, coins2, "
    "duration, date FROM match_history ORDER BY id";

// The type is tested first because SQLite would otherwise turn a number into text. The length
// comes from the column, so a zero byte inside a name does not cut it short.
std::string text(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) != SQLITE_TEXT) return {};
  return {reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
          size_t(sqlite3_column_bytes(stmt, column))};
}

// Another storage class reads as 0; the game keeps every number to its range.
int number(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) return 0;
  const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
  // Out of range gives 0 rather than a wrapped value: 3000000000 reads as 0.
  return v < INT32_MIN || v > INT32_MAX ? 0 : int(v);
}

// Gives the first line of the check, "ok" or a problem, and an empty string when the check itself
// could not run.
std::string checkOf(sqlite3* db, const char* table) {
  const std::string sql = std::string("PRAGMA quick_check(") + table + ")";
  sqlite3_stmt* stmt = nullptr;
  std::string result;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW)
    result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  sqlite3_finalize(stmt);
  return result;
}

bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

std::string MatchHistoryTable::attach(sqlite3* db) {
  detach();
  db_ = db;
  auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) == SQLITE_OK;
  };
  // An existing table of another shape passes the CREATE untouched; preparing the insert then
  // fails if a column it names is absent.
  if (!exec(db_, kCreate) || !prepare(kInsert, &insert_) || !prepare(kTrim, &trim_) ||
      !prepare(kDeleteAll, &removeAll_)) {
    // The message is copied before detach() drops the connection it is read from.
    std::string reason = std::string("its match history table is unusable: ") + sqlite3_errmsg(db_);
    detach();
    return reason;
  }
  if (std::string reason = load(); !reason.empty()) {
    detach();
    return reason;
  }
  return {};
}

// Finalizing null does nothing, so this also suits a half-finished attach or a second call. The
// cached rows stay.
void MatchHistoryTable::detach() {
  for (sqlite3_stmt** stmt : {&insert_, &trim_, &removeAll_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  db_ = nullptr;
}

bool MatchHistoryTable::removeIfOnlyItIsDamaged(sqlite3* db) {
  if (checkOf(db, "settings") != "ok") return false;
  const std::string history = checkOf(db, "match_history");
  // Empty means the check gave no verdict, which is no ground for deleting the history.
  if (history.empty() || history == "ok") return false;
  // Its pages may be unreadable, so it is unlinked from the schema and the file rebuilt
  // without it rather than dropped.
  int wasDefensive = 0;
  // Defensive mode blocks direct edits of the schema table, so it must be off before the DELETE
  // below.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, &wasDefensive);
  sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
  const bool unlinked = exec(db, "DELETE FROM sqlite_schema WHERE tbl_name = 'match_history'");
  sqlite3_db_config(db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, wasDefensive, nullptr);
  return unlinked && exec(db, "VACUUM");
}

std::string MatchHistoryTable::load() {
  rows_.clear();
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, kSelect, -1, &select, nullptr);
  while (rc == SQLITE_OK && sqlite3_step(select) == SQLITE_ROW) {
    MatchRecord r;
    r.gameMode = number(select, 0);
    r.modeType = number(select, 1);
    r.level = number(select, 2);
    r.player1 = text(select, 3);
    r.player2 = text(select, 4);
    r.winner = number(select, 5);
    r.score = number(select, 6);
    r.coins1 = number(select, 7);
    r.coins2 = number(select, 8);
    r.durationSeconds = number(select, 9);
    r.date =
        sqlite3_column_type(select, 10) == SQLITE_INTEGER ? sqlite3_column_int64(select, 10) : 0;
    rows_.push_back(std::move(r));
  }
  // The loop drops the result of its last step, so the connection is asked how it ended:
  // SQLITE_DONE after the last row, an error if reading broke off. Rows read before an error are
  // discarded.
  if (rc == SQLITE_OK) rc = sqlite3_errcode(db_);
  sqlite3_finalize(select);
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    rows_.clear();
    return std::string("cannot read its match history: ") + sqlite3_errmsg(db_);
  }
  return {};
}

std::string MatchHistoryTable::step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return error;
}

std::string MatchHistoryTable::add(const MatchRecord& r, size_t keepLast) {
  rows_.push_back(r);
  if (rows_.size() > keepLast) rows_.erase(rows_.begin(), rows_.end() - long(keepLast));
  if (!db_) return {};
  sqlite3_stmt* s = insert_;
  int column = 1;
  // Binding follows the order of kInsert: three numbers, two names, five numbers, then the date as
  // ?11.
  for (int v : {r.gameMode, r.modeType, r.level}) sqlite3_bind_int(s, column++, v);
  for (const std::string* name : {&r.player1, &r.player2})
    sqlite3_bind_text(s, column++, name->data(), int(name->size()), SQLITE_STATIC);
  for (int v : {r.winner, r.score, r.coins1, r.coins2, r.durationSeconds})
    sqlite3_bind_int(s, column++, v);
  sqlite3_bind_int64(s, column, r.date);
  // The new row and the trim land together or not at all.
  if (!exec(db_, "BEGIN")) return sqlite3_errmsg(db_);
  std::string error = step(insert_);
  if (error.empty()) {
    // Ids grow by one per row, so with keepLast 50 a new id 57 deletes ids up to 7 and leaves 8 to
    // 57.
    sqlite3_bind_int64(trim_, 1, sqlite3_last_insert_rowid(db_) - sqlite3_int64(keepLast));
    error = step(trim_);
  }
  if (error.empty() && !exec(db_, "COMMIT")) error = sqlite3_errmsg(db_);
  // The rollback's own result is ignored, so the caller gets the first error.
  if (!error.empty()) exec(db_, "ROLLBACK");
  return error;
}

std::string MatchHistoryTable::clear() {
  rows_.clear();
  return db_ ? step(removeAll_) : std::string();
}

}  // namespace engine
