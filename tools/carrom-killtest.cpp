// Kills a process writing settings with SIGKILL at random moments, again and again on one
// store file, and checks after every kill that the store is sound and kept every write it had
// acknowledged:
//   carrom-killtest [--kills N] [--seed S] [--dir DIR]
// The writer runs the game's own settings store: ints, floats, strings (some long), deletions,
// each reported to the parent before it starts and once it has returned. After each kill the
// file passes SQLite's integrity check, opens without being moved aside, and every key holds its
// last acknowledged value (or the one that was being written when the kill came).
// Exit 0 when every kill held, 1 when one did not, 2 on a bad argument.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/settingsStore.h"

namespace fs = std::filesystem;

namespace {

constexpr int kKeys = 24;

// What a key holds: absent, or a typed value written as text.
struct Value {
  char type = '-';  // i, f, s, or - for deleted
  std::string text;
  bool operator==(const Value&) const = default;
};

std::string keyName(int k) { return "key" + std::to_string(k); }

// The value of the write numbered `serial`: both processes derive it from the number alone.
Value valueFor(int serial) {
  std::mt19937 rng{uint32_t(serial)};
  switch (rng() % 5) {
    case 0:
      return {'i', std::to_string(serial)};
    case 1:
      return {'f', std::to_string(serial) + ".5"};
    case 2:
      return {'s', "name " + std::to_string(serial) + std::string(rng() % 3000, 'x')};
    case 3:
      return {'s', "\xc3\xa9\xe2\x9c\x93 " + std::to_string(serial)};
    default:
      return {'-', ""};
  }
}

Value read(const engine::SettingsStore& store, const std::string& key) {
  if (!store.hasKey(key)) return {};
  // A key holds one type: whichever getter does not fall back to its default is it.
  const int i = store.getInt(key, -1), i2 = store.getInt(key, -2);
  if (i == i2) return {'i', std::to_string(i)};
  const std::string s = store.getString(key, "\x01");
  if (s != "\x01") return {'s', s};
  const float f = store.getFloat(key, -1.0f);
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", double(f));
  return {'f', text};
}

void apply(engine::SettingsStore& store, const std::string& key, const Value& v) {
  switch (v.type) {
    case 'i':
      store.setInt(key, std::atoi(v.text.c_str()));
      break;
    case 'f':
      store.setFloat(key, std::strtof(v.text.c_str(), nullptr));
      break;
    case 's':
      store.setString(key, v.text);
      break;
    default:
      store.deleteKey(key);
  }
}

// The writer: for ever, tells `out` what it is about to write ("w key serial") and that it has
// (the same line with "a"), so the parent knows what was acknowledged when the kill came.
[[noreturn]] void writer(const std::string& path, int out, uint32_t seed, int serial) {
  auto opened = engine::SettingsStore::open(path, [](const std::string&) {});
  std::mt19937 rng(seed);
  for (;; ++serial) {
    const int k = int(rng() % kKeys);
    const std::string line = std::to_string(k) + " " + std::to_string(serial) + "\n";
    if (write(out, ("w " + line).data(), line.size() + 2) < 0) std::_Exit(3);
    apply(opened.store, keyName(k), valueFor(serial));
    if (write(out, ("a " + line).data(), line.size() + 2) < 0) std::_Exit(3);
  }
}

struct Expected {
  std::map<int, Value> acked;                     // last acknowledged value per key
  std::optional<std::pair<int, Value>> inFlight;  // begun, not acknowledged
};

// Reads the writer's reports after its death; the number of acknowledged writes.
int readReports(FILE* in, Expected& e, int& serial) {
  int acks = 0;
  char kind = 0;
  int k = 0, s = 0;
  while (std::fscanf(in, " %c %d %d", &kind, &k, &s) == 3) {
    const Value v = valueFor(s);
    if (kind == 'w') e.inFlight = {k, v};
    if (kind == 'a') {
      e.acked[k] = v;
      e.inFlight.reset();
      ++acks;
    }
    serial = s + 1;
  }
  return acks;
}

std::string checkStore(const std::string& path, Expected& e) {
  if (!fs::exists(path)) return e.acked.empty() ? "" : "the store file is gone";
  const std::string integrity = engine::storeIntegrity(path);
  if (integrity != "ok") return "integrity check: " + integrity;
  std::string warning;
  auto opened = engine::SettingsStore::open(path, [&](const std::string& l) { warning = l; });
  if (opened.status != engine::SettingsStore::Status::Opened)
    return "the store did not open as it was: " + warning;
  for (int k = 0; k < kKeys; ++k) {
    const Value now = read(opened.store, keyName(k));
    const Value acked = e.acked.count(k) ? e.acked[k] : Value{};
    if (now == acked) continue;
    if (e.inFlight && e.inFlight->first == k && now == e.inFlight->second) {
      e.acked[k] = now;  // the write in flight made it: it is the value from now on
      continue;
    }
    return keyName(k) + " holds " + now.type + " '" + now.text.substr(0, 40) + "', acknowledged " +
           acked.type + " '" + acked.text.substr(0, 40) + "'";
  }
  return "";
}

int usage(const char* why) {
  std::fprintf(stderr,
               "carrom-killtest: %s\nusage: carrom-killtest [--kills N] [--seed S] [--dir DIR]\n",
               why);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 100;
  uint32_t seed = 1;
  fs::path dir = fs::temp_directory_path() / ("carrom-killtest-" + std::to_string(getpid()));
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--kills")
      kills = std::atoi(argv[i + 1]);
    else if (flag == "--seed")
      seed = uint32_t(std::strtoul(argv[i + 1], nullptr, 10));
    else if (flag == "--dir")
      dir = argv[i + 1];
    else
      return usage("unknown argument");
  }
  if (argc % 2 == 0 || kills < 1) return usage("every flag takes a value; --kills at least 1");
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "settings.db").string();
  std::mt19937 rng(seed);
  Expected expected;
  int serial = 0, failures = 0, acknowledged = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int round = 1; round <= kills; ++round) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeFds[0]);
      writer(path, pipeFds[1], uint32_t(rng()), serial);
    }
    close(pipeFds[1]);
    // Anywhere from while it opens the store to well into its writes.
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FILE* reports = fdopen(pipeFds[0], "r");
    acknowledged += readReports(reports, expected, serial);
    std::fclose(reports);
    if (const std::string problem = checkStore(path, expected); !problem.empty()) {
      ++failures;
      std::printf("kill %d: FAILED: %s\n", round, problem.c_str());
    }
    expected.inFlight.reset();
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "killtest: %d kills, %d acknowledged writes, %d failed (corrupt stores or lost "
      "values), %.1f s\n",
      kills, acknowledged, failures, wall);
  fs::remove_all(dir);
  return failures ? 1 : 0;
}
