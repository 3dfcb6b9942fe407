/*
 * Runs the UI root's frame: update() lays out the groups and then lets the event system process
 * the input. It also converts between pixels and canvas units and lists the graphics to draw. The
 * free functions reach the canvas or an element through the scene by name or path, and give an
 * empty answer when it isn't there.
 */
#include "platform/ui/canvas.h"

#include "platform/scene.h"
#include "platform/ui/graphics.h"
#include "platform/ui/layout.h"

namespace engine::ui {

namespace {

void collectGraphics(const GameObject& object, std::vector<Graphic*>& out) {
  if (!object.activeSelf()) return;
  for (auto& c : object.components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back(g);
  for (const GameObject* child : object.children()) collectGraphics(*child, out);
}

}  // namespace

// The copy gets an event system bound to itself. groups_ and groupsVersion_ keep their defaults,
// as the other canvas's pointers lead to its own elements.
Canvas::Canvas(const Canvas& other)
    : Behaviour(other),
      referenceSize(other.referenceSize),
      font(other.font),
      displayFont(other.displayFont),
      events_(*this) {}

Canvas* Canvas::of(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

void Canvas::update() {
  // Layout goes first so that the pointer is tested against this frame's positions.
  rebuildLayouts();
  events_.process(scene().input());
}

Vec2 Canvas::screenSize() const { return scene().app().screenSize(); }

float Canvas::scaleFactor() const {
  const float h = screenSize().y;
  // A screen 960 pixels high over a reference of 480 gives 2. The fallback of 1 keeps size() from
  // dividing by zero while either height is zero.
  return h > 0.0f && referenceSize.y > 0.0f ? h / referenceSize.y : 1.0f;
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

std::vector<Graphic*> Canvas::graphics() const {
  std::vector<Graphic*> out;
  // collectGraphics() looks at each object's own flag only, so the canvas's ancestors are checked
  // here.
  if (gameObject().activeInHierarchy()) collectGraphics(gameObject(), out);
  return out;
}

namespace {

// Outer groups first: they set the widths inner groups wrap their text to. Heights need no
// order, as a group's preferred height looks down through its children itself. Hidden panels
// are not walked: most of the Canvas is hidden at any time.
void collectShownLayouts(const GameObject& element, std::vector<VerticalLayoutGroup*>& out) {
  if (auto* group = element.getComponent<VerticalLayoutGroup>(); group && group->enabled())
    out.push_back(group);
  for (const GameObject* child : element.children())
    if (child->activeSelf()) collectShownLayouts(*child, out);
}

}  // namespace

void Canvas::rebuildLayouts() {
  // Active and enabled flags are read only while collecting, so the cached list follows them only
  // when structureVersion() moves.
  if (groupsVersion_ != scene().structureVersion()) {
    groups_.clear();
    collectShownLayouts(gameObject(), groups_);
    groupsVersion_ = scene().structureVersion();
  }
  for (VerticalLayoutGroup* group : groups_) group->rebuild();
}

Canvas* findCanvas(const Scene& scene) {
  const GameObject* object = scene.find(Canvas::kObjectName);
  return object ? object->getComponent<Canvas>() : nullptr;
}

bool pointerOverUi(const Scene& scene) {
  const Canvas* canvas = findCanvas(scene);
  return canvas && canvas->events().pointerOverUi();
}

std::optional<Vec2> screenCentreOf(const Scene& scene, std::string_view path) {
  const GameObject* object = scene.find(path);
  const RectTransform* rt = object ? RectTransform::of(*object) : nullptr;
  if (!rt) return std::nullopt;
  return rt->localToScreenPoint(rt->rect().centre());
}

}  // namespace engine::ui
