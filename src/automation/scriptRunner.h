#pragma once
// Runs a parsed script against the game, frame by frame, as the loop's frame driver.
#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/gestures.h"
#include "automation/script.h"
#include "platform/runner.h"

namespace automation {

inline constexpr int kExitScriptFailed = 3;  // an `until` timed out or an `expect` failed

class ScriptRunner : public engine::FrameDriver {
 public:
  ScriptRunner(std::vector<Command> commands, std::ostream& out, std::ostream& err);

  bool feed(engine::Scene& scene, engine::InputQueue& queue) override;
  void drawn(engine::Scene& scene, const engine::FrameReader& readFrame) override;
  bool handedOver() const override { return handedOver_; }

  bool finished() const { return next_ >= commands_.size() && !active_; }
  // 0 once every command ran, 3 when one failed or the game quit before the end.
  int exitCode() const;

 private:
  enum class Progress { Busy, Done, EndFrame, Failed };
  Progress start(const Command& c, engine::Scene& scene, engine::InputQueue& queue);
  Progress resume(engine::Scene& scene, engine::InputQueue& queue);
  Progress playGestures(double now, engine::InputQueue& queue);
  Progress checkUntil(engine::Scene& scene, double now);
  Progress fail(const std::string& message);
  Progress plan(const Planned& planned);

  std::vector<Command> commands_;
  std::ostream& out_;
  std::ostream& err_;
  size_t next_ = 0;
  const Command* active_ = nullptr;  // the command still running over frames
  std::deque<GesturePlayer> gestures_;
  double deadline_ = 0;
  const Command* pendingShot_ = nullptr;  // saved once its frame is drawn
  std::optional<engine::Texture> lastShot_;
  bool failed_ = false;
  bool handedOver_ = false;
};

// Reads and parses a script; null, with the reason on `err`, when it must not run. Without
// `rendering` a screenshot command is refused before the run.
std::unique_ptr<ScriptRunner> loadScript(const std::string& path, bool rendering, std::ostream& out,
                                         std::ostream& err);

}  // namespace automation
