/*
 * Turns anchors, pivots and offsets into rects and matrices by resolving each element against the
 * space of its nearest canvas or element above. The public rect, corner and hit queries build on
 * that recursion and store no result, so a changed anchor or Transform shows at the next call.
 * Only the tree lookups are kept, until the scene's structure version changes. Screen values are
 * canvas values times the canvas's scale factor.
 */
#include "platform/ui/rectTransform.h"

#include <cmath>

#include "platform/gameObject.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"

namespace engine::ui {

namespace {

Vec2 apply(const Affine2& m, const Vec2& p) { return Vec2(m * Vec3(p, 1.0f)); }

// Translation, then z rotation, then scale: how a pivot carries its element.
Affine2 pivotMatrix(const Vec2& at, float degrees, const Vec2& scale) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  // The columns are the scaled and turned x axis, the y axis and the translation. At 90 degrees
  // with scale (2, 1), the point (1, 0) lands at `at` + (0, 2).
  return Affine2(Vec3(c * scale.x, s * scale.x, 0.0f), Vec3(-s * scale.y, c * scale.y, 0.0f),
                 Vec3(at, 1.0f));
}

// Rotation can make any corner the outermost one, so all four are compared.
Rect bounds(const std::array<Vec2, 4>& corners) {
  Vec2 lo = corners[0], hi = corners[0];
  for (const Vec2& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo, hi - lo};
}

std::array<Vec2, 4> cornersOf(const Rect& r, const Affine2& m) {
  const Vec2 lo = r.min, hi = r.max();
  return {apply(m, lo), apply(m, {lo.x, hi.y}), apply(m, hi), apply(m, {hi.x, lo.y})};
}

Affine2 uniformScale(float factor) {
  return Affine2(Vec3(factor, 0, 0), Vec3(0, factor, 0), Vec3(0, 0, 1));
}

}  // namespace

RectTransform* RectTransform::of(const GameObject& object) {
  return object.getComponent<RectTransform>();
}

Canvas* RectTransform::canvas() const { return Canvas::of(gameObject()); }

void RectTransform::stretch() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  anchoredPosition = Vec2(0.0f);
  sizeDelta = Vec2(0.0f);
}

void RectTransform::setSize(const Vec2& size) {
  // Inverts the size formula in resolve(): with anchors 0..1 in a parent 300 wide, a size of 200
  // needs a sizeDelta of -100.
  sizeDelta = size - (anchorMax - anchorMin) * parentRect().size;
}

// The width and the parent's width are left as they are; the parent is resolved only when the
// anchors stretch the height with it.
void RectTransform::setHeight(float height) {
  const float stretched = anchorMax.y - anchorMin.y;
  sizeDelta.y = height - (stretched != 0.0f ? stretched * parentRect().size.y : 0.0f);
}

const RectTransform::Links& RectTransform::links() const {
  const unsigned version = scene().structureVersion();
  // The pointers hold only for the tree they were found in; after a structure change they are
  // looked up again before use.
  if (links_.version == version) return links_;
  links_.own = gameObject().getComponent<Canvas>();
  links_.parentCanvas = nullptr;
  links_.parent = nullptr;
  for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
    // The Canvas is tested first, so an ancestor with both components counts as the canvas. The
    // walk stops at the first hit, which leaves at most one of the two pointers set, and ancestors
    // with neither are passed over.
    if ((links_.parentCanvas = p->getComponent<Canvas>())) break;
    if ((links_.parent = of(*p))) break;
  }
  links_.version = version;
  return links_;
}

RectTransform::Space RectTransform::parentSpace() const {
  const Links& l = links();
  if (l.parentCanvas) return {Affine2(1.0f), l.parentCanvas->rect()};
  if (l.parent) return l.parent->resolve();
  // With nothing above, the parent is an empty rect at the origin: anchors then have no effect and
  // the size is sizeDelta alone.
  return {};
}

RectTransform::Space RectTransform::resolve() const {
  // On the Canvas object itself the rect is the canvas.
  if (const Canvas* c = links().own) return {Affine2(1.0f), c->rect()};
  const Space parent = parentSpace();
  const Vec2 parentSize = parent.rect.size;
  const Vec2 size = (anchorMax - anchorMin) * parentSize + sizeDelta;
  // The pivot picks its point between the anchors. In a parent 400 wide, anchors 0.25..0.75 with
  // pivot 0.5 give 200 from the left edge, and a sizeDelta of -20 makes the width 180.
  const Vec2 at =
      parent.rect.min + glm::mix(anchorMin, anchorMax, pivot) * parentSize + anchoredPosition;
  const Transform& t = transform();
  const Affine2 local = pivotMatrix(at, t.localEulerAngles().z, Vec2(t.localScale()));
  // The parent's matrix stands on the left, so a point is first scaled and turned about its own
  // pivot and then carried by the parent. Starting the rect at -pivot * size is what puts the
  // pivot at the origin.
  return {parent.toCanvas * local, {-pivot * size, size}};
}

Rect RectTransform::parentRect() const { return parentSpace().rect; }

Rect RectTransform::rect() const { return resolve().rect; }

Affine2 RectTransform::localToCanvas() const { return resolve().toCanvas; }

Affine2 RectTransform::localToScreen() const {
  const Canvas* c = canvas();
  // Without a canvas, one unit counts as one pixel.
  return uniformScale(c ? c->scaleFactor() : 1.0f) * localToCanvas();
}

std::array<Vec2, 4> RectTransform::canvasCorners() const {
  const Space s = resolve();
  return cornersOf(s.rect, s.toCanvas);
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
  return cornersOf(rect(), localToScreen());
}

Rect RectTransform::canvasRect() const { return bounds(canvasCorners()); }

Rect RectTransform::screenRect() const { return bounds(screenCorners()); }

Vec2 RectTransform::localToScreenPoint(const Vec2& local) const {
  return apply(localToScreen(), local);
}

std::optional<Vec2> RectTransform::screenToLocalPoint(const Vec2& pixel) const {
  const Affine2 m = localToScreen();
  // A zero scale on the element or above it makes the determinant 0, and the matrix then has no
  // inverse.
  if (std::abs(glm::determinant(m)) < 1e-12f) return std::nullopt;
  return apply(glm::inverse(m), pixel);
}

bool RectTransform::containsScreenPoint(const Vec2& pixel) const {
  const auto local = screenToLocalPoint(pixel);
  // Testing in own space stays exact for a rotated element, where screenRect() would also take in
  // the empty corners of its bounding box.
  return local && rect().contains(*local);
}

GameObject& createElement(GameObject& parent, std::string name) {
  GameObject& object = parent.scene().createObject(std::move(name), &parent);
  object.addComponent<RectTransform>();
  return object;
}

}  // namespace engine::ui
