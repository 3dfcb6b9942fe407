#pragma once
// Visible UI elements. Nothing here draws: each element keeps what the renderer needs (rect,
// colour, sprite, fill, text runs) and the Canvas lists them in draw order.
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/ui/rectTransform.h"
#include "platform/ui/richText.h"
#include "platform/ui/textLayout.h"

namespace engine::ui {

class Font;

// Unity's CanvasGroup: settings that apply to an object and everything below it.
class FadeGroup : public Behaviour<FadeGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// The combined effect of every enabled FadeGroup from an object up to its canvas.
struct GroupState {
  float alpha = 1.0f;  // product
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState groupStateOf(const GameObject& object);

// Something the canvas draws and the pointer can hit.
class Graphic : public Component {
 public:
  Colour colour{1.0f};
  bool raycastTarget = true;

  RectTransform* rectTransform() const { return RectTransform::of(gameObject()); }
  float groupAlpha() const { return groupStateOf(gameObject()).alpha; }
  // The colour's alpha times the fade groups above; the renderer multiplies every colour's alpha by
  // groupAlpha() and skips a graphic whose effective alpha is 0.
  float effectiveAlpha() const { return colour.w * groupAlpha(); }
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Behaviour<Image, Graphic> {
 public:
  std::string sprite;  // sprite name; empty draws the colour alone
  // Horizontal fills from the left, Vertical from the bottom, Radial360 from the top
  // (clockwise unless fillClockwise is false).
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  bool preserveAspect = false;
  Vec2 spriteSize{0.0f};  // pixels of the sprite, for preserveAspect; 0 when unknown
  // Nine-slicing: texels of the sprite's left, bottom, right and top edges that keep their
  // size when the element stretches (corners keep their shape, edges stretch along one axis).
  // All zero stretches the whole sprite. A full fill only.
  Vec4 sliceBorder{0.0f};
  // Canvas units per border texel; 0 scales the borders with the element's height.
  float sliceUnitsPerTexel = 0.0f;

  // The rect to draw in own space: the element's rect, shrunk about the pivot to the sprite's
  // aspect when preserveAspect is on.
  Rect drawRect() const;
  // The filled part as a triangle fan around its first point, in 0..1 of drawRect() (which
  // double as sprite UVs). Empty when nothing is filled.
  std::vector<Vec2> fillPolygon() const;
};

// A plain rectangle of colour (an Image without sprite), Unity's translucent white by default.
class Panel : public Behaviour<Panel, Image> {
 public:
  Panel() { colour = Colour(1.0f, 1.0f, 1.0f, 100.0f / 255.0f); }
};

class Text : public Behaviour<Text, Graphic> {
 public:
  std::string text;
  float fontSize = 14.0f;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;  // parse colour mark-up; off shows the text as written
  bool display = false;  // set in the canvas's display face (titles, captions)

  // The canvas's font (its display font when `display`); null leaves the text empty.
  const Font* font() const;
  std::vector<TextRun> runs() const;  // base colour: `colour`
  // Lines and coloured runs placed in the element's own rect; cached until something changes.
  const TextLayout& layout() const;
  float preferredHeight(float width) const;
  float preferredWidth() const;  // of the widest line without wrapping

 private:
  TextLayout layoutIn(const Rect& rect, bool wrapLines) const;
  struct Key {
    std::string text;
    float fontSize;
    TextAnchor alignment;
    bool wrap, richText;
    Colour colour;
    Rect rect;
    const Font* font;
    bool operator==(const Key&) const = default;
  };
  mutable std::optional<Key> key_;
  mutable TextLayout layout_;
};

}  // namespace engine::ui
