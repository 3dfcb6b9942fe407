#pragma once
// An axis-aligned rectangle: canvas units, screen pixels or an element's own space (y up).
#include "platform/maths.h"

namespace engine::ui {

struct Rect {
  Vec2 min{0.0f};
  Vec2 size{0.0f};

  Vec2 max() const { return min + size; }
  Vec2 centre() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  // Edges count as inside, so a tap on a border line still lands.
  bool contains(const Vec2& p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
