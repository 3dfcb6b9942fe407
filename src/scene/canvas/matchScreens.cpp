#include <array>
#include <string>

#include "scene/canvas/canvasComponents.h"
#include "scene/canvas/screens.h"
#include "scene/content/resourcePaths.h"
#include "ui/scoreBoard.h"
#include "ui/uiAnimator.h"

namespace scene::canvas {

namespace ui = engine::ui;
namespace res = content::paths;
using G = mainScript;

namespace {

// Home of the power meter's left edge from the right screen edge; away it sits past the edge.
// The hand layout moves it to the other edge.
constexpr float kPowerMeterHomeX = -130.0f;

// The banner rises from the bottom edge over the near frame, below the playing area and clear
// of the scoreboard and the time-trial read-outs at the top. It is drawn at three quarters of
// its laid-out size, so a one-line banner keeps below the near rail.
constexpr float kBannerTop = 94.0f, kBannerScale = 0.75f;

void notification(GameObject& s) {
  GameObject& holder = element(s, "NotificationParent", anchored({0.5f, 0.0f}, 0, 0, 600, 0));
  ui::Image& banner = card(holder, "Notification", anchored({0.5f, 0.0f}, 0, kBannerTop, 600, 110));
  ui::RectTransform::of(banner.gameObject())->pivot = {0.5f, 1.0f};
  GameObject& b = banner.gameObject();
  b.transform().setLocalScale({kBannerScale, kBannerScale, 1.0f});
  ui::Text& text = label(b, "Text", {}, "", 30.0f);
  ui::RectTransform& textRect = *ui::RectTransform::of(text.gameObject());
  textRect.stretch();
  textRect.sizeDelta = {-220.0f, 0.0f};
  text.gameObject().addComponent<ui::LayoutElement>();
  b.addComponent<fitLayoutHeight>().childPath = "Text";
  image(b, "Avatar1", anchored({0.0f, 0.5f}, 16, 0, 84, 84), res::avatar(0)).raycastTarget = false;
  image(b, "Avatar2", anchored({1.0f, 0.5f}, -16, 0, 84, 84), res::avatar(1)).raycastTarget = false;
}

// One player's plate: portrait at the outer edge, name, coin colour and count, the queen once
// covered, and the marker of the player on turn.
constexpr float kPlateWidth = 206.0f, kPlateHeight = 60.0f;

void playerPlate(GameObject& board, int player) {
  const bool left = player == 0;
  const float side = left ? 1.0f : -1.0f;  // from the outer edge inwards
  const Vec2 corner{left ? 0.0f : 1.0f, 1.0f};
  GameObject& plate = element(board, "Player" + std::to_string(player + 1),
                              anchored(corner, side * 12.0f, -10.0f, kPlateWidth, kPlateHeight));
  plate.addComponent<ui::FadeGroup>();
  const Vec2 outer{left ? 0.0f : 1.0f, 0.5f}, inner{left ? 1.0f : 0.0f, 0.5f};
  ui::Image& marker = card(plate, "TurnMarker", {}, palette::kAccent);
  ui::RectTransform::of(marker.gameObject())->stretch();
  ui::RectTransform::of(marker.gameObject())->sizeDelta = {6.0f, 6.0f};
  ui::Image& bg = card(plate, "BG", {});
  ui::RectTransform::of(bg.gameObject())->stretch();
  for (ui::Image* i : {&marker, &bg}) i->raycastTarget = false;
  image(plate, "PortraitRing", anchored(outer, side * 4.0f, 0, 54, 54), res::kCircle,
        palette::kText)
      .raycastTarget = false;
  image(plate, "Portrait", anchored(outer, side * 6.0f, 0, 50, 50), res::avatar(player))
      .raycastTarget = false;
  const TextAnchor align = left ? TextAnchor::MiddleLeft : TextAnchor::MiddleRight;
  label(plate, "Name", anchored({inner.x, 1.0f}, -side * 10.0f, -4, 136, 26), "", 19.0f, align);
  image(plate, "Coin", anchored({outer.x, 0.0f}, side * 64.0f, 5, 22, 22), res::guiBall(player))
      .raycastTarget = false;
  label(plate, "Count", anchored({outer.x, 0.0f}, side * 90.0f, 3, 60, 26), "0 / 9", 18.0f, align,
        palette::kAccent);
  image(plate, "Queen", anchored({inner.x, 0.0f}, -side * 10.0f, 5, 22, 22), res::guiBall(2))
      .raycastTarget = false;
}

void scoreboard(GameObject& s) {
  GameObject& board = stretched(s, "ScoreBoard");
  for (int p = 0; p < 2; ++p) playerPlate(board, p);
  // The tournament rules' board number, totals and dues, between the plates.
  ui::Image& official = card(board, "Official", anchored({0.5f, 1.0f}, 0, -10, 220, 46));
  label(official.gameObject(), "Text", at(0, 0, 210, 42), "", 15.0f, TextAnchor::MiddleCenter,
        palette::kAccent);
  board.addComponent<scoreBoard>();
}

// The controller, looked up until it is found: it lives as long as the scene, and a look-up
// every frame casts through all of its object's components.
const mainScript* knownController(const engine::Scene& scene, const mainScript*& known) {
  if (!known) known = engine::lookUp<mainScript>(scene, scene::paths::kStriker);
  return known;
}

void showPart(GameObject& parent, const char* path, bool on) {
  if (GameObject* part = parent.find(path); part && part->activeSelf() != on) part->setActive(on);
}

// Shows the part of the power meter that belongs to the scheme of the player on turn: the
// flick slider or the drag-cue hint (the controller shows the set-power group itself).
class schemeControls : public engine::Behaviour<schemeControls> {
 public:
  void update() override {
    const mainScript* game = knownController(scene(), game_);
    if (!game) return;  // an interface shown without the game keeps its authored parts
    const mainScript::CONTROLS scheme = game->controlMode[size_t(gameState(scene()).currentTurn)];
    show("PowerFlick", scheme == mainScript::POWER_FLICK);
    show("DragCueHint", scheme == mainScript::DRAG_CUE);
  }

