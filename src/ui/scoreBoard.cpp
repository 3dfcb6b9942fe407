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

void scoreBoard::update() {
  // Looked up until found, not every frame: it lives as long as the scene.
  if (!game_) game_ = engine::lookUp<mainScript>(scene(), "gola");
  const mainScript* game = game_;
  const bool classic = game && game->gameMode == mainScript::CLASSIC;
  engine::GameObject* official = gameObject().find("Official");
  // Each plate set once a frame: a plate switched off and on again would make the scene
  // list its components anew every frame.
  for (engine::GameObject* plate : gameObject().children())
    setActive(plate, classic && (plate != official || game->playsOfficialRules()));
  if (!classic) return;
  for (size_t p = 0; p < 2; ++p) showPlate(*game, p);
  placeCoinDisplay(size_t(gameState(scene()).currentTurn));
  if (auto* line = official ? part<ui::Text>(*official, "Text") : nullptr)
    line->text = game->officialScoreLine();
}

void scoreBoard::showPlate(const mainScript& game, size_t player) {
  GameState& state = gameState(scene());
  engine::GameObject* plate = gameObject().find("Player" + std::to_string(player + 1));
  if (!plate) return;
  const engine::Texture* portrait = state.avatarTexArray[size_t(state.chosenAvatar[player])];
  if (auto* image = part<ui::Image>(*plate, "Portrait"))
    image->sprite = portrait ? portrait->path : "";
  setActive(plate->find("Portrait"), portrait != nullptr);
  if (auto* name = part<ui::Text>(*plate, "Name")) name->text = game.playerNames[player];
  const mainScript::BALLS colour = game.ballsAssignment[player];
  if (auto* coin = part<ui::Image>(*plate, "Coin")) coin->sprite = game.guiBallSprite(int(colour));
  if (auto* count = part<ui::Text>(*plate, "Count"))
    count->text = std::to_string(game.ballsPottedArray[size_t(colour)]) + " / 9";
  const auto covered = player == 0 ? mainScript::POTTED_BY_P1 : mainScript::POTTED_BY_P2;
  setActive(plate->find("Queen"), game.curQueenState == covered);
  const bool onTurn = size_t(state.currentTurn) == player;
  setActive(plate->find("TurnMarker"), onTurn);
  // The player waiting reads as set back.
  if (auto* fade = plate->getComponent<ui::FadeGroup>()) fade->alpha = onTurn ? 1.0f : 0.7f;
}

// Beside the inner edge of the plate on turn, level with it.
void scoreBoard::placeCoinDisplay(size_t player) {
  engine::GameObject* display = gameObject().parent()->find("GuiBallDisplay");
  engine::GameObject* plate = gameObject().find("Player" + std::to_string(player + 1));
  auto* rect = display ? ui::RectTransform::of(*display) : nullptr;
  const auto* plateRect = plate ? ui::RectTransform::of(*plate) : nullptr;
  if (!rect || !plateRect) return;
  const float side = player == 0 ? 1.0f : -1.0f;  // towards the middle
  rect->anchorMin = rect->anchorMax = plateRect->anchorMin;
  rect->pivot = {player == 0 ? 0.0f : 1.0f, 0.5f};
  rect->anchoredPosition = {
      plateRect->anchoredPosition.x + side * (plateRect->sizeDelta.x + kCoinGap),
      plateRect->anchoredPosition.y - plateRect->sizeDelta.y * 0.5f};
}
