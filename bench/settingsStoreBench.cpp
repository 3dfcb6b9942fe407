// Cost of one settings write (a WAL commit on a real file) and one read.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/settingsStore.h"

namespace {

namespace fs = std::filesystem;

// A fresh folder per run, removed afterwards, so runs never share a WAL.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "settingsBenchXXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  std::string file() const {
    return path_.empty() ? "" : (fs::path(path_) / "settings.db").string();
  }

 private:
  std::string path_;
};

void BM_SettingsWriteFloat(benchmark::State& state) {
  TempFolder folder;
  engine::SettingsStore::OpenResult opened = engine::SettingsStore::open(folder.file());
  if (opened.status != engine::SettingsStore::Status::Opened) {
    state.SkipWithError("settings file did not open");
    return;
  }
  float value = 0.0f;
  for (auto _ : state) {
    value += 0.001f;  // a new value each time, as a dragged slider gives
    opened.store.setFloat("music", value);
  }
}
BENCHMARK(BM_SettingsWriteFloat)->Unit(benchmark::kMicrosecond);

void BM_SettingsReadFloat(benchmark::State& state) {
  TempFolder folder;
  engine::SettingsStore::OpenResult opened = engine::SettingsStore::open(folder.file());
  for (int i = 0; i < 50; ++i) opened.store.setInt("other" + std::to_string(i), i);
  opened.store.setFloat("music", 0.5f);
  const std::string key = "music";
  for (auto _ : state) benchmark::DoNotOptimize(opened.store.getFloat(key, 1.0f));
}
BENCHMARK(BM_SettingsReadFloat);

}  // namespace