 private:
  const mainScript* game_ = nullptr;
  void show(const char* path, bool on) const { showPart(gameObject(), path, on); }
};

// A slider standing upright: its minimum at the bottom.
ui::Slider& uprightSlider(GameObject& parent, const std::string& name, const Box& box) {
  ui::Slider& s = slider(parent, name, box, 0.0f, 1.0f);
  s.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  return s;
}

// The slider sets the power; its fill is the controller's to draw, the read-out shows while held.
void setPowerGroup(GameObject& parent) {
  const engine::Scene& scene = parent.scene();
  GameObject& group = stretched(parent, "SetPower");
  ui::Slider& power = uprightSlider(group, "Slider", at(0, 38, 220, 34));
  power.fillPath.clear();
  ui::Image& fill = engine::require<ui::Image>(power.gameObject(), "Fill");
  fill.fillMethod = ui::FillMethod::Horizontal;
  power.onValueChanged.add([&scene](float v) { controller(scene).setStrikePowerVal_SetPower(v); });
  power.onPointerDown.add([&scene] { controller(scene).setPowerOnPointerDown(); });
  power.onPointerUp.add([&scene] { controller(scene).setPowerOnPointerUp(); });
  button(group, "StrikeBtn", anchored({0.5f, 0.0f}, 0, 10, 96, 52), "STRIKE",
         [](G& g) { g.setPowerOnStrikeBtn(); });
}

// Pushed up to the power, flicked back down; it springs back to 0 when let go.
void powerFlick(GameObject& parent) {
  const engine::Scene& scene = parent.scene();
  ui::Slider& flick = uprightSlider(parent, "PowerFlick", at(0, 0, 240, 48));
  flick.onValueChanged.add(
      [&scene](float v) { controller(scene).setStrikePowerVal_PowerFlick(v); });
  flick.onPointerDown.add([&scene] { controller(scene).powerFlickOnPointerDown(); });
  flick.onPointerUp.add([&scene] {
    controller(scene).powerFlickOnPointerUp();
    engine::require<ui::Slider>(scene, scene::paths::canvas::kPowerFlick)
        .setValueWithoutNotify(0.0f);
  });
  label(flick.gameObject(), "Hint", at(0, 0, 160, 48), "FLICK", 22.0f, TextAnchor::MiddleCenter,
        palette::kDarkText);
  flick.gameObject().setActive(false);
}

void powerMeters(GameObject& s) {
  // A little below the middle: the handle at full power clears the time trial's clock.
  GameObject& meters =
      element(s, "PowerMeters", anchored({1.0f, 0.5f}, kPowerMeterHomeX, -24, 110, 330));
  ui::RectTransform::of(meters)->pivot = {0.0f, 0.5f};
  ui::RectTransform::of(card(meters, "BG", {}).gameObject())->stretch();
  GameObject& parent = stretched(meters, "Parent");
  setPowerGroup(parent);
  powerFlick(parent);
  ui::Text& hint = label(parent, "DragCueHint", {}, "PULL THE CUE DOWN", 20.0f);
  ui::RectTransform::of(hint.gameObject())->stretch();
  hint.gameObject().setActive(false);
  parent.addComponent<schemeControls>();
  meters.addComponent<uiAnimatorPowerMeter>();
}

void hud(GameObject& s) {
  // Shown while a power is being set.
  ui::Image& display = card(s, "PowerValDisplay", anchored({0.5f, 1.0f}, 0, -90, 120, 48));
  label(display.gameObject(), "Text", at(0, 0, 120, 48), "0%", 28.0f, TextAnchor::MiddleCenter,
        palette::kAccent);
  display.raycastTarget = false;
  display.gameObject().setActive(false);

  // Placed beside the plate of the player on turn by the scoreboard.
  GameObject& ball = element(s, "GuiBallDisplay", anchored({0.0f, 1.0f}, 20, -20, 40, 40));
  image(ball, "Image", at(0, 0, 40, 40), res::guiBall(0)).raycastTarget = false;
  ui::Text& score = label(s, "GuiScoreDisplay", anchored({0.5f, 1.0f}, -200, -16, 140, 40), "0",
                          30.0f, TextAnchor::MiddleLeft, palette::kAccent);
  label(score.gameObject(), "MultiplierText", anchored({0.0f, 0.0f}, 0, -26, 140, 26), "x1", 20.0f,
        TextAnchor::MiddleLeft);
  ui::Text& clock = label(s, "RightSideText", anchored({1.0f, 1.0f}, -20, -40, 120, 40), "4:00",
                          30.0f, TextAnchor::MiddleRight);
  label(clock.gameObject(), "Title", anchored({1.0f, 1.0f}, 0, 22, 120, 22), "TIME", 16.0f,
        TextAnchor::MiddleRight, palette::kAccent);
  GameObject& streak = element(s, "BTBBallsDisplay", anchored({0.5f, 1.0f}, 0, -24, 216, 32));
  for (int i = 0; i < 6; ++i)
    image(streak, std::to_string(i), at(float(i) * 36.0f - 90.0f, 0, 32, 32), res::guiBall(3))
        .raycastTarget = false;
  // The hint pulses through its fade group.
  ui::Text& hint = label(s, "BottomBlinkingText", anchored({0.5f, 0.0f}, 0, 24, 600, 40), "", 26.0f,
                         TextAnchor::MiddleCenter, palette::kAccent);
  hint.gameObject().addComponent<ui::FadeGroup>();
}

// Under the pause button, stacked: UNDO and PLACE in practice (PLACE lit while on), the two
// replays once there is a shot to show; none while a replay runs.
class tableButtons : public engine::Behaviour<tableButtons> {
 public:
  static constexpr float kTop = -62.0f, kStep = 42.0f;
  static constexpr std::array<const char*, 4> kButtons{"UndoBtn", "PlaceBtn", "ReplayBtn",
                                                       "SlowReplayBtn"};
  tableButtons() = default;
  // A copy finds the buttons below its own object.
  tableButtons(const tableButtons& other) : Behaviour(other) {}

