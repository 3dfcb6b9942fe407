/*
 * Plays a parsed script into the game, one feed at a time. loadScript reads, parses and vets the
 * commands before a runner exists. From then on feed starts commands with start and carries
 * unfinished ones on with resume, and the Progress they return decides whether the loop goes on,
 * the frame runs or the script stops. A screenshot spans both hooks: feed leaves it pending and
 * drawn saves it. After a failure nothing further is started, and exitCode reports it.
 */
#include "automation/scriptRunner.h"

#include <ostream>
#include <sstream>

#include "automation/fields.h"
#include "automation/world.h"
#include "platform/imageFile.h"
#include "platform/scene.h"
#include "platform/textFile.h"

namespace automation {

namespace {

using Kind = Command::Kind;
using Type = engine::InputEvent::Type;

std::string seconds(double s) {
  std::ostringstream out;
  out << s << " s";
  return out.str();
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<Command> commands, std::ostream& out, std::ostream& err)
    : commands_(std::move(commands)), out_(out), err_(err) {}

// A game that quits mid-script counts as failed too: finished() needs the last command started and
// no longer active.
int ScriptRunner::exitCode() const {
  return failed_ || !finished() ? kExitScriptFailed : engine::kExitOk;
}

// Commands that need no frame run back to back; the first that does ends the feed.
bool ScriptRunner::feed(engine::Scene& scene, engine::InputQueue& queue) {
  // Busy keeps the command active for the next feed, EndFrame drops it but still lets the frame
  // run, and Done goes straight on to the next command.
  while (!failed_) {
    Progress p;
    if (active_) {
      p = resume(scene, queue);
    } else if (next_ < commands_.size()) {
      // The pointer stays valid because commands_ is not changed after construction.
      active_ = &commands_[next_++];
      p = start(*active_, scene, queue);
    } else {
      return false;  // the script is done: the game quits
    }
    if (p == Progress::Failed) return false;
    if (p != Progress::Busy) active_ = nullptr;
    if (p != Progress::Done || handedOver_) return true;
  }
  return false;
}

void ScriptRunner::drawn(engine::Scene&, const engine::FrameReader& readFrame) {
  if (!pendingShot_) return;
  // The command becomes active again so that fail can name its script line; clearing the pending
  // pointer keeps the shot from being taken twice.
  active_ = std::exchange(pendingShot_, nullptr);
  if (!readFrame) {
    fail("screenshot needs rendered frames (not --headless)");
    return;
  }
  // Kept after saving, since later shot conditions are checked against this image.
  lastShot_ = readFrame();
  if (!engine::writePng(active_->text, *lastShot_))
    fail("writing the screenshot '" + active_->text + "' failed");
  active_ = nullptr;
}

ScriptRunner::Progress ScriptRunner::fail(const std::string& message) {
  const int line = active_ ? active_->line : 0;
  err_ << "carrom: script line " << line << ": " << message << "\n";
  failed_ = true;
  return Progress::Failed;
}

// Busy here means no more than that the gestures were queued; start plays them at once and returns
// that result instead.
ScriptRunner::Progress ScriptRunner::plan(const Planned& planned) {
  if (!planned.error.empty()) return fail(planned.error);
  for (const Gesture& g : planned.gestures) gestures_.emplace_back(g);
  return Progress::Busy;
}

ScriptRunner::Progress ScriptRunner::start(const Command& c, engine::Scene& scene,
                                           engine::InputQueue& queue) {
  // Deadlines are set and tested on this same unscaled clock, here and in resume.
  const double now = scene.time().unscaledTime();
  if (const auto planned = plannedGestures(scene, c)) {
    if (plan(*planned) == Progress::Failed) return Progress::Failed;
    return playGestures(now, queue);
  }
  switch (c.kind) {
    case Kind::Type:
      queue.push({Type::Text, 0, {}, 0.0f, c.text});
      return Progress::EndFrame;
    case Kind::Back:
      queue.push({Type::BackDown, 0, {}, 0.0f, ""});
      // Staying active puts the release into the next feed, so press and release fall in different
      // frames.
      return Progress::Busy;
    case Kind::Wait:
      deadline_ = now + c.numbers[0];
      // The clock is not tested until the next feed, so even a wait of 0 takes a frame.
      return Progress::Busy;
    case Kind::Until:
      deadline_ = now + c.timeout;
      // Tested at once: a condition that already holds costs no frame.
      return checkUntil(scene, now);
    case Kind::Screenshot:
      pendingShot_ = &c;
      return Progress::EndFrame;
    case Kind::State:
      out_ << stateJson(scene) << std::endl;
      return Progress::Done;
    case Kind::Pocket:
      if (!pocketPieces(scene, c.numbers)) return fail("pocket needs the game scene");
      return Progress::Done;
    case Kind::Live:
      // Ends the feed after this command, although Done would otherwise run the next one.
      handedOver_ = true;
      return Progress::Done;
    case Kind::Expect: {
      const Check seen = check(c.condition, {scene, lastShot_ ? &*lastShot_ : nullptr});
      if (seen.holds) return Progress::Done;
      return fail("expected " + describe(c.condition) + "; current: " + seen.current);
    }
    default:
      break;
  }
  return Progress::Done;
}

ScriptRunner::Progress ScriptRunner::resume(engine::Scene& scene, engine::InputQueue& queue) {
  const double now = scene.time().unscaledTime();
  switch (active_->kind) {
    case Kind::Back:
      queue.push({Type::BackUp, 0, {}, 0.0f, ""});
      return Progress::EndFrame;
    case Kind::Wait:
      // The small margin absorbs rounding: with a deadline of 2.5, a clock at 2.4999999995 is late
      // enough.
      return now + 1e-9 >= deadline_ ? Progress::Done : Progress::Busy;
    case Kind::Until:
      return checkUntil(scene, now);
    default:
      return playGestures(now, queue);
  }
}

// One gesture after the other; the frame a gesture lifts its fingers ends the feed.
ScriptRunner::Progress ScriptRunner::playGestures(double now, engine::InputQueue& queue) {
  // A plan without gestures still takes one frame.
  if (gestures_.empty()) return Progress::EndFrame;
  if (!gestures_.front().step(now, queue)) return Progress::Busy;
  gestures_.pop_front();
  // With two gestures queued, the end of the first gives Busy and the second starts in the next
  // feed.
  return gestures_.empty() ? Progress::EndFrame : Progress::Busy;
}

ScriptRunner::Progress ScriptRunner::checkUntil(engine::Scene& scene, double now) {
  const Check seen = check(active_->condition, {scene, lastShot_ ? &*lastShot_ : nullptr});
  // The condition comes before the deadline, so one that first holds in the final frame still
  // passes.
  if (seen.holds) return Progress::Done;
  if (now + 1e-9 < deadline_) return Progress::Busy;
  return fail("waited " + seconds(active_->timeout) + " for " + describe(active_->condition) +
              "; current: " + seen.current);
}

namespace {

// Scripts are short; anything larger is not one.
constexpr std::uintmax_t kLargestScript = 1 << 20;

// What only the game can judge: the fields it has, and whether frames are drawn.
std::optional<std::string> unrunnable(const Command& c, bool rendering) {
  if (c.kind == Kind::Screenshot && !rendering)
    return "screenshot needs rendered frames (not --headless)";
  const bool readsField = c.kind == Kind::Until || c.kind == Kind::Expect;
  // The field check in world.cpp uses the lookup result untested, so unknown names have to be
  // stopped here.
  if (readsField && c.condition.kind == Condition::Kind::Field && !findField(c.condition.name))
    return "unknown state field '" + c.condition.name + "'";
  return std::nullopt;
}

}  // namespace

std::unique_ptr<ScriptRunner> loadScript(const std::string& path, bool rendering, std::ostream& out,
                                         std::ostream& err) {
  std::string error;
  const std::optional<std::string> text =
      engine::readTextFile(path, "the script", kLargestScript, error);
  if (!text) {
    err << "carrom: " << error << "\n";
    return nullptr;
  }
  Script script = parseScript(*text);
  if (script.error) {
    err << "carrom: " << path << ": " << describe(*script.error) << "\n";
    return nullptr;
  }
  // The first problem refuses the whole script, before any command has touched the game.
  for (const Command& c : script.commands)
    if (const auto problem = unrunnable(c, rendering)) {
      err << "carrom: " << path << ": line " << c.line << ": " << *problem << "\n";
      return nullptr;
    }
  return std::make_unique<ScriptRunner>(std::move(script.commands), out, err);
}

}  // namespace automation
