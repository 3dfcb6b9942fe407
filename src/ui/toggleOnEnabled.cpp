/*
 * Routes both a change of the toggle and each enabling through showGraphic, which shows the image
 * in reverse of the toggle.
 */
#include "ui/toggleOnEnabled.h"

#include "platform/scene.h"
#include "platform/settingsStore.h"
#include "save/storedValues.h"

void toggleOnEnabled::awake() {
  if (engine::GameObject* background = gameObject().find("Background"))
    graphic = background->getComponent<engine::ui::Image>();
  if (auto* toggle = gameObject().getComponent<engine::ui::Toggle>())
    toggle->onValueChanged.add([this](bool on) { showGraphic(on); });
}

void toggleOnEnabled::onEnable() {
  auto* toggle = gameObject().getComponent<engine::ui::Toggle>();
  if (!toggle) return;
  // Set without notifying, so the listener from awake does not run and showGraphic is called here
  // directly.
  toggle->setIsOnWithoutNotify(saved::readInt(scene().settings(), "soundEnabled", 1) == 1);
  showGraphic(toggle->isOn());
}

void toggleOnEnabled::showGraphic(bool on) {
  if (graphic) graphic->gameObject().setActive(!on);
}
