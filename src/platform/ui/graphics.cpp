/*
 * Works out what the UI graphics show before they are drawn: the fade and input state inherited
 * from groups, the area and fill outline of an Image, and the text runs and layout of a Text.
 * Text::layout caches its result for the current rect, while the preferred sizes run a fresh
 * layout on each call.
 */
#include "platform/ui/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/gameObject.h"
#include "platform/ui/canvas.h"

namespace engine::ui {

// Walks up to the nearest Canvas, whose own groups still count. Alphas multiply, so two nested
// groups at 0.5 scale by 0.25, while one group switching a flag off decides it for everything
// below.
GroupState groupStateOf(const GameObject& object) {
  GroupState state;
  for (const GameObject* o = &object; o; o = o->parent()) {
    for (auto& c : o->components()) {
      const auto* group = dynamic_cast<const FadeGroup*>(c.get());
      if (!group || !group->enabled()) continue;
      state.alpha *= group->alpha;
      state.interactable = state.interactable && group->interactable;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    if (o->getComponent<Canvas>()) break;
  }
  return state;
}

// ---- Image -----------------------------------------------------------------

Rect Image::drawRect() const {
  const RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (!preserveAspect || spriteSize.x <= 0.0f || spriteSize.y <= 0.0f || r.height() <= 0.0f)
    return r;
  const float spriteAspect = spriteSize.x / spriteSize.y;
  // A sprite wider than the rect keeps the full width and loses height; the pivot shares out the
  // gap. A 200x100 sprite in a 100x100 rect becomes 50 high, moved up 25 with pivot.y 0.5.
  if (spriteAspect > r.width() / r.height()) {
    const float h = r.width() / spriteAspect;
    r.min.y += (r.height() - h) * rt->pivot.y;
    r.size.y = h;
  } else {
    const float w = r.height() * spriteAspect;
    r.min.x += (r.width() - w) * rt->pivot.x;
    r.size.x = w;
  }
  return r;
}

namespace {

// Where a ray from the centre at `degrees` from straight up meets the unit square's edge.
Vec2 edgePoint(float degrees, float side) {
  const float r = glm::radians(degrees);
  const Vec2 d(side * std::sin(r), std::cos(r));
  // Dividing by the larger component stretches the direction to the edge: 0 degrees gives (0.5,
  // 1), 45 gives (1, 1). A side of -1 mirrors x.
  return Vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

std::vector<Vec2> radialFan(float amount, bool clockwise) {
  const float side = clockwise ? 1.0f : -1.0f;
  const float sweep = 360.0f * amount;
  std::vector<Vec2> fan{Vec2(0.5f), edgePoint(0.0f, side)};
  // Adds the corners the sweep has passed. Half a turn sweeps 180 degrees: centre, top, corners at
  // 45 and 135, then the end point. The strict comparison avoids a doubled point when the sweep
  // ends on a corner.
  for (float corner = 45.0f; corner < sweep; corner += 90.0f)
    fan.push_back(edgePoint(corner, side));
  fan.push_back(edgePoint(sweep, side));
  return fan;
}

}  // namespace

// Points are fractions of the image's area, 0..1 on both axes; an empty result means nothing is
// filled.
std::vector<Vec2> Image::fillPolygon() const {
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0.0f) return {};
  switch (fillMethod) {
    case FillMethod::Horizontal:
      return {{0, 0}, {f, 0}, {f, 1}, {0, 1}};
    case FillMethod::Vertical:
      return {{0, 0}, {1, 0}, {1, f}, {0, f}};
    case FillMethod::Radial360:
      return radialFan(f, fillClockwise);
  }
  return {};
}

// ---- Text ------------------------------------------------------------------

const Font* Text::font() const {
  const Canvas* c = Canvas::of(gameObject());
  if (!c) return nullptr;
  return display && c->displayFont ? c->displayFont : c->font;
}

std::vector<TextRun> Text::runs() const {
  if (richText) return parseRichText(text, colour);
  if (text.empty()) return {};
  return {{text, colour}};
}

TextLayout Text::layoutIn(const Rect& rect, bool wrapLines) const {
  const Font* f = font();
  if (!f) return {};
  return layoutText(runs(), *f, {fontSize, alignment, wrapLines}, rect);
}

const TextLayout& Text::layout() const {
  const RectTransform* rt = rectTransform();
  // Holds all that layoutIn reads, so changed fields are noticed by comparison, without setters.
  // `display` takes effect through font(). A new layout input must be added here, or stale layouts
  // would be returned.
  Key key{text, fontSize, alignment, wrap, richText, colour, rt ? rt->rect() : Rect{}, font()};
  if (key_ != key) {
    // Must come before the move below, which gives key away.
    layout_ = layoutIn(key.rect, wrap);
    key_ = std::move(key);
  }
  return layout_;
}

float Text::preferredHeight(float width) const {
  return layoutIn({{0.0f, 0.0f}, {width, 0.0f}}, wrap).height();
}

float Text::preferredWidth() const { return layoutIn({}, false).width(); }

}  // namespace engine::ui
