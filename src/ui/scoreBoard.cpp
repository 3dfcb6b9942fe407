/*
 * Fills the two player plates from the controller and GameState every frame. update finds the
 * controller, has findParts renew the cached pointers when the scene's structure version differs,
 * switches the board's children on or off, then has showPlate and placeCoinDisplay write the
 * values. A plate part that was not found stays null and is skipped.
 */
#include "ui/scoreBoard.h"

#include <string>

#include "game/mainScript.h"
#include "platform/scene.h"

namespace ui = engine::ui;

namespace {

template <class T>
T* part(engine::GameObject& plate, const char* path) {
  engine::GameObject* object = plate.find(path);
  return object ? object->getComponent<T>() : nullptr;
}

void setActive(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->setActive(on);
}

}  // namespace

void scoreBoard::findParts() {
  for (size_t p = 0; p < plates_.size(); ++p) {
    // Starting from a blank Plate drops pointers into the old tree and sets counted back to -1, so
    // showPlate writes the count into the new text.
    Plate& plate = plates_[p] = Plate{};
    plate.object = gameObject().find("Player" + std::to_string(p + 1));
    if (!plate.object) continue;
    plate.portrait = plate.object->find("Portrait");
    plate.queen = plate.object->find("Queen");
    plate.turnMarker = plate.object->find("TurnMarker");
    plate.portraitImage = part<ui::Image>(*plate.object, "Portrait");
    plate.coin = part<ui::Image>(*plate.object, "Coin");
    plate.name = part<ui::Text>(*plate.object, "Name");
    plate.count = part<ui::Text>(*plate.object, "Count");
    plate.fade = plate.object->getComponent<ui::FadeGroup>();
    plate.rect = ui::RectTransform::of(*plate.object);
  }
  official_ = gameObject().find("Official");
  officialLine_ = official_ ? part<ui::Text>(*official_, "Text") : nullptr;
  engine::GameObject* display = gameObject().parent()->find("GuiBallDisplay");
  coinDisplay_ = display ? ui::RectTransform::of(*display) : nullptr;
  foundAt_ = scene().structureVersion();
}

void scoreBoard::update() {
  // Looked up until found, not every frame: it lives as long as the scene.
  if (!game_) game_ = engine::lookUp<mainScript>(scene(), "gola");
  // Found again only after the tree changed: this runs every frame.
  if (foundAt_ != scene().structureVersion()) findParts();
  const mainScript* game = game_;
  // Without a controller the match counts as not classic: the children are switched off and game
  // is not dereferenced below.
  const bool classic = game && game->gameMode == mainScript::CLASSIC;
  // Each plate set once a frame: a plate switched off and on again would make the scene
  // list its components anew every frame.
  for (engine::GameObject* plate : gameObject().children())
    setActive(plate, classic && (plate != official_ || game->playsOfficialRules()));
  if (!classic) return;
  for (size_t p = 0; p < 2; ++p) showPlate(*game, p);
  placeCoinDisplay(size_t(gameState(scene()).currentTurn));
  // officialLine_ is found only through official_, so when it is set official_ is too.
  if (officialLine_ && official_->activeSelf()) officialLine_->text = game->officialScoreLine();
}

void scoreBoard::showPlate(const mainScript& game, size_t player) {
  GameState& state = gameState(scene());
  Plate& plate = plates_[player];
  if (!plate.object) return;
  const engine::Texture* portrait = state.avatarTexArray[size_t(state.chosenAvatar[player])];
  if (plate.portraitImage) plate.portraitImage->sprite = portrait ? portrait->path : "";
  setActive(plate.portrait, portrait != nullptr);
  if (plate.name) plate.name->text = game.playerNames[player];
  const mainScript::BALLS colour = game.ballsAssignment[player];
  if (plate.coin) plate.coin->sprite = game.guiBallSprite(int(colour));
  const int counted = game.ballsPottedArray[size_t(colour)];
  // The text is rebuilt only when the number changes; the initial -1 makes even a count of 0 get
  // written, as "0 / 9".
  if (plate.count && counted != plate.counted) {
    plate.count->text = std::to_string(counted) + " / 9";
    plate.counted = counted;
  }
  const auto covered = player == 0 ? mainScript::POTTED_BY_P1 : mainScript::POTTED_BY_P2;
  setActive(plate.queen, game.curQueenState == covered);
  const bool onTurn = size_t(state.currentTurn) == player;
  setActive(plate.turnMarker, onTurn);
  // The player waiting reads as set back.
  if (plate.fade) plate.fade->alpha = onTurn ? 1.0f : 0.7f;
}

// Beside the inner edge of the plate on turn, level with it.
void scoreBoard::placeCoinDisplay(size_t player) {
  ui::RectTransform* rect = coinDisplay_;
  const ui::RectTransform* plateRect = plates_[player].rect;
  if (!rect || !plateRect) return;
  const float side = player == 0 ? 1.0f : -1.0f;  // towards the middle
  // Sharing one anchor point makes the two anchoredPosition values comparable, so the plate's can
  // serve as the base below.
  rect->anchorMin = rect->anchorMax = plateRect->anchorMin;
  rect->pivot = {player == 0 ? 0.0f : 1.0f, 0.5f};
  // A plate 120 wide at x 10 puts player 0's display at 10 + 128 = 138, where its left edge sits;
  // at x -10 the other side gets -10 - 128 = -138 for its right edge. This reckons from a plate
  // whose pivot is its outer top corner.
  rect->anchoredPosition = {
      plateRect->anchoredPosition.x + side * (plateRect->sizeDelta.x + kCoinGap),
      plateRect->anchoredPosition.y - plateRect->sizeDelta.y * 0.5f};
}
