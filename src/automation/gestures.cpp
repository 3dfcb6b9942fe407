#include "automation/gestures.h"

#include <algorithm>
#include <cmath>

#include "automation/world.h"
#include "game/mainScript.h"
#include "platform/camera.h"
#include "platform/scene.h"
#include "platform/ui/ui.h"
#include "scene/sceneNames.h"

namespace automation {

namespace {

using engine::Vec2;
using Type = engine::InputEvent::Type;

constexpr double kSlideSeconds = 0.5;
// Where a finger takes the cue: on the stick, a little behind the striker.
const engine::Vec3 kCueTouch(0.0f, 0.0f, -3.6f);

Planned failed(std::string message) { return {{}, std::move(message)}; }

const std::string kLoading = "the game scene is still loading";

// The element's screen position at `t` across its width (0.5: the centre), if it is on screen.
std::optional<Vec2> elementPoint(const engine::Scene& scene, const std::string& path, float t) {
  const engine::GameObject* object = scene.find(path);
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  const engine::ui::RectTransform* rt = engine::ui::RectTransform::of(*object);
  if (!rt) return std::nullopt;
  const engine::ui::Rect r = rt->rect();
  return rt->localToScreenPoint({r.min.x + r.size.x * t, r.centre().y});
}

std::string missing(const std::string& path, const engine::Scene& scene) {
  const engine::GameObject* object = scene.find(path);
  return "'" + path + "' " + (object ? "is not on screen (hidden)" : "does not exist");
}

Vec2 project(const engine::Scene& scene, const engine::Vec3& world) {
  const engine::Vec3 p = scene.mainCamera()->worldToScreenPoint(world, screenSize(scene));
  return {p.x, p.y};
}

// Presses the slider where its value is and pulls it to `power`.
Planned slide(const engine::Scene& scene, const std::string& path, float fromT, double power) {
  const auto from = elementPoint(scene, path, fromT);
  const auto to = elementPoint(scene, path, float(power));
  if (!from || !to) return failed(missing(path, scene));
  Gesture drag = dragBetween(*from, *to, kSlideSeconds);
  drag.restAtEnd = true;  // the slider sees its last value before the finger lifts
  return {{drag}, ""};
}

const std::string kSetPower = scene::paths::canvas::kSetPower;

}  // namespace

double GesturePlayer::progress(double now, double since, double seconds) {
  return seconds > 0 ? std::min(1.0, (now - since) / seconds) : 1.0;
}

bool GesturePlayer::step(double now, engine::InputQueue& queue) {
  if (liftAt_) {
    pushAll(queue, Type::PointerUp, *liftAt_);
    return true;
  }
  if (back_) return stepBack(now, queue);
  if (!start_) {
    start_ = now;
    pushAll(queue, Type::PointerDown, 0.0);
    return false;
  }
  const double t = progress(now, *start_, gesture_.seconds);
  if (gesture_.seconds > 0) pushAll(queue, Type::PointerMove, t);
  if (t < 1.0) return false;
  if (gesture_.backSeconds) {
    back_ = true;
    return false;
  }
  if (gesture_.restAtEnd) {
    liftAt_ = 1.0;
    return false;
  }
  pushAll(queue, Type::PointerUp, 1.0);
  return true;
}

// The return leg: the fingers move from `to` back to `from`, are seen there for a frame, then
// lift.
bool GesturePlayer::stepBack(double now, engine::InputQueue& queue) {
  if (!backStart_) backStart_ = now;
  const double t = progress(now, *backStart_, *gesture_.backSeconds);
  pushAll(queue, Type::PointerMove, 1.0 - t);
  if (t >= 1.0) liftAt_ = 0.0;
  return false;
}

void GesturePlayer::pushAll(engine::InputQueue& queue, Type type, double t) const {
  for (const Stroke& s : gesture_.strokes)
    queue.push({type, s.finger, s.from + (s.to - s.from) * float(t), 0.0f, ""});
}

Gesture tapAt(Vec2 at) { return {{{0, at, at}}, 0.0, std::nullopt, false}; }

Gesture dragBetween(Vec2 from, Vec2 to, double seconds) {
  return {{{0, from, to}}, seconds, std::nullopt, false};
}

Gesture pinchAround(Vec2 centre, double from, double to, double seconds) {
  const Vec2 a(float(from / 2), 0.0f), b(float(to / 2), 0.0f);
  return {{{0, centre - a, centre - b}, {1, centre + a, centre + b}}, seconds, std::nullopt, false};
}

double aimDragPixels(double degrees, double sensitivity, double screenMul) {
  return degrees * mainScript::touchDeviderPlatformWise * screenMul / sensitivity;
}

Planned tapElement(const engine::Scene& scene, const std::string& path) {
  const auto at =
      elementPoint(scene, path, 0.5f) ? engine::ui::screenCentreOf(scene, path) : std::nullopt;
  if (!at) return failed(missing(path, scene));
  return {{tapAt(*at)}, ""};
}

// Picks the striker up on its touch area and slides it sideways to `boardX`: the striker moves
// by the finger's movement, as the aim turns, a kPlacementDivisor-th of a degree per unit. The
// ends of the baseline are pushed against, as a finger does.
Planned strikerTo(const engine::Scene& scene, double boardX) {
  const engine::GameObject* touch = scene.find("gola/golaTouchTrigger");
  const mainScript* found = findController(scene);
  if (!found) return failed(kLoading);
  const mainScript& game = *found;
  // Before the game's first frame the aim node is not looked up yet.
  if (!touch || !touch->activeInHierarchy() || !scene.mainCamera() || !game.cueParentObj)
    return failed("the striker's touch area is not in play");
  const double sideways = game.cueParentObj->transform().right().x;
  if (std::abs(sideways) < 0.5)
    return failed("the striker's baseline does not run across the view");
  const double end = scene::sizes::kBaselineHalfLength;
  const double target = std::abs(boardX) >= end ? std::copysign(end + 1.0, boardX) : boardX;
  const double units = (target - touch->transform().position().x) / sideways;
  const double pixels = units * kPlacementDivisor *
                        aimDragPixels(1.0, game.sensitivityValue, game.screenMul) /
                        (placementDragSpeed / aimDragSpeed);
  const Vec2 from = project(scene, touch->transform().position());
  Gesture slide =
      dragBetween(from, from + Vec2(float(pixels), 0.0f), std::abs(pixels) / placementDragSpeed);
  slide.restAtEnd = true;
  return {{slide}, ""};
}

// A drag above the board, clear of the rack and the striker, at the speed that turns the aim
// by a fixed amount per pixel.
Planned aimBy(const engine::Scene& scene, double degrees) {
  const mainScript* found = findController(scene);
  if (!found) return failed(kLoading);
  const mainScript& game = *found;
  const Vec2 size = screenSize(scene);
  const double pixels = aimDragPixels(degrees, game.sensitivityValue, game.screenMul);
  const float half = float(pixels / 2);
  const Vec2 centre(size.x * 0.5f, size.y * 0.92f);
  Gesture drag = dragBetween(centre - Vec2(half, 0.0f), centre + Vec2(half, 0.0f),
                             std::abs(pixels) / aimDragSpeed);
  // Held still before the lift: on a slow frame the last move is long enough to fling the aim.
  drag.restAtEnd = true;
  return {{drag}, ""};
}

// Every scheme as a finger plays it: the set-power slider pulled to the power and the strike
// button; the flick slider pushed up to the power and flicked down; the cue pulled down the
// screen and pushed straight back.
Planned shootWith(const engine::Scene& scene, double power) {
  const mainScript* found = findController(scene);
  if (!found) return failed(kLoading);
  const mainScript& game = *found;
  switch (game.controlMode[size_t(gameState(game.scene()).currentTurn)]) {
    case mainScript::SET_POWER: {
      const auto* slider = scene.find(kSetPower + "/Slider");
      const float now = slider ? slider->getComponent<engine::ui::Slider>()->normalizedValue() : 0;
      Planned plan = slide(scene, kSetPower + "/Slider", now, power);
      if (!plan.error.empty()) return plan;
      Planned strike = tapElement(scene, kSetPower + "/StrikeBtn");
      if (!strike.error.empty()) return strike;
      plan.gestures.push_back(strike.gestures.front());
      return plan;
    }
    case mainScript::POWER_FLICK: {
      Planned plan = slide(scene, scene::paths::canvas::kPowerFlick, 0.0f, power);
      if (plan.error.empty()) plan.gestures.front().backSeconds = 0.0;
      return plan;
    }
    case mainScript::DRAG_CUE: {
      if (!game.cueObj || !game.cueObj->activeInHierarchy() || !scene.mainCamera())
        return failed("the cue is not in play");
      const Vec2 at = project(scene, game.cueObj->transform().transformPoint(kCueTouch));
      const Vec2 pull(0.0f, float(power) * game.screenMul * mainScript::dragCueFullPull);
      Gesture stroke = dragBetween(at, at - pull, kSlideSeconds);
      stroke.backSeconds = 0.0;
      return {{stroke}, ""};
    }
  }
  return failed("unknown control scheme");
}

std::optional<Planned> plannedGestures(const engine::Scene& scene, const Command& c) {
  const Vec2 size = screenSize(scene);
  using Kind = Command::Kind;
  switch (c.kind) {
    case Kind::TapPath:
      return tapElement(scene, c.text);
    case Kind::TapPoint:
      return Planned{{tapAt(toPixels(c.points[0], size))}, ""};
    case Kind::Drag: {
      // The finger is seen at the end before it lifts, however long the frames are: a slow
      // frame must not fold the last move into the lift.
      Gesture drag =
          dragBetween(toPixels(c.points[0], size), toPixels(c.points[1], size), c.numbers[0]);
      drag.restAtEnd = true;
      return Planned{{drag}, ""};
    }
    case Kind::Pinch:
      return Planned{
          {pinchAround(toPixels(c.points[0], size), c.numbers[0], c.numbers[1], c.numbers[2])}, ""};
    case Kind::Striker:
      return strikerTo(scene, c.numbers[0]);
    case Kind::Aim:
      return aimBy(scene, c.numbers[0]);
    case Kind::Shoot:
      return shootWith(scene, c.numbers[0]);
    default:
      return std::nullopt;
  }
}

}  // namespace automation
