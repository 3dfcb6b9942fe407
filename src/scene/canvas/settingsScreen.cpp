/*
 * Builds the settings panel: the aiming guide picker, three sliders, two toggles, a row of
 * controls for each player and the buttons below. Changes flow from a widget to a handler on
 * mainScript, and the builder sets ranges but no starting values for the sliders and toggles.
 * Button actions are handed the game, while slider and toggle callbacks get only the new value and
 * find the game through the scene. The player rows read their captions back from the game.
 */
#include <string>

#include "save/storedValues.h"
#include "scene/canvas/canvasComponents.h"
#include "scene/canvas/screens.h"
#include "scene/content/resourcePaths.h"
#include "ui/toggleOnEnabled.h"

namespace scene::canvas {

namespace ui = engine::ui;
namespace res = content::paths;
using G = mainScript;

namespace {

// Slider ranges: the music volume is 0..1; sensitivity and powder keep damping sane.
using saved::kSensitivityMax, saved::kSensitivityMin;
// The range is not centred on zero: it spans 0.055, and zero lies 0.04 above the minimum, about 73
// per cent of the way along.
constexpr float kPowderMin = -0.04f, kPowderMax = 0.015f;

// The label covers x from -300 to -130 and the slider from -110 to 110, which leaves a gap of 20.
// The slider is returned so the caller can attach its own handler.
ui::Slider& settingSlider(GameObject& group, const std::string& name, const std::string& text,
                          float y, float minValue, float maxValue) {
  label(group, name + "Label", at(-215, y, 170, 30), text, 18.0f, TextAnchor::MiddleLeft);
  return slider(group, name, at(0, y, 220, 18), minValue, maxValue);
}

// Per player: the control scheme and the hand, with what they are now as captions.
void playerControls(GameObject& group, int player, float y) {
  // The label's name counts players from one, while the button names and the handlers use the
  // zero-based index.
  const auto p = size_t(player);
  label(group, "Player" + std::to_string(player + 1) + "Label", at(-215, y, 170, 30),
        "PLAYER " + std::to_string(player + 1), 20.0f, TextAnchor::MiddleLeft);
  ui::Button& scheme = button(
      group, "ControlBtn" + std::to_string(player), at(0, y, 190, 40), "",
      [player](G& g) { g.onClickControlSelection(player); }, palette::kSecondary);
  // Two lookups: the player's mode is the index into the table of names. The caption therefore
  // follows the mode, whichever code changes it.
  engine::require(scheme.gameObject(), "Text").addComponent<liveText>().source = [p](const G& g) {
    return std::string(g.controlNames[size_t(g.controlMode[p])]);
  };
  ui::Button& hand = button(
      group, "HandBtn" + std::to_string(player), at(190, y, 170, 40), "",
      [player](G& g) { g.onClickHandModeSelect(player); }, palette::kSecondary);
  // Any value other than Right reads as the left hand.
  engine::require(hand.gameObject(), "Text").addComponent<liveText>().source = [p](const G& g) {
    return std::string(g.handMode[p] == Right ? "RIGHT HAND" : "LEFT HAND");
  };
}

// The sound toggle hides its "Background" while on; a box of its own under the tick keeps it
// looking like the toggles beside it, on or off.
void keepBoxUnderTick(ui::Toggle& toggle) {
  // Needs the "Background" and "Checkmark" children that toggle() creates, so call it only after
  // that. The background's height gives the side of the square, 34 for the sound toggle.
  GameObject& object = toggle.gameObject();
  const float side = engine::require<ui::RectTransform>(object, "Background").sizeDelta.y;
  ui::Image& box = image(object, "Box", anchored({0.0f, 0.5f}, 0, 0, side, side), res::kToggleBox,
                         palette::kInset);
  box.raycastTarget = false;
  // As a child of the new box, the tick draws over it and no longer depends on "Background". Box
  // and tick have the same size and anchor, so the tick's own layout values still fit.
  engine::require(object, "Checkmark").transform().setParent(&box.gameObject().transform(), false);
  // The tick is no longer a direct child of the toggle, so the old path "Checkmark" would not find
  // it.
  toggle.checkmarkPath = "Box/Checkmark";
}

}  // namespace

void buildSettings(GameObject& canvas) {
  GameObject& s = screen(canvas, Screen::Settings);
  title(s, "SETTINGS");
  backButton(s);
  ui::Image& bg = card(s, "BG", at(0, -24, 630, 400));
  animate(bg.gameObject(), kPop);
  GameObject& group = stretched(bg.gameObject(), "Group0");

  ui::Button& guide = button(
      group, "GuideBtn", at(215, 110, 160, 140), "", [](G& g) { g.onClickGuideSelection(); },
      palette::kInset);
  GameObject& guideObj = guide.gameObject();
  // Replaces the size buttonFace derived from the button's height of 140, which is far too tall a
  // basis for a caption strip.
  engine::require<ui::Text>(guideObj, "Text").fontSize = 18.0f;
  // The caption was stretched over the whole face. These values turn it into a strip as wide as
  // the button and 30 high, from 6 to 36 above the bottom edge, leaving the space above for the
  // picture.
  ui::RectTransform& guideCaption = engine::require<ui::RectTransform>(guideObj, "Text");
  guideCaption.anchorMin = {0.0f, 0.0f};
  guideCaption.anchorMax = {1.0f, 0.0f};
  guideCaption.pivot = {0.5f, 0.0f};
  guideCaption.sizeDelta = {0.0f, 30.0f};
  guideCaption.anchoredPosition = {0.0f, 6.0f};
  image(guideObj, "Image", at(0, 14, 110, 110), res::guide(0)).raycastTarget = false;
  label(group, "GuideLabel", at(215, 195, 160, 26), "AIMING GUIDE", 18.0f);

  // The callbacks hold the scene by reference and look the controller up at each change, so the
  // scene must outlive them, but mainScript need not be reachable while the panel is being built.
  const engine::Scene& scene = canvas.scene();
  settingSlider(group, "MusicSlider", "MUSIC", 150, 0.0f, 1.0f)
      .onValueChanged.add([&scene](float v) { controller(scene).onMusicSliderValueChange(v); });
  settingSlider(group, "SensitivitySlider", "SENSITIVITY", 105, kSensitivityMin, kSensitivityMax)
      .onValueChanged.add(
          [&scene](float v) { controller(scene).onSensitivitySliderValueChange(v); });
  settingSlider(group, "PowderAmountSlider", "BOARD POWDER", 60, kPowderMin, kPowderMax)
      .onValueChanged.add(
          [&scene](float v) { controller(scene).onPowderAmountSliderValueChange(v); });
  toggle(group, "RoomToggle", at(-150, 10, 260, 34), "DECORATED ROOM")
      .onValueChanged.add([&scene](bool on) { controller(scene).onRoomEnabledToggle(on); });
  ui::Toggle& sound = toggle(group, "SoundToggle", at(130, 10, 240, 34), "SOUND EFFECTS");
  sound.onValueChanged.add([&scene](bool on) { controller(scene).onSoundEnabledToggle(on); });
  // Only the sound toggle gets toggleOnEnabled, which is why it alone needs the extra box.
  keepBoxUnderTick(sound);
  sound.gameObject().addComponent<toggleOnEnabled>();
  // Rows 50 apart with buttons 40 high leave a gap of 10.
  playerControls(group, 0, -50);
  playerControls(group, 1, -100);
  button(
      group, "ResetGameBtn", at(0, -160, 220, 40), "RESET GAME", [](G& g) { g.askResetGame(); },
      palette::kDanger);
  button(
      group, "SelectControlBtn", at(-210, -160, 170, 40), "CONTROLS",
      [](G& g) { g.goToControlChoiceFromSettings(); }, palette::kSecondary);
  button(
      group, "HelpBtn", at(210, -160, 170, 40), "HOW TO PLAY",
      [](G& g) { g.goToHelpFromSettings(); }, palette::kSecondary);
}

}  // namespace scene::canvas