  void update() override {
    const mainScript* game = knownController(scene(), game_);
    if (!game) return;
    if (!buttons_[0]) findButtons();
    const bool practice = game->gameMode == mainScript::PRACTICE && !game->replayingShot;
    const bool replay = game->replayAvailable();
    const std::array<bool, 4> shown{practice, practice, replay, replay};
    float y = kTop;
    for (size_t i = 0; i < kButtons.size(); ++i) {
      GameObject& button = *buttons_[i];
      if (button.activeSelf() != shown[i]) button.setActive(shown[i]);
      if (!shown[i]) continue;
      rects_[i]->anchoredPosition.y = y;
      y -= kStep;
    }
    placeImage_->colour = game->placeModeOn ? palette::kButton : palette::kSecondary;
  }

 private:
  // Once: a look-up by name every frame walked the children and cast through their components.
  void findButtons() {
    for (size_t i = 0; i < kButtons.size(); ++i) {
      buttons_[i] = &engine::require(gameObject(), kButtons[i]);
      rects_[i] = &engine::require<ui::RectTransform>(gameObject(), kButtons[i]);
    }
    placeImage_ = &engine::require<ui::Image>(gameObject(), "PlaceBtn");
  }
  const mainScript* game_ = nullptr;
  std::array<GameObject*, 4> buttons_{};
  std::array<ui::RectTransform*, 4> rects_{};
  ui::Image* placeImage_ = nullptr;
};

void tableControls(GameObject& side) {
  const auto small = [&](const char* name, const char* caption, Action action) {
    button(side, name, anchored({0.5f, 1.0f}, 0, tableButtons::kTop, 64, 36), caption,
           std::move(action), palette::kSecondary)
        .gameObject()
        .setActive(false);
  };
  small("UndoBtn", "UNDO", [](G& g) { g.onClickUndoBtn(); });
  small("PlaceBtn", "PLACE", [](G& g) { g.onClickPlaceBtn(); });
  small("ReplayBtn", "REPLAY", [](G& g) { g.startReplay(1.0f); });
  small("SlowReplayBtn", "SLOW", [](G& g) { g.startReplay(0.25f); });
  side.addComponent<tableButtons>();
}

void controls(GameObject& s) {
  GameObject& side = element(s, "LeftSideBtnsParent", anchored({0.0f, 0.5f}, 100, 0, 64, 220));
  ui::RectTransform::of(side)->pivot.x = 1.0f;  // as the right-hand layout puts it
  iconButton(side, "PauseBtn", anchored({0.5f, 1.0f}, 0, 0, 60, 60), res::kPause,
             [](G& g) { g.pauseGameFunction(); });
  tableControls(side);
  // Laid out by hand: flush with the screen edge, the button inset within the group.
  GameObject& ok = element(s, "OkBtn", anchored({1.0f, 0.0f}, 0, 16, 180, 56));
  button(ok, "Btn", at(0, 0, 150, 56), "OK", [](G& g) { g.onClickPlaceCueOkBtn(); });
}

}  // namespace

void buildMatch(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::InGame);
  scoreboard(s);
  hud(s);
  powerMeters(s);
  controls(s);
  notification(s);
}

}  // namespace scene::canvas
