/*
 * Checks when a scene's scheduler runs delayed calls and coroutine sequences, by stepping a
 * headless world through frames of chosen length and reading what the components logged. Caller
 * registers named operations in awake, which the tests then schedule with invoke or
 * invokeRepeating and drop with cancelInvoke. Stepper's coroutines log around their waits, so the
 * log shows which wait has ended. Time moves only through the frame calls, and game time also
 * follows the scene's time scale.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headlessWorld.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

// Registers named operations that log the game time they ran at.
struct Caller : Behaviour<Caller> {
  std::vector<std::pair<std::string, double>> ran;
  void awake() override {
    for (const char* name : {"a", "b", "tick"})
      registerCall(name, [this, name] { ran.emplace_back(name, scene().time().time()); });
    registerCall("chain", [this] {
      ran.emplace_back("chain", scene().time().time());
      invoke("a", 0.0f);  // scheduled from inside a call: waits for the next frame
    });
  }
  int countOf(const std::string& name) const {
    return int(
        std::count_if(ran.begin(), ran.end(), [&](const auto& r) { return r.first == name; }));
  }
};

struct Fixture {
  HeadlessWorld w;
  Caller& c = w.scene.createObject("gola").addComponent<Caller>();
};

}  // namespace

TEST(DelayedCalls, RunOnceWhenDueInGameTime) {
  Fixture f;
  f.c.invoke("a", 0.1f);
  f.c.invoke("b", 0.05f);
  // Frames end at 0.02, 0.04, 0.06 and so on, so b, due at 0.05, runs in the third at 0.06 and a
  // in the fifth, although a was scheduled first.
  f.w.frames(5, 0.02);  // t = 0.10
  ASSERT_EQ(f.c.ran.size(), 2u);
  EXPECT_EQ(f.c.ran[0].first, "b");
  EXPECT_NEAR(f.c.ran[0].second, 0.06, 1e-9);
  EXPECT_EQ(f.c.ran[1].first, "a");
  EXPECT_NEAR(f.c.ran[1].second, 0.10, 1e-9);
  f.w.frames(10, 0.02);
  EXPECT_EQ(f.c.ran.size(), 2u);
  EXPECT_FALSE(f.c.isInvoking("a"));
}

TEST(DelayedCalls, CancellingANameRemovesEveryPendingCallOfIt) {
  Fixture f;
  f.c.invoke("a", 0.1f);
  f.c.invoke("a", 0.3f);
  f.c.invokeRepeating("a", 0.0f, 0.1f);
  f.c.invoke("b", 0.1f);
  EXPECT_TRUE(f.c.isInvoking("a"));
  f.c.cancelInvoke("a");
  EXPECT_FALSE(f.c.isInvoking("a"));
  // 0.6 seconds go past the due times above, so a call that survived the cancel would show.
  f.w.frames(30, 0.02);
  EXPECT_EQ(f.c.countOf("a"), 0);
  EXPECT_EQ(f.c.countOf("b"), 1);

  // Cancelling everything of an owner leaves other owners alone.
  Caller& other = f.w.scene.createObject("other").addComponent<Caller>();
  f.c.invoke("a", 0.1f);
  other.invoke("a", 0.1f);
  f.c.cancelInvoke();
  f.w.frames(10, 0.02);
  EXPECT_EQ(f.c.countOf("a"), 0);
  EXPECT_EQ(other.countOf("a"), 1);
}

TEST(DelayedCalls, ARepeatingCallRunsAtMostOncePerFrame) {
  Fixture f;
  f.c.invokeRepeating("tick", 0.0f, 0.005f);  // four times a physics step
  // Ten due times fall in each 0.05 second frame, yet a frame adds one run; missed turns are not
  // caught up.
  f.w.frames(3, 0.05);
  EXPECT_EQ(f.c.countOf("tick"), 3);
  f.c.cancelInvoke("tick");
  f.c.invokeRepeating("tick", 0.1f, 0.1f);
  f.w.frames(10, 0.02);  // due at 0.25, 0.35 after the restart at 0.15
  EXPECT_EQ(f.c.countOf("tick"), 5);
}

TEST(DelayedCalls, StandStillAtTimeScaleZero) {
  Fixture f;
  f.c.invoke("a", 0.05f);
  f.w.scene.time().setTimeScale(0.0f);
  // Two seconds of real time, far past the delay, but at scale zero the game clock does not move.
  // The three frames at scale one then add 0.06, enough for 0.05.
  f.w.frames(100, 0.02);
  EXPECT_EQ(f.c.countOf("a"), 0);
  f.w.scene.time().setTimeScale(1.0f);
  f.w.frames(3, 0.02);
  EXPECT_EQ(f.c.countOf("a"), 1);
}

TEST(DelayedCalls, ACallScheduledByACallWaitsForTheNextFrame) {
  Fixture f;
  f.c.invoke("chain", 0.0f);
  f.w.frame(0.02);
  EXPECT_EQ(f.c.countOf("chain"), 1);
  // A zero delay is already due, so without the wait a would have run in this same frame.
  EXPECT_EQ(f.c.countOf("a"), 0);
  f.w.frame(0.02);
  EXPECT_EQ(f.c.countOf("a"), 1);
}

TEST(DelayedCalls, DieWithTheirOwner) {
  Fixture f;
  f.c.invoke("a", 0.01f);
  f.w.scene.destroy(f.c.gameObject());
  f.w.frames(5, 0.02);  // would touch a freed component if the call survived
  EXPECT_EQ(f.w.scene.find("gola"), nullptr);
}

namespace {

struct Stepper : Behaviour<Stepper> {
  std::vector<std::string> log;
  // The wait follows each step, so done comes one frame after the last step: for 3 steps, step0 at
  // the start, then step1, step2 and done in frames one to three.
  Sequence counting(int steps) {
    for (int i = 0; i < steps; ++i) {
      log.push_back("step" + std::to_string(i));
      co_await NextFrame{};
    }
    log.push_back("done");
  }
  Sequence waiting() {
    log.push_back("before");
    co_await WaitSeconds{0.1f};
    log.push_back("game");
    co_await WaitRealSeconds{0.1f};
    log.push_back("real");
    co_await EndOfFrame{};
    log.push_back("end");
  }
};

}  // namespace

TEST(Sequences, StepOncePerFrameAndEndByThemselves) {
  HeadlessWorld w;
  Stepper& s = w.scene.createObject("s").addComponent<Stepper>();
  const SequenceId id = s.startSequence(s.counting(3));
  EXPECT_EQ(s.log, (std::vector<std::string>{"step0"})) << "starting runs to the first wait";
  w.frame();
  EXPECT_EQ(s.log.back(), "step1");
  w.frames(2);
  EXPECT_EQ(s.log, (std::vector<std::string>{"step0", "step1", "step2", "done"}));
  EXPECT_FALSE(w.scene.scheduler().isRunning(id));
}

TEST(Sequences, WaitInGameOrRealTime) {
  HeadlessWorld w;
  Stepper& s = w.scene.createObject("s").addComponent<Stepper>();
  s.startSequence(s.waiting());
  w.scene.time().setTimeScale(0.0f);
  w.frames(20, 0.02);
  EXPECT_EQ(s.log, (std::vector<std::string>{"before"})) << "game time stands still";
  w.scene.time().setTimeScale(1.0f);
  w.frames(5, 0.02);
  EXPECT_EQ(s.log.back(), "game");
  w.scene.time().setTimeScale(0.0f);  // real time runs on while paused
  // Four frames make 0.08 real seconds, short of 0.1; the fifth reaches it. That one is run in two
  // halves, runFrame and endFrame, because EndOfFrame resumes only in the second.
  w.frames(4, 0.02);
  EXPECT_EQ(s.log.back(), "game");
  w.scene.runFrame(InputFrame{0.02, {}});
  EXPECT_EQ(s.log.back(), "real");
  w.scene.endFrame();
  EXPECT_EQ(s.log.back(), "end");
}

TEST(Sequences, StopByIdOrWithTheObject) {
  HeadlessWorld w;
  Stepper& s = w.scene.createObject("s").addComponent<Stepper>();
  const SequenceId id = s.startSequence(s.counting(100));
  w.frames(2);
  s.stopSequence(id);
  w.frames(2);
  EXPECT_EQ(s.log.size(), 3u);

  s.startSequence(s.counting(100));
  s.gameObject().setActive(false);
  s.gameObject().setActive(true);
  w.frames(3);
  EXPECT_EQ(s.log.size(), 4u) << "deactivating the object ends its sequences";
}
