#pragma once
// The root of the UI: an object named "Canvas" whose descendants are the elements. Its units
// are a reference screen of 854 x 480 scaled with the screen height, origin bottom-left.
#include <optional>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/ui/eventSystem.h"
#include "platform/ui/rect.h"

namespace engine::ui {

class Font;
class Graphic;
class VerticalLayoutGroup;

class Canvas : public Behaviour<Canvas> {
 public:
  static constexpr const char* kObjectName = "Canvas";

  Vec2 referenceSize{854.0f, 480.0f};
  const Font* font = nullptr;         // for measuring text; set by whoever loaded it
  const Font* displayFont = nullptr;  // of titles and captions; `font` stands in when null

  Canvas() : events_(*this) {}
  Canvas(const Canvas& other);

  // The nearest canvas at or above an object.
  static Canvas* of(const GameObject& object);

  // Before every other component, so game code sees this frame's pointer state.
  int executionOrder() const override { return -1000; }
  void update() override;

  Vec2 screenSize() const;    // pixels, read from the app each time (resizes apply at once)
  float scaleFactor() const;  // pixels per canvas unit: screen height / reference height
  Vec2 size() const;          // canvas units
  Rect rect() const { return {Vec2(0.0f), size()}; }

  // Every enabled graphic under active objects, in draw order: parents before children,
  // earlier siblings before later ones, so the last one is on top.
  std::vector<Graphic*> graphics() const;
  // Lays out every active VerticalLayoutGroup, outer groups first.
  void rebuildLayouts();
  EventSystem& events() { return events_; }
  const EventSystem& events() const { return events_; }

 private:
  EventSystem events_;
  // The groups rebuildLayouts() lays out, found again only after the tree changed.
  std::vector<VerticalLayoutGroup*> groups_;
  unsigned groupsVersion_ = 0;
};

// The Canvas component on the scene's "Canvas" object, if there is one.
Canvas* findCanvas(const Scene& scene);
// The pointer is over a raycast target of the scene's canvas this frame.
bool pointerOverUi(const Scene& scene);
// Pixel centre of the element at a path such as "Canvas/MainMenu/PlayBtn".
std::optional<Vec2> screenCentreOf(const Scene& scene, std::string_view path);

}  // namespace engine::ui
