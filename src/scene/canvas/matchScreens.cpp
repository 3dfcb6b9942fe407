#include <string>

#include "scene/canvas/canvasComponents.h"
#include "scene/canvas/screens.h"
#include "scene/content/resourcePaths.h"

namespace scene::canvas {

namespace ui = engine::ui;
namespace res = content::paths;
using G = mainScript;

namespace {

// Home of the power meter's left edge from the right screen edge; away it sits past the edge.
constexpr float kPowerMeterHomeX = -130.0f;

// The banner: slides down from above the top edge, the player's portrait at one end.
void notification(GameObject& s) {
  GameObject& holder = element(s, "NotificationParent", anchored({0.5f, 1.0f}, 0, 0, 520, 0));
  ui::Image& banner = card(holder, "Notification", anchored({0.5f, 1.0f}, 0, -120, 520, 90));
  ui::RectTransform::of(banner.gameObject())->pivot = {0.5f, 0.0f};
  GameObject& b = banner.gameObject();
  ui::Text& text = label(b, "Text", {}, "", 24.0f);
  ui::RectTransform& textRect = *ui::RectTransform::of(text.gameObject());
  textRect.stretch();
  textRect.sizeDelta = {-200.0f, 0.0f};
  text.gameObject().addComponent<ui::LayoutElement>();
  b.addComponent<fitLayoutHeight>().childPath = "Text";
  image(b, "Avatar1", anchored({0.0f, 0.5f}, 14, 0, 70, 70), res::avatar(0)).raycastTarget = false;
  image(b, "Avatar2", anchored({1.0f, 0.5f}, -14, 0, 70, 70), res::avatar(1)).raycastTarget = false;
}

// The set-power slider stands upright at the right edge with the strike button below it.
void powerMeters(GameObject& s) {
  GameObject& meters =
      element(s, "PowerMeters", anchored({1.0f, 0.5f}, kPowerMeterHomeX, 0, 110, 330));
  ui::RectTransform::of(meters)->pivot = {0.0f, 0.5f};
  GameObject& parent = stretched(meters, "Parent");
  GameObject& setPower = stretched(parent, "SetPower");
  ui::Slider& power = slider(setPower, "Slider", at(0, 40, 230, 30), 0.0f, 1.0f);
  power.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  button(setPower, "StrikeBtn", anchored({0.5f, 0.0f}, 0, 0, 100, 50), "STRIKE", nullptr);
  ui::Slider& flick = slider(parent, "PowerFlick", at(0, 0, 280, 60), 0.0f, 1.0f);
  flick.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  flick.gameObject().setActive(false);
}

void hud(GameObject& s) {
  ui::Image& display = card(s, "PowerValDisplay", anchored({1.0f, 1.0f}, -150, -90, 110, 44));
  label(display.gameObject(), "Text", at(0, 0, 110, 44), "0%", 24.0f);

  GameObject& ball = element(s, "GuiBallDisplay", anchored({0.0f, 1.0f}, 20, -20, 64, 64));
  image(ball, "Image", at(0, 0, 64, 64), res::guiBall(0)).raycastTarget = false;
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

void controls(GameObject& s) {
  GameObject& side = element(s, "LeftSideBtnsParent", anchored({0.0f, 0.5f}, 20, 0, 64, 220));
  iconButton(side, "PauseBtn", anchored({0.5f, 1.0f}, 0, 0, 60, 60), res::kPause,
             [](G& g) { g.pauseGameFunction(); });
  GameObject& ok = element(s, "OkBtn", anchored({0.5f, 0.0f}, 0, 80, 160, 56));
  button(ok, "Btn", at(0, 0, 160, 56), "OK", [](G& g) { g.onClickPlaceCueOkBtn(); });
}

}  // namespace

void buildMatch(GameObject& canvas) {
  GameObject& s = screen(canvas, "InGame");
  hud(s);
  powerMeters(s);
  controls(s);
  notification(s);
}

}  // namespace scene::canvas
