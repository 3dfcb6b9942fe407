#pragma once
// Typed key/value settings, written through to one file on every set so a crash loses nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/matchHistory.h"

namespace engine {

// Where the store's one-line warnings go; tests swap in a capture.
using MessageSink = std::function<void(const std::string&)>;
void writeLineToStderr(const std::string& line);

class SettingsStore {
 public:
  enum class Status {
    Opened,     // the file was read (or created) and every set is saved to it
    Recovered,  // the file was unreadable, moved aside, and a fresh one started
    InMemory,   // no usable file: values live until the game quits
  };
  struct OpenResult;

  // Never fails: a store that cannot use its file falls back to memory and says so on the sink.
  static OpenResult open(const std::string& filePath, MessageSink sink = writeLineToStderr);
  static SettingsStore inMemory();

  SettingsStore(SettingsStore&&) noexcept;
  SettingsStore& operator=(SettingsStore&&) noexcept;
  ~SettingsStore();

  // A key holds one value of one type; reading it as another type gives the default.
  int getInt(const std::string& key, int defaultValue = 0) const;
  float getFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string getString(const std::string& key, const std::string& defaultValue = {}) const;
  void setInt(const std::string& key, int value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);

  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // Finished matches, oldest first, in their own table of the same file. A damaged history
  // never costs the settings: it starts afresh (or lives in memory) and says so on the sink.
  const std::vector<MatchRecord>& matchHistory() const;
  void addMatch(const MatchRecord& record, size_t keepLast);
  void clearMatchHistory();

  // False once writes go nowhere (in-memory store, or the file was lost while running).
  bool persistent() const;
  const std::string& filePath() const;  // empty for an in-memory store

  struct Impl;

 private:
  explicit SettingsStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

struct SettingsStore::OpenResult {
  SettingsStore store;
  Status status;
  std::string movedAsidePath;  // set when status is Recovered
};

// SQLite's full integrity check of a store file, read-only: "ok", or what is wrong.
std::string storeIntegrity(const std::string& filePath);

// "<dir>/settings.db" for dir = the --data-dir value if not empty, else $CARROM_DATA_DIR if set
// and not empty, else the platform's per-user folder. The folder is created if missing. Empty
// when no folder can be found (open("") then keeps settings in memory).
std::string defaultSettingsPath(const std::string& dataDirOverride,
                                const MessageSink& sink = writeLineToStderr);

}  // namespace engine
