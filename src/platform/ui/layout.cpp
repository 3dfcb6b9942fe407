/*
 * Works out how tall elements want to be and stacks a group's active children downwards from its
 * top edge. Measuring and placing use the same rule, preferredHeightOf, which recurses into nested
 * groups, so the height a group reports matches the space its children take. A rebuild writes the
 * children's anchors, size and offset only; a nested group places its own children in its own
 * rebuild.
 */
#include "platform/ui/layout.h"

#include "platform/gameObject.h"
#include "platform/ui/graphics.h"
#include "platform/ui/rectTransform.h"

namespace engine::ui {

namespace {

template <class F>
void forEachLaidOutChild(const GameObject& parent, F&& f) {
  for (GameObject* child : parent.children())
    if (child->activeSelf() && RectTransform::of(*child)) f(*child);
}

}  // namespace

float preferredHeightOf(const GameObject& element, float width) {
  if (auto* le = element.getComponent<LayoutElement>();
      le && le->enabled() && le->preferredHeight >= 0.0f)
    return le->preferredHeight;
  if (auto* text = element.getComponent<Text>()) return text->preferredHeight(width);
  if (auto* group = element.getComponent<VerticalLayoutGroup>())
    return group->preferredHeight(width);
  // After a rebuild the child's anchors have no vertical span, so this reads back the height
  // written last time.
  const RectTransform* rt = RectTransform::of(element);
  return rt ? rt->rect().height() : 0.0f;
}

float VerticalLayoutGroup::preferredHeight(float width) const {
  const float inner = width - padding.left - padding.right;
  float height = padding.top + padding.bottom;
  int count = 0;
  forEachLaidOutChild(gameObject(), [&](const GameObject& child) {
    height += preferredHeightOf(child, inner);
    ++count;
  });
  // Spacing goes between children only: three children at spacing 10 add 20, one or none adds 0.
  return height + spacing * float(count > 0 ? count - 1 : 0);
}

void VerticalLayoutGroup::rebuild() {
  RectTransform* self = RectTransform::of(gameObject());
  if (!self) return;
  const float width = self->rect().width();
  if (fitHeight) self->setHeight(preferredHeight(width));
  const float inner = width - padding.left - padding.right;
  float y = padding.top;
  forEachLaidOutChild(gameObject(), [&](GameObject& child) {
    RectTransform& rt = *RectTransform::of(child);
    const float h = preferredHeightOf(child, inner);
    // With padding left 10 and right 30, pivot x 0.5 and a parent 200 wide, the child is 160 wide,
    // its pivot sits at 100 - 10 = 90 and its left edge at 10.
    rt.anchorMin = Vec2(0.0f, 1.0f);
    rt.anchorMax = Vec2(1.0f, 1.0f);
    rt.sizeDelta = Vec2(-(padding.left + padding.right), h);
    // Offsets from the parent's top-left that put the child's rect there, whatever its pivot.
    rt.anchoredPosition = Vec2(padding.left - rt.pivot.x * (padding.left + padding.right),
                               -y - (1.0f - rt.pivot.y) * h);
    y += h + spacing;
  });
}

}  // namespace engine::ui
