#include <string>

#include "game/mainScript.h"
#include "save/storedValues.h"
#include "scene/sceneNames.h"

namespace {

// The grid scrolls so that a reached level in the right half of its row comes into view.
constexpr float kScrollHome = 480.0f, kColumnWidth = 160.0f;
constexpr int kColumns = 10, kFirstScrolledColumn = 4;

}  // namespace

void mainScript::challengeLevSelectInit() {
  engine::Scene& s = scene();
  engine::GameObject& content = engine::require(s, scene::paths::canvas::kChallengeGrid);
  chalSelLevelBtnsParentTrans = &content.transform();
  chalSelLevelBtnsParentRectTrans = engine::ui::RectTransform::of(content);
  engine::GameObject& first = engine::require(content, "0");
  chalSelLevelBtnsArray[0] = first.getComponent<engine::ui::Button>();
  addLevelButtonListener(*chalSelLevelBtnsArray[0], 0);
  for (int level = 1; level < TOTAL_CHALLENGE_LEVELS; ++level) {
    engine::GameObject& clone = s.instantiate(first, &content);
    clone.setName(std::to_string(level));
    engine::require<engine::ui::Text>(clone, "Text").text = std::to_string(level + 1);
    chalSelLevelBtnsArray[size_t(level)] = clone.getComponent<engine::ui::Button>();
    addLevelButtonListener(*chalSelLevelBtnsArray[size_t(level)], level);
  }
  // The clones were made with the first level's lock on, so every other level starts locked.
  engine::require(first, "Lock").setActive(false);
}

void mainScript::addLevelButtonListener(engine::ui::Button& button, int level) {
  button.onClick.clear();  // a clone carries the listener of the button it was made from
  button.onClick.add([this, level] {
    if (curChallengeLevel < level) return;  // locked
    playButtonClickSound();
    startChallengeLevel(level);
  });
}

// Locks are only ever removed.
void mainScript::refreshChalLevelSelectUI() {
  for (int level = 1; level < TOTAL_CHALLENGE_LEVELS; ++level)
    if (curChallengeLevel >= level)
      engine::require(chalSelLevelBtnsArray[size_t(level)]->gameObject(), "Lock").setActive(false);
}

void mainScript::goToChallengeSelect() {
  switchScreen(Screen::SelectChallenge);
  gameMode = CHALLENGES;
  setModeType(SOLO);
  gameNameTargetPos = 1.0f;
  refreshChalLevelSelectUI();
  curChallengeLevel = saved::readInt(store(), "curChallengeLevel", 0);
  const int column = curChallengeLevel % kColumns;
  chalSelLevelBtnsParentRectTrans->anchoredPosition.x =
      column >= kFirstScrolledColumn ? kScrollHome - kColumnWidth * float(column) : 0.0f;
}
