#pragma once
// Placement of a UI element inside its parent's rect, Unity style. Anchors are fractions of the
// parent rect; the pivot is a fraction of the element's own rect and the point that
// anchoredPosition places, and the one the object's Transform scale (x, y) and z rotation act
// about. The Transform's position is not used by UI elements.
#include <array>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class Canvas;

// 2D affine map in homogeneous coordinates (column-major, like all glm matrices).
using Affine2 = glm::mat3;

class RectTransform : public Behaviour<RectTransform> {
 public:
  // Unity's defaults: a 100 x 100 box at the middle of the parent.
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 pivot{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};

  static RectTransform* of(const GameObject& object);
  Canvas* canvas() const;  // the nearest Canvas up the tree

  // Fills the parent: anchors 0..1, no offsets.
  void stretch();
  // Sets sizeDelta so the element gets this size with its current anchors and parent.
  void setSize(const Vec2& size);
  void setHeight(float height);

  // The parent's rect in the parent's own space; the canvas rect at the top.
  Rect parentRect() const;
  // Own space: the pivot at the origin, before scale and rotation.
  Rect rect() const;
  Affine2 localToCanvas() const;
  Affine2 localToScreen() const;
  // Corners in Unity's order: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec2, 4> canvasCorners() const;
  std::array<Vec2, 4> screenCorners() const;
  // Axis-aligned bounds of the corners; the rect itself unless something above is rotated.
  Rect canvasRect() const;
  Rect screenRect() const;

  Vec2 localToScreenPoint(const Vec2& local) const;
  // Nothing when the element is squashed to zero width or height and has no inside.
  std::optional<Vec2> screenToLocalPoint(const Vec2& pixel) const;
  bool containsScreenPoint(const Vec2& pixel) const;

 private:
  struct Space {
    Affine2 toCanvas{1.0f};
    Rect rect;
  };
  Space parentSpace() const;
  Space resolve() const;

  // What resolve() looks up the tree for, found again only after the scene's tree changed.
  struct Links {
    unsigned version = 0;         // of the scene's structure; 0: never looked up (copies start so)
    const Canvas* own = nullptr;  // a Canvas on this object
    const Canvas* parentCanvas = nullptr;   // the nearest Canvas above, if nearer than...
    const RectTransform* parent = nullptr;  // ...the nearest RectTransform above
    Links() = default;
    Links(const Links&) {}
  };
  const Links& links() const;
  mutable Links links_;
};

// A new object under `parent` with a RectTransform: the usual way to add a UI element.
GameObject& createElement(GameObject& parent, std::string name);

}  // namespace engine::ui
