#pragma once
// Delayed calls by name and timed sequences, both run in game time on the game thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/sequence.h"

namespace engine {

class GameTime;

class Scheduler {
 public:
  explicit Scheduler(const GameTime& time) : time_(time) {}

  void invoke(Component& owner, const std::string& name, double delay, double interval = -1.0);
  void cancel(const Component& owner, const std::string& name);
  void cancelAll(const Component& owner);
  // Drops every call and sequence of an owner that is going away.
  void forget(const Component& owner);
  bool isPending(const Component& owner, const std::string& name) const;
  // Runs every due call once, in due order; a repeating call runs at most once per frame.
  void runDueCalls();

  SequenceId start(Component& owner, Sequence sequence);
  void stop(SequenceId id);
  void stopAll(const Component& owner);
  bool isRunning(SequenceId id) const;
  // Resumes the sequences waiting for a frame or for time; EndOfFrame waiters wait for the next.
  void runSequences();
  void runEndOfFrame();

 private:
  struct Call {
    Component* owner;
    std::string name;
    double due;
    double interval;  // < 0: once
    unsigned long order;
    bool cancelled = false;
  };
  struct Running {
    Component* owner;
    SequenceId id;
    Sequence sequence;
    double due = 0.0;         // game or real time, per the wait kind
    unsigned long frame = 0;  // frame in which it last suspended
    bool stopped = false;
  };
  void step(Running& r);
  void sweep();

  const GameTime& time_;
  std::vector<Call> calls_;
  std::vector<std::unique_ptr<Running>> running_;
  unsigned long nextOrder_ = 0;
  unsigned nextSequence_ = 1;
  bool runningCalls_ = false;
};

}  // namespace engine
