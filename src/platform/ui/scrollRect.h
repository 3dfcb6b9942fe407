#pragma once
// A viewport that moves its content with a finger or mouse drag, the mouse wheel and momentum,
// within the content's ends: it never shows past an end it was inside of, and stops there.
// A press on a control inside that moves past a threshold becomes a drag of the nearest
// ScrollRect above it (the event system hands it over), so a drag never also taps that control.
#include <string>

#include "platform/maths.h"
#include "platform/ui/controls.h"

namespace engine::ui {

class ScrollRect : public Behaviour<ScrollRect, Selectable> {
 public:
  std::string contentPath;  // the moved rect, relative to this object (the viewport)
  bool horizontal = true, vertical = false;
  float wheelStep = 120.0f;         // canvas units per wheel notch
  float decelerationRate = 0.135f;  // share of the momentum left after a second

  Vec2 velocity() const { return velocity_; }  // canvas units per second
  // Moves the content by up to `units`, kept within its ends; returns the move made.
  Vec2 scrollBy(Vec2 units);
  // Notches as the wheel reports them, positive away from the user: back towards the start.
  void wheel(float notches);

  bool usesDrag() const override { return true; }
  void pointerDown(const PointerEvent&) override;
  void drag(const PointerEvent& e) override;
  void pointerUp(const PointerEvent&) override;
  void update() override;
  void onDisable() override;

 private:
  RectTransform* content() const;
  Vec2 axes() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }
  Vec2 velocity_{0.0f};
  Vec2 draggedThisFrame_{0.0f};
  bool dragging_ = false;
};

}  // namespace engine::ui
