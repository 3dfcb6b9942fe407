/*
 * Handles the portrait and striker choices. A portrait choice spans two calls: goToSelectAvatar
 * records whose turn it is to choose in avatarPlayerToChoose, and onAvatarSelected uses that index
 * to update the portrait, the default name and the name-entry widgets before it returns to the
 * name entry. A striker choice moves the active model in each design set, the marker and the
 * stored setting together, with selectedStriker as the shared index.
 */
#include <string>

#include "game/mainScript.h"
#include "scene/content/resourcePaths.h"

namespace {

bool isPortrait(int avatar) { return avatar >= 0 && avatar < int(mainScript::avatarNames.size()); }

}  // namespace

void mainScript::goToSelectAvatar(int player) {
  avatarPlayerToChoose = player;
  savePlayersData();
  selectAvatarTitleText->text = "Choose Avatar [ " + playerNames[size_t(player)] + " ]";
  switchScreen(Screen::SelectAvatar);
}

void mainScript::onAvatarSelected(int avatar) {
  GameState& state = gameState(scene());
  if (!isPortrait(avatar) && avatar != NO_AVATAR) return;  // no such choice is offered
  const auto p = size_t(avatarPlayerToChoose);
  const bool solo = modeType == SOLO;
  // 1 - p is the other player's slot. NO_AVATAR is exempt, so both players may go without a
  // portrait, and solo play ignores the other slot.
  if (avatar != NO_AVATAR && avatar == state.chosenAvatar[1 - p] && !solo) {
    messageBoxOk("THIS AVTAR IS ALREADY CHOSEN BY YOUR OPPONENT. PLEASE CHOOSE ANOTHER ONE.", "");
    return;
  }
  // The name follows the portrait until the player types one of their own. Only the three
  // portraits have names: the no-portrait slot never indexes them.
  std::string& name = playerNames[p];
  // Read before chosenAvatar is overwritten: a name equal to the old portrait's name counts as a
  // default and is replaced, while a typed one stays.
  const int current = state.chosenAvatar[p];
  const bool defaultName =
      name.empty() || (isPortrait(current) && name == avatarNames[size_t(current)]);
  if (defaultName && isPortrait(avatar)) name = avatarNames[size_t(avatar)];
  state.chosenAvatar[p] = avatar;

  const std::string sprite = content::paths::avatar(avatar);
  // Player 0 appears on both name screens, so both sets of widgets are kept equal.
  if (solo || p == 0) {
    enterSoloNamePlayerText->setText(name);
    enterSoloNameAvatarImg->sprite = sprite;
  }
  enterNamePlayerTexts[solo ? 0 : p]->setText(name);
  enterNameAvatars[solo ? 0 : p]->sprite = sprite;
  switchScreen(solo ? Screen::EnterNameSolo : Screen::EnterName);
  playButtonClickSound();
}

void mainScript::goToStrikerSelect() {
  switchScreen(Screen::SelectStriker);
  selectStrikerSelectedObjTrans->setParent(selectStrikerBtnObjsTrans[size_t(selectedStriker)],
                                           false);
}

void mainScript::onStrikerSelected(int design) {
  if (design < 0 || design >= int(selectStrikerBtnObjsTrans.size())) return;
  // The old design is switched off while selectedStriker still holds its index. Choosing the same
  // design again ends with it active.
  for (auto& set : strikerDesignSets) set[size_t(selectedStriker)]->setActive(false);
  selectedStriker = design;
  for (auto& set : strikerDesignSets) set[size_t(selectedStriker)]->setActive(true);
  selectStrikerSelectedObjTrans->setParent(selectStrikerBtnObjsTrans[size_t(design)], false);
  store().setInt("selectedStriker", design);
}
