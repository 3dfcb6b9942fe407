#include <algorithm>
#include <string>

#include "game/mainScript.h"
#include "save/storedValues.h"
#include "scene/content/resourcePaths.h"
#include "scene/sceneNames.h"

namespace {

// Inside the window the slider snaps to its neutral value, so the player can find it by feel.
float snapToNeutral(engine::ui::Slider& slider, float val, float neutral, float below,
                    float above) {
  if (val <= below || val >= above) return val;
  slider.setValueWithoutNotify(neutral);
  return neutral;
}

}  // namespace

void mainScript::setupSettings() {
  GameState& state = gameState(scene());
  const engine::Scene& s = scene();
  const std::string group = scene::paths::canvas::kSettingsGroup;
  settingsMusicSlider = &engine::require<engine::ui::Slider>(s, group + "MusicSlider");
  settingsRoomToggle = &engine::require<engine::ui::Toggle>(s, group + "RoomToggle");
  settingsSoundToggle = &engine::require<engine::ui::Toggle>(s, group + "SoundToggle");
  settingsGuideImg->sprite = content::paths::guide(guideType);
  settingsGuideText->text = guideNames[size_t(guideType)];
  settingsMusicSlider->setValueWithoutNotify(saved::readFloat(store(), "musicVol", 0.7f));
  settingsSensitivitySlider->setValueWithoutNotify(sensitivityValue);
  settingsPowderAmountSlider->setValueWithoutNotify(state.powderAmountVal);
  // The toggles start as the loaded settings are, not as they were authored.
  settingsRoomToggle->setIsOnWithoutNotify(state.roomEnabled);
  settingsSoundToggle->setIsOnWithoutNotify(state.soundEnabled);
}

void mainScript::activateSelectedRoom() {
  GameState& state = gameState(scene());
  room1->setActive(state.roomEnabled);
  room0->setActive(!state.roomEnabled);
  saveSettings();
}

void mainScript::goToSettings() {
  switchScreen(Screen::Settings);
  cameraRenderTextureUI->setActive(true);
}

void mainScript::onClickGuideSelection() {
  guideType = GUIDE_TYPE((guideType + 1) % int(guideNames.size()));
  settingsGuideImg->sprite = content::paths::guide(guideType);
  settingsGuideText->text = guideNames[size_t(guideType)];
  saveSettings();
}

void mainScript::onRoomEnabledToggle(bool val) {
  gameState(scene()).roomEnabled = val;
  if (room0 && room1) activateSelectedRoom();
}

void mainScript::onSoundEnabledToggle(bool val) {
  gameState(scene()).soundEnabled = val;
  store().setInt("soundEnabled", val ? 1 : 0);
}

void mainScript::onSensitivitySliderValueChange(float val) {
  sensitivityValue = snapToNeutral(*settingsSensitivitySlider, val, 1.0f, 0.92f, 1.08f);
  saveSettings();
}

void mainScript::onPowderAmountSliderValueChange(float val) {
  engine::ui::Slider& slider = *settingsPowderAmountSlider;
  // Past the slider's range the damping would stop holding the pieces back: shots never rest.
  val = std::clamp(val, std::min(slider.minValue, slider.maxValue),
                   std::max(slider.minValue, slider.maxValue));
  gameState(scene()).powderAmountVal = snapToNeutral(slider, val, 0.0f, -0.0016f, 0.0016f);
  saveSettings();
}

void mainScript::switchRulesGroup(int val) {
  for (size_t i = 0; i < rulesGroupaArray.size(); ++i)
    rulesGroupaArray[i]->setActive(int(i) == val);
  // The scene graph keeps no sibling order to set: the marker joins the tab as its child.
  rulesSelectedTabArrowTrans->setParent(rulesTabBtnsTransArray[size_t(val)], false);
  // Showing it afresh replays its appearing animation.
  engine::GameObject& marker = rulesSelectedTabArrowTrans->gameObject();
  marker.setActive(false);
  marker.setActive(true);
}
