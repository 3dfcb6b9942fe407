#pragma once
// Vertical stacking of elements by preferred height (lists such as the rules text).
#include "platform/component.h"

namespace engine::ui {

// Overrides the height a layout group gives this element.
class LayoutElement : public Behaviour<LayoutElement> {
 public:
  float preferredHeight = -1.0f;  // negative: not set
};

struct Padding {
  float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Stacks the active children from the top down, each stretched to the inner width and given
// its preferred height. The Canvas rebuilds every group each frame before pointer events.
class VerticalLayoutGroup : public Behaviour<VerticalLayoutGroup> {
 public:
  Padding padding;
  float spacing = 0.0f;
  bool fitHeight = false;  // also resize this element to its content (a scroll list's content)

  void rebuild();
  // Padding, children and spacing for a given width of this element.
  float preferredHeight(float width) const;
};

// An element's height in a layout group: its LayoutElement's, else its Text's or nested group's
// preferred height at that width, else its current height.
float preferredHeightOf(const GameObject& element, float width);

}  // namespace engine::ui
