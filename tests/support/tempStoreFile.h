#pragma once
// A settings file of its own for each test, in a folder named after the test, gone afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

struct TempStoreFile {
  std::filesystem::path dir;
  TempStoreFile() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::temp_directory_path() /
          ("carrom-" + std::string(test->test_suite_name()) + "-" + test->name() + "-" +
           std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~TempStoreFile() { std::filesystem::remove_all(dir); }
  TempStoreFile(const TempStoreFile&) = delete;
  TempStoreFile& operator=(const TempStoreFile&) = delete;
  std::string path() const { return (dir / "settings.db").string(); }
};

}  // namespace testing_support
