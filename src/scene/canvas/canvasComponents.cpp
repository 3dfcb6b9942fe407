#include "scene/canvas/canvasComponents.h"

#include <algorithm>
#include <cmath>

#include "save/matchHistory.h"

namespace scene::canvas {

namespace ui = engine::ui;

namespace {

// An interface shown without the game (a test, a preview) keeps what it was authored with.
const mainScript* gameOf(const engine::Scene& scene) {
  const engine::GameObject* striker = scene.find("gola");
  return striker ? striker->getComponent<mainScript>() : nullptr;
}

}  // namespace

void liveText::update() {
  const mainScript* game = gameOf(scene());
  auto* text = gameObject().getComponent<ui::Text>();
  if (text && source && game) text->text = source(*game);
}

void liveSprite::update() {
  const mainScript* game = gameOf(scene());
  auto* image = gameObject().getComponent<ui::Image>();
  if (image && source && game) image->sprite = source(*game);
}

void shownWhile::update() {
  const mainScript* game = gameOf(scene());
  if (!game || !condition) return;
  const bool on = condition(*game);
  for (const std::string& path : children)
    if (engine::GameObject* child = gameObject().find(path); child && child->activeSelf() != on)
      child->setActive(on);
}

void fitLayoutHeight::update() {
  // Found again only after the tree changed: this runs every frame.
  if (foundAt_ != scene().structureVersion()) {
    const engine::GameObject* child = gameObject().find(childPath);
    wanted_ = child ? child->getComponent<ui::LayoutElement>() : nullptr;
    rect_ = ui::RectTransform::of(gameObject());
    foundAt_ = scene().structureVersion();
  }
  if (wanted_ && rect_ && wanted_->preferredHeight > 0.0f)
    rect_->setHeight(wanted_->preferredHeight);
}

void cellGrid::update() {
  int index = 0;
  for (engine::GameObject* child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    auto* rect = ui::RectTransform::of(*child);
    if (!rect) continue;
    rect->anchorMin = rect->anchorMax = {0.0f, 1.0f};
    rect->pivot = engine::Vec2(0.5f);
    rect->anchoredPosition =
        origin + engine::Vec2(float(index % columns) * cell.x, -float(index / columns) * cell.y);
    ++index;
  }
}

void historyPage::scroll(int by) {
  const int stored = int(saved::readMatchHistory(scene().settings()).size());
  first = std::clamp(first + by, 0, std::max(0, stored - int(rows.size())));
}

void historyPage::update() {
  const engine::Input& input = scene().input();
  const ui::Canvas* canvas = ui::Canvas::of(gameObject());
  if (input.touchCount() == 1 && canvas) {
    // Content follows the finger: dragging up brings older matches.
    dragged_ += input.touch(0).deltaPosition.y / canvas->scaleFactor();
    const int rowsMoved = int(dragged_ / kRowHeight);
    dragged_ -= float(rowsMoved) * kRowHeight;
    if (rowsMoved != 0) scroll(rowsMoved);
  } else {
    dragged_ = 0.0f;
  }
  // Three rows a notch; turned away from the player, towards the newest.
  const ui::RectTransform* rect = ui::RectTransform::of(gameObject());
  if (input.wheelNotches() != 0.0f && rect && rect->containsScreenPoint(input.wheelPosition()))
    scroll(-int(std::lround(input.wheelNotches() * 3.0f)));
  const auto history = saved::readMatchHistory(scene().settings());
  scroll(0);  // the history may have shrunk (a reset)
  const saved::WinStreaks s = saved::streaksAgainstComputer(history);
  if (streaks)
    streaks->text = "WIN STREAK AGAINST THE COMPUTER:  NOW " + std::to_string(s.current) +
                    "   BEST " + std::to_string(s.best);
  for (size_t i = 0; i < rows.size(); ++i) {
    const int index = int(history.size()) - 1 - first - int(i);
    rows[i]->text = index >= 0                  ? saved::historyLine(history[size_t(index)])
                    : i == 0 && history.empty() ? "No finished matches yet."
                                                : "";
  }
}

}  // namespace scene::canvas
