/*
 * Places the falling pieces afresh each frame from elapsed and the piece's index, so no state is
 * kept per piece. Re-enabling the element resets elapsed and replays the same pattern.
 */
#include "ui/confetti.h"

#include <cmath>

#include "platform/scene.h"
#include "platform/ui/ui.h"

namespace ui = engine::ui;

namespace {

// A fixed spread per piece from its index, the same every time.
float spread(int index, int salt) {
  // Keeps the fractional part, so the result lies between 0 and 1; a different salt gives the same
  // piece a different value.
  const float s = std::sin(float(index * 12 + salt) * 12.9898f) * 43758.547f;
  return s - std::floor(s);
}

}  // namespace

void confetti::update() {
  // The test comes before elapsed advances, so the frame that passes kSeconds still runs and sets
  // the opacity to 0.
  if (!playing()) return;
  scene().requestFullRate();  // falling pieces are motion, drawn at the display's rate
  elapsed += scene().time().unscaledDeltaTime();
  const ui::RectTransform* area = ui::RectTransform::of(gameObject());
  if (!area) return;
  const engine::Vec2 size = area->rect().size;
  int i = 0;
  for (engine::GameObject* piece : gameObject().children()) {
    auto* rect = ui::RectTransform::of(*piece);
    auto* image = piece->getComponent<ui::Image>();
    if (!rect || !image) continue;
    const float delay = 0.6f * spread(i, 1), t = std::max(0.0f, elapsed - delay);
    const float fall = (0.25f + 0.2f * spread(i, 2)) * size.y;  // per second
    const float x =
        (spread(i, 3) - 0.5f) * size.x + 18.0f * std::sin(3.0f * t + 6.0f * spread(i, 4));
    // With a height of 1000 and a spread of 0.5, a piece starts at 520 and falls 350 a second.
    rect->anchoredPosition = {x, size.y * 0.5f + 20.0f - fall * t};
    piece->transform().setLocalEulerAngles({0.0f, 0.0f, 360.0f * spread(i, 5) + 220.0f * t});
    const float left = kSeconds - elapsed;
    // Hidden until its delay is over, then faded over the last 0.6 s: 0.3 s left gives 0.5.
    image->colour.w = t <= 0.0f ? 0.0f : std::clamp(left / 0.6f, 0.0f, 1.0f);
    ++i;
  }
}
