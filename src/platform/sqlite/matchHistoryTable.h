#pragma once
// The match history's own table in the settings file, cached in memory like the settings.
#include <sqlite3.h>

#include <string>
#include <vector>

#include "platform/matchHistory.h"

namespace engine {

class MatchHistoryTable {
 public:
  ~MatchHistoryTable() { detach(); }
  // Reads (or creates) the table; an empty reason when it is usable, else why not.
  std::string attach(sqlite3* db);
  void detach();  // before the connection closes
  // When only the history fails the integrity check: takes it out of the file (the settings
  // stay) and says true. The connection must then be opened again.
  static bool removeIfOnlyItIsDamaged(sqlite3* db);

  const std::vector<MatchRecord>& rows() const { return rows_; }
  // The cache always changes; a non-empty result is the file's refusal.
  std::string add(const MatchRecord& record, size_t keepLast);
  std::string clear();

 private:
  std::string load();
  std::string step(sqlite3_stmt* stmt);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* trim_ = nullptr;
  sqlite3_stmt* removeAll_ = nullptr;
  std::vector<MatchRecord> rows_;
};

}  // namespace engine
