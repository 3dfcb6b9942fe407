#pragma once
// Finger gestures as a script plays them: strokes pressed together, moved over a time, lifted.
#include <optional>
#include <string>
#include <vector>

#include "automation/script.h"
#include "platform/input.h"
#include "platform/maths.h"

namespace engine {
class Scene;
}

namespace automation {

struct Stroke {
  int finger = 0;
  engine::Vec2 from{0.0f}, to{0.0f};
};

struct Gesture {
  std::vector<Stroke> strokes;
  double seconds = 0;  // 0: pressed one frame, lifted the next
  // Out and back: once at `to`, the fingers return to `from` over this time (0: in one frame)
  // and lift on the frame after.
  std::optional<double> backSeconds;
  bool restAtEnd = false;  // seen still at `to` for a frame before lifting
};

// Plays one gesture frame by frame on the unscaled game clock.
class GesturePlayer {
 public:
  explicit GesturePlayer(Gesture gesture) : gesture_(std::move(gesture)) {}
  // Pushes this frame's events; true once the fingers are lifted.
  bool step(double now, engine::InputQueue& queue);

 private:
  void pushAll(engine::InputQueue& queue, engine::InputEvent::Type type, double t) const;
  // Fraction of a leg of `seconds` that has passed since `since`.
  static double progress(double now, double since, double seconds);
  bool stepBack(double now, engine::InputQueue& queue);
  Gesture gesture_;
  std::optional<double> start_, backStart_;
  std::optional<double> liftAt_;  // lifts next frame where the stroke is at this fraction
  bool back_ = false;
};

Gesture tapAt(engine::Vec2 at);
Gesture dragBetween(engine::Vec2 from, engine::Vec2 to, double seconds);
// Two fingers on a horizontal line through `centre`, `from` pixels apart to `to` apart.
Gesture pinchAround(engine::Vec2 centre, double from, double to, double seconds);

// The horizontal drag that turns the aim by `degrees` (positive to the right): moved at
// aimDragSpeed, the game turns its aim by sensitivity / (touchDeviderPlatformWise * screenMul)
// degrees per pixel, whatever the frame rate.
double aimDragPixels(double degrees, double sensitivity, double screenMul);
inline constexpr double aimDragSpeed = 120.0;  // pixels per second
// A striker in hand moves a kPlacementDivisor-th of a board unit for each degree such a drag
// would turn the aim; its drag goes faster, for more board per pixel, still inside the game's
// per-frame limit on the slowest frames.
inline constexpr double kPlacementDivisor = 4.0;
inline constexpr double placementDragSpeed = 240.0;  // pixels per second

// Gestures that need the scene: each fails with a message when what it touches is missing.
struct Planned {
  std::vector<Gesture> gestures;
  std::string error;
};
Planned tapElement(const engine::Scene& scene, const std::string& path);
Planned strikerTo(const engine::Scene& scene, double boardX);
Planned aimBy(const engine::Scene& scene, double degrees);
Planned shootWith(const engine::Scene& scene, double power);
// What a command that touches the screen plays; nothing for any other command.
std::optional<Planned> plannedGestures(const engine::Scene& scene, const Command& command);

}  // namespace automation
