// Operations reached by name: every name the code passes to a delayed call, a call by name or a
// message box is registered, and a name nothing registered stops the tests with that name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/gameWorld.h"

namespace {

struct Named : engine::Behaviour<Named> {
  void awake() override {
    registerCall("known", [] {});
  }
};

std::string readAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Literal names given to the calls that run operations by name, in every source file.
std::set<std::string> namesPassedInTheSources() {
  const std::regex direct(
      R"re(\b(?:callByName|invoke|invokeRepeating|cancelInvoke|isInvoking|doThisAfterAnim)\(\s*"([^"]+)")re");
  // A message box's answers: the text (literals, maybe several), then one or two callbacks.
  const std::regex box(
      R"re(\bmessageBox(?:Ok|CancelYes)\(\s*(?:"(?:[^"\\]|\\.)*"\s*)+,\s*"([^"]*)"(?:\s*,\s*"([^"]*)")?)re");
  std::set<std::string> names;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::string(CARROM_SOURCE_DIR) + "/src")) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    const std::string text = readAll(entry.path());
    for (const std::regex* pattern : {&direct, &box})
      for (std::sregex_iterator m(text.begin(), text.end(), *pattern), end; m != end; ++m)
        for (size_t g = 1; g < m->size(); ++g)
          if ((*m)[g].matched && (*m)[g].length() > 0) names.insert((*m)[g].str());
  }
  return names;
}

void collectRegistered(const engine::GameObject& object, const std::set<std::string>& wanted,
                       std::set<std::string>& found) {
  for (const auto& component : object.components())
    for (const std::string& name : wanted)
      if (component->hasCall(name)) found.insert(name);
  for (const engine::GameObject* child : object.children())
    collectRegistered(*child, wanted, found);
}

TEST(RegisteredCalls, EveryNameTheCodePassesByNameIsRegistered) {
  const std::set<std::string> names = namesPassedInTheSources();
  // The scan sees the computer's chain and the message-box answers.
  for (const char* sample : {"aiSetAngle", "aiAnimateCue", "callbackQuit", "pauseUnpauseGame"})
    EXPECT_TRUE(names.count(sample)) << sample;
  testing_support::GameWorld world;
  std::set<std::string> registered;
  collectRegistered(world.scene.root(), names, registered);
  for (const std::string& name : names) EXPECT_TRUE(registered.count(name)) << name;
}

TEST(RegisteredCallsDeathTest, AnUnknownNameStopsWithTheName) {
  testing_support::HeadlessWorld world;
  Named& named = world.scene.createObject("named").addComponent<Named>();
  named.callByName("known");
  EXPECT_DEATH(named.callByName("aiStartt"), "nothing is registered under the name 'aiStartt'");
  EXPECT_DEATH(named.invoke("missing", 0.5f), "'missing'");
}

// The policy and the names already logged belong to one world.
TEST(RegisteredCallsDeathTest, WhereUnknownNamesAreNotFatalEachIsLoggedOncePerWorld) {
  testing_support::HeadlessWorld lenient, strict, other;
  Named& named = lenient.scene.createObject("named").addComponent<Named>();
  engine::setUnknownCallsFatal(lenient.scene, false);
  engine::setUnknownCallsFatal(other.scene, false);
  testing::internal::CaptureStderr();
  named.callByName("nowhere");
  named.invoke("nowhere", 0.1f);
  named.callByName("elsewhere");
  lenient.frames(10);
  other.scene.createObject("named").addComponent<Named>().callByName("nowhere");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log,
            "carrom: nothing is registered under the name 'nowhere'\n"
            "carrom: nothing is registered under the name 'elsewhere'\n"
            "carrom: nothing is registered under the name 'nowhere'\n");
  Named& inStrict = strict.scene.createObject("named").addComponent<Named>();
  EXPECT_DEATH(inStrict.callByName("nowhere"), "'nowhere'");
}

}  // namespace
