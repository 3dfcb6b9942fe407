#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/ui/utf8.h"
#include "support/headlessWorld.h"

using namespace engine;
using namespace engine::ui;
using testing_support::HeadlessWorld;
using T = InputEvent::Type;

namespace {

FontLibrary& fontLibrary() {
  static FontLibrary library;
  return library;
}

const Font* defaultFont() {
  const FontResult result = fontLibrary().open();
  EXPECT_TRUE(result) << result.error;
  return result.font;
}

InputEvent pointer(T type, Vec2 at, int finger = 0) {
  return InputEvent::pointer(type, finger, at);
}

InputEvent typed(std::string text) {
  InputEvent e;
  e.type = T::Text;
  e.text = std::move(text);
  return e;
}

void expectRect(const Rect& actual, const Rect& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.min.x, expected.min.x, tol);
  EXPECT_NEAR(actual.min.y, expected.min.y, tol);
  EXPECT_NEAR(actual.size.x, expected.size.x, tol);
  EXPECT_NEAR(actual.size.y, expected.size.y, tol);
}

void expectVec(const Vec2& actual, const Vec2& expected, float tol = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
}

// A headless scene with a "Canvas" on a 1280 x 720 screen and the real default font.
struct UiWorld : HeadlessWorld {
  GameObject& canvasObject;
  Canvas& canvas;

  explicit UiWorld(Vec2 screen = {1280, 720})
      : canvasObject(scene.createObject("Canvas")), canvas(canvasObject.addComponent<Canvas>()) {
    app.setScreenSize(screen);
    canvas.font = defaultFont();
  }

  // An element placed by its bottom-left corner in canvas units.
  GameObject& box(GameObject& parent, std::string name, Vec2 min, Vec2 size) {
    GameObject& o = createElement(parent, std::move(name));
    RectTransform& rt = *RectTransform::of(o);
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f);
    rt.anchoredPosition = min;
    rt.sizeDelta = size;
    return o;
  }
  Button& button(GameObject& parent, std::string name, Vec2 min, Vec2 size, int& clicks) {
    GameObject& o = box(parent, std::move(name), min, size);
    o.addComponent<Image>();
    Button& b = o.addComponent<Button>();
    b.onClick.add([&clicks] { ++clicks; });
    return b;
  }
  Vec2 centreOf(const GameObject& o) const {
    const RectTransform& rt = *RectTransform::of(o);
    return rt.localToScreenPoint(rt.rect().centre());
  }

  void press(Vec2 at) { frame(1.0 / 60.0, {pointer(T::PointerDown, at)}); }
  void move(Vec2 at) { frame(1.0 / 60.0, {pointer(T::PointerMove, at)}); }
  void release(Vec2 at) { frame(1.0 / 60.0, {pointer(T::PointerUp, at)}); }
  // Down and up in one frame: Input holds the lift to the next frame.
  void tap(Vec2 at) {
    frame(1.0 / 60.0, {pointer(T::PointerDown, at), pointer(T::PointerUp, at)});
    frame();
  }
  void type(std::string text) { frame(1.0 / 60.0, {typed(std::move(text))}); }
};

}  // namespace

// ---- Rects -----------------------------------------------------------------

TEST(UiRect, CanvasScalesWithScreenHeightAndFollowsResizes) {
  UiWorld w;
  EXPECT_FLOAT_EQ(w.canvas.scaleFactor(), 1.5f);
  expectVec(w.canvas.size(), {1280.0f / 1.5f, 480.0f});
  w.app.setScreenSize({1024, 768});
  EXPECT_FLOAT_EQ(w.canvas.scaleFactor(), 1.6f);
  expectVec(w.canvas.size(), {640.0f, 480.0f});
}

TEST(UiRect, AnchorsPivotPositionAndSizeResolveToPixels) {
  // anchors: min x, min y, max x, max y. Pixel rects: x, y, width, height, at scale 1.5 (a
  // canvas 853.33 units wide) and at scale 1.6 (640 wide).
  struct Case {
    Vec4 anchors;
    Vec2 pivot, position, sizeDelta;
    Vec4 at1280x720, at1024x768;
  } cases[] = {
      // centred default
      {{.5, .5, .5, .5}, {.5, .5}, {0, 0}, {100, 100}, {565, 285, 150, 150}, {432, 304, 160, 160}},
      // bottom-left corner
      {{0, 0, 0, 0}, {0, 0}, {10, 20}, {200, 50}, {15, 30, 300, 75}, {16, 32, 320, 80}},
      // top-right corner, pivot top-right
      {{1, 1, 1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1115, 645, 150, 60}, {848, 688, 160, 64}},
      // stretched with margins
      {{0, 0, 1, 1}, {.5, .5}, {0, 0}, {-40, -20}, {30, 15, 1220, 690}, {32, 16, 960, 736}},
      // top bar
      {{0, 1, 1, 1}, {.5, 1}, {0, -5}, {0, 60}, {0, 622.5, 1280, 90}, {0, 664, 1024, 96}},
      // anchor box, no size delta
      {{.25, .25, .75, .5}, {0, 0}, {0, 0}, {0, 0}, {320, 180, 640, 180}, {256, 192, 512, 192}},
  };
  auto pixels = [](Vec4 r) { return Rect{{r.x, r.y}, {r.z, r.w}}; };
  UiWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << &c - cases);
    RectTransform& rt = *RectTransform::of(createElement(w.canvasObject, "element"));
    rt.anchorMin = {c.anchors.x, c.anchors.y};
    rt.anchorMax = {c.anchors.z, c.anchors.w};
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.position;
    rt.sizeDelta = c.sizeDelta;
    w.app.setScreenSize({1280, 720});
    const Rect expected = pixels(c.at1280x720);
    expectRect(rt.screenRect(), expected);
    expectRect(rt.canvasRect(), {expected.min / 1.5f, expected.size / 1.5f});
    w.app.setScreenSize({1024, 768});
    expectRect(rt.screenRect(), pixels(c.at1024x768));
  }
}

TEST(UiRect, ChildrenResolveInsideTheirParentWithScaleAndRotationAboutThePivot) {
  UiWorld w({1024, 768});  // 1.6 pixels per unit
  GameObject& parent = w.box(w.canvasObject, "parent", {100, 100}, {200, 100});
  GameObject& child = createElement(parent, "child");
  RectTransform& rt = *RectTransform::of(child);
  rt.anchorMin = {0, 1};  // top-left of the parent
  rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.anchoredPosition = {10, -10};
  rt.sizeDelta = {50, 20};
  expectRect(rt.canvasRect(), {{110, 170}, {50, 20}});
  expectRect(rt.parentRect(), {{0, 0}, {200, 100}});

  parent.transform().setLocalScale({2, 1, 1});  // about the parent's bottom-left pivot
  expectRect(rt.canvasRect(), {{120, 170}, {100, 20}});
  expectRect(rt.rect(), {{0, -20}, {50, 20}});  // own space is not scaled

  parent.transform().setLocalScale({1, 1, 1});
  child.transform().setLocalEulerAngles({0, 0, 90});  // counter-clockwise about its pivot
  const auto corners = rt.canvasCorners();  // the pivot is the top-left corner, (110, 190)
  expectVec(corners[0], {130, 190});        // bottom-left (0, -20) turns to (+20, 0)
  expectVec(corners[2], {110, 240});        // top-right (50, 0) turns to (0, +50)
  expectRect(rt.canvasRect(), {{110, 190}, {20, 50}});

  const Vec2 pivotPixel = Vec2(110, 190) * 1.6f;
  expectVec(rt.localToScreenPoint({30, 0}), pivotPixel + Vec2(0, 48));
  const auto back = rt.screenToLocalPoint(pivotPixel + Vec2(0, 48));
  ASSERT_TRUE(back);
  expectVec(*back, {30, 0});
  EXPECT_TRUE(rt.containsScreenPoint(pivotPixel + Vec2(16, 40)));
  EXPECT_FALSE(rt.containsScreenPoint(pivotPixel + Vec2(40, 16))) << "outside once turned";

  child.transform().setLocalScale({0, 1, 1});
  EXPECT_FALSE(rt.screenToLocalPoint(pivotPixel)) << "a squashed element has no inside";
  EXPECT_FALSE(rt.containsScreenPoint(pivotPixel));
}

TEST(UiRect, SetSizeAndHeightKeepAnchorsAndScreenCentreFindsElementsByPath) {
  UiWorld w;
  GameObject& menu = createElement(w.canvasObject, "MainMenu");
  RectTransform::of(menu)->stretch();
  GameObject& play = createElement(menu, "PlayBtn");
  RectTransform& rt = *RectTransform::of(play);
  rt.anchorMin = {0.25f, 0.5f};
  rt.anchorMax = {0.75f, 0.5f};
  rt.setSize({300, 40});
  EXPECT_NEAR(rt.rect().width(), 300, 1e-3f);
  EXPECT_NEAR(rt.sizeDelta.x, 300 - w.canvas.size().x / 2, 1e-3f);
  // A new height leaves the width exactly as it was and counts the parent's height only where
  // the anchors stretch with it.
  const float widthDelta = rt.sizeDelta.x;
  for (float stretch : {0.0f, 0.5f}) {
    SCOPED_TRACE(stretch);
    rt.anchorMin.y = 0.5f - stretch / 2;
    rt.anchorMax.y = 0.5f + stretch / 2;
    rt.setHeight(60);
    EXPECT_NEAR(rt.rect().height(), 60, 1e-3f);
    EXPECT_NEAR(rt.sizeDelta.y, 60 - stretch * w.canvas.size().y, 1e-3f);
    EXPECT_EQ(rt.sizeDelta.x, widthDelta);
  }
  rt.anchorMin.y = rt.anchorMax.y = 0.5f;
  rt.setHeight(40);
  rt.anchoredPosition = {0, -100};

  const auto centre = screenCentreOf(w.scene, "Canvas/MainMenu/PlayBtn");
  ASSERT_TRUE(centre);
  expectVec(*centre, {640, 360 - 150});
  EXPECT_FALSE(screenCentreOf(w.scene, "Canvas/MainMenu/Missing"));
  w.scene.createObject("plain", &menu);
  EXPECT_FALSE(screenCentreOf(w.scene, "Canvas/MainMenu/plain")) << "no RectTransform";
}

// ---- Pointer events ----------------------------------------------------------

TEST(UiEvents, TapByPathReachesTheButtonThroughItsLabelOnce) {
  UiWorld w;
  GameObject& menu = createElement(w.canvasObject, "MainMenu");
  RectTransform::of(menu)->stretch();
  int clicks = 0;
  Button& play = w.button(menu, "PlayBtn", {300, 200}, {200, 60}, clicks);
  GameObject& label = createElement(play.gameObject(), "Label");
  RectTransform::of(label)->stretch();
  label.addComponent<Text>().text = "Play";

  const Vec2 at = *screenCentreOf(w.scene, "Canvas/MainMenu/PlayBtn");
  EXPECT_EQ(&w.canvas.events().raycast(at)->gameObject(), &label) << "the label is on top";
  EXPECT_EQ(w.canvas.events().handlerAt(at), &play);

  w.frame(1.0 / 60.0, {pointer(T::PointerDown, at), pointer(T::PointerUp, at)});
  EXPECT_EQ(clicks, 0) << "a click needs the release";
  EXPECT_TRUE(play.isPressed());
  w.frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(play.isPressed());
  w.frames(3);
  EXPECT_EQ(clicks, 1);
}

TEST(UiEvents, AControlsFaceAndCaptionShowItHeldDownOrSwitchedOff) {
  UiWorld w;
  int clicks = 0;
  Button& play = w.button(w.canvasObject, "PlayBtn", {300, 200}, {200, 60}, clicks);
  const Image& face = *play.gameObject().getComponent<Image>();
  GameObject& caption = createElement(play.gameObject(), "Text");
  RectTransform::of(caption)->stretch();
  const Text& text = caption.addComponent<Text>();
  GameObject& icon = createElement(caption, "Icon");
  const Image& deeper = icon.addComponent<Image>();
  const Image& apart = w.box(w.canvasObject, "Apart", {0, 0}, {50, 50}).addComponent<Image>();
  const auto darker = [](const Vec4& t) { return t.x < 0.9f && t.w == 1.0f; };
  const auto faded = [](const Vec4& t) { return t.x < 0.9f && t.w < 0.9f; };

  w.frame();
  EXPECT_EQ(stateTint(face), Vec4(1.0f));
  w.press(w.centreOf(play.gameObject()));
  EXPECT_TRUE(darker(stateTint(face)));
  EXPECT_EQ(stateTint(text), stateTint(face)) << "the caption follows its button";
  EXPECT_EQ(stateTint(deeper), Vec4(1.0f)) << "only the control and the layer just below it";
  EXPECT_EQ(stateTint(apart), Vec4(1.0f));
  w.release(w.centreOf(play.gameObject()));
  EXPECT_EQ(stateTint(face), Vec4(1.0f));
  EXPECT_EQ(clicks, 1);

  play.interactable = false;
  EXPECT_TRUE(faded(stateTint(face)));
  EXPECT_TRUE(faded(stateTint(text)));
  w.tap(w.centreOf(play.gameObject()));
  EXPECT_EQ(clicks, 1);
}

TEST(UiEvents, AClickNeedsPressAndReleaseOnTheSameButton) {
  const Vec2 on{600, 330}, off{100, 100};
  struct Case {
    const char* what;
    std::vector<std::vector<InputEvent>> frames;
    int clicks;
  } cases[] = {
      {"press and release on it", {{pointer(T::PointerDown, on)}, {pointer(T::PointerUp, on)}}, 1},
      {"release elsewhere",
       {{pointer(T::PointerDown, on)},
        {pointer(T::PointerMove, off)},
        {pointer(T::PointerUp, off)}},
       0},
      {"press elsewhere, release on it",
       {{pointer(T::PointerDown, off)}, {pointer(T::PointerMove, on)}, {pointer(T::PointerUp, on)}},
       0},
      {"away and back before the release",
       {{pointer(T::PointerDown, on)},
        {pointer(T::PointerMove, off)},
        {pointer(T::PointerMove, on)},
        {pointer(T::PointerUp, on)}},
       1},
      {"cancelled touch", {{pointer(T::PointerDown, on)}, {pointer(T::PointerCancel, on)}}, 0},
      {"a second finger does not press",
       {{pointer(T::PointerDown, off)},
        {pointer(T::PointerDown, on, 1)},
        {pointer(T::PointerUp, on, 1)}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    int clicks = 0;
    w.button(w.canvasObject, "btn", {350, 200}, {150, 60}, clicks);  // pixels 525..750, 300..390
    for (const auto& events : c.frames) w.frame(1.0 / 60.0, events);
    w.frames(2);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(UiEvents, TheTopmostElementGetsThePressLikeCanvasDrawOrder) {
  UiWorld w;
  int a = 0, inner = 0, b = 0;
  Button& back = w.button(w.canvasObject, "a", {100, 100}, {300, 200}, a);
  w.button(back.gameObject(), "inner", {0, 0}, {150, 100}, inner);  // a's bottom-left quarter
  w.button(w.canvasObject, "b", {200, 50}, {300, 100}, b);          // later sibling over both

  std::vector<std::string> order;
  for (Graphic* g : w.canvas.graphics()) order.push_back(g->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"a", "inner", "b"}));

  struct Case {
    Vec2 canvasPoint;
    int a, inner, b;
  } cases[] = {
      {{120, 250}, 1, 0, 0},  // a alone
      {{120, 120}, 0, 1, 0},  // the child over its parent
      {{220, 120}, 0, 0, 1},  // the later sibling over a and its child
      {{450, 60}, 0, 0, 1},   // b alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.canvasPoint.x << "," << c.canvasPoint.y);
    a = inner = b = 0;
    w.tap(c.canvasPoint * w.canvas.scaleFactor());
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(inner, c.inner);
    EXPECT_EQ(b, c.b);
  }
}

TEST(UiEvents, HiddenOrNonBlockingElementsLetThePressThrough) {
  struct Case {
    const char* what;
    std::function<void(GameObject& holder, GameObject& cover)> setup;
    bool backClicked;
  } cases[] = {
      {"an opaque cover blocks", [](GameObject&, GameObject&) {}, false},
      {"a fully faded cover still blocks",
       [](GameObject& holder, GameObject&) { holder.addComponent<FadeGroup>().alpha = 0.0f; },
       false},
      {"a cover with a transparent colour still blocks",
       [](GameObject&, GameObject& cover) { cover.getComponent<Image>()->colour.w = 0.0f; }, false},
      {"inactive parent", [](GameObject& holder, GameObject&) { holder.setActive(false); }, true},
      {"blocksRaycasts off above",
       [](GameObject& holder, GameObject&) {
         holder.addComponent<FadeGroup>().blocksRaycasts = false;
       },
       true},
      {"a disabled FadeGroup does nothing",
       [](GameObject& holder, GameObject&) {
         auto& g = holder.addComponent<FadeGroup>();
         g.blocksRaycasts = false;
         g.setEnabled(false);
       },
       false},
      {"not a raycast target",
       [](GameObject&, GameObject& cover) { cover.getComponent<Image>()->raycastTarget = false; },
       true},
      {"disabled image",
       [](GameObject&, GameObject& cover) { cover.getComponent<Image>()->setEnabled(false); },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    int back = 0;
    GameObject& button =
        w.button(w.canvasObject, "back", {100, 100}, {200, 100}, back).gameObject();
    GameObject& holder = createElement(w.canvasObject, "holder");
    RectTransform::of(holder)->stretch();
    GameObject& cover = w.box(holder, "cover", {0, 0}, {400, 400});
    cover.addComponent<Image>();
    c.setup(holder, cover);
    const Vec2 at = w.centreOf(button);
    w.press(at);
    EXPECT_TRUE(w.canvas.events().pointerOverUi()) << "something is under the pointer either way";
    w.release(at);
    EXPECT_EQ(back, c.backClicked ? 1 : 0);
  }
}

TEST(UiEvents, NonInteractableButtonsSwallowThePressWithoutClicking) {
  struct Case {
    const char* what;
    std::function<void(Button&, GameObject& panel)> setup;
    int clicks;
  } cases[] = {
      {"interactable", [](Button&, GameObject&) {}, 1},
      {"interactable off", [](Button& b, GameObject&) { b.interactable = false; }, 0},
      {"FadeGroup interactable off above",
       [](Button&, GameObject& panel) { panel.addComponent<FadeGroup>().interactable = false; }, 0},
      {"button component disabled", [](Button& b, GameObject&) { b.setEnabled(false); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UiWorld w;
    GameObject& panel = createElement(w.canvasObject, "panel");
    RectTransform::of(panel)->stretch();
    int clicks = 0, behind = 0;
    w.button(panel, "behind", {100, 100}, {200, 100}, behind);
    Button& b = w.button(panel, "front", {100, 100}, {200, 100}, clicks);
    c.setup(b, panel);
    w.tap(w.centreOf(b.gameObject()));
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(behind, 0) << "the front graphic still takes the press";
  }
}

namespace {
// Records what game code sees in its own update, after the Canvas has run this frame.
struct OverUiProbe : Behaviour<OverUiProbe> {
  std::vector<bool> seen;
  void update() override { seen.push_back(pointerOverUi(scene())); }
};
}  // namespace

TEST(UiEvents, GameCodeSeesPointerOverUiInTheSameFrame) {
  UiWorld w;
  int clicks = 0;
  Button& b = w.button(w.canvasObject, "btn", {100, 100}, {100, 50}, clicks);
  auto& probe = w.scene.createObject("game").addComponent<OverUiProbe>();
  w.frame();
  w.tap(w.centreOf(b.gameObject()));
  w.tap({1000, 600});
  EXPECT_EQ(probe.seen, (std::vector<bool>{false, true, true, false, false}));
  EXPECT_FALSE(pointerOverUi(w.scene)) << "no touch, nothing over";
}

// ---- Slider, toggle, input field ---------------------------------------------------

namespace {
struct SliderRig {
  Slider* slider;
  RectTransform *fill, *handle;
  std::vector<std::string> log;

  // Canvas 100..300 x 100..120; the handle area leaves 10 units each side: pixels 165..435.
  explicit SliderRig(UiWorld& w) {
    GameObject& o = w.box(w.canvasObject, "Music", {100, 100}, {200, 20});
    o.addComponent<Image>();
    GameObject& fillObject = createElement(o, "Fill");
    fill = RectTransform::of(fillObject);
    fill->stretch();
    GameObject& area = createElement(o, "HandleArea");
    RectTransform::of(area)->stretch();
    RectTransform::of(area)->sizeDelta = {-20, 0};
    handle = RectTransform::of(createElement(area, "Handle"));
    slider = &o.addComponent<Slider>();
    slider->handleAreaPath = "HandleArea";
    slider->fillPath = "Fill";
    slider->handlePath = "HandleArea/Handle";
    slider->onPointerDown.add([this] { log.push_back("down"); });
    slider->onPointerUp.add([this] { log.push_back("up"); });
    slider->onValueChanged.add([this](float v) {
      char text[32];
      std::snprintf(text, sizeof text, "changed %.3f", v);
      log.push_back(text);
    });
  }
  static Vec2 pixelAt(float t) { return {165 + 270 * t, 165}; }
};
}  // namespace

TEST(UiControls, SliderDragSetsTheValueFromThePointerWithCallbacksInOrder) {
  UiWorld w;
  SliderRig rig(w);
  Slider& s = *rig.slider;
  s.minValue = 0.3f;  // the sensitivity range
  s.maxValue = 2.0f;
  s.setValueWithoutNotify(1.0f);
  EXPECT_TRUE(rig.log.empty());

  w.press(SliderRig::pixelAt(0.25f));
  EXPECT_NEAR(s.value(), 0.3f + 1.7f * 0.25f, 1e-4f);
  w.move(SliderRig::pixelAt(0.75f));
  EXPECT_NEAR(s.normalizedValue(), 0.75f, 1e-4f);
  w.move({900, 400});  // far past the end and off the slider: the drag continues
  w.move({900, 300});  // same x: no change to report
  w.release({900, 300});
  EXPECT_FLOAT_EQ(s.value(), 2.0f);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"down", "changed 0.725", "changed 1.575",
                                               "changed 2.000", "up"}));
  EXPECT_FLOAT_EQ(rig.fill->anchorMax.x, 1.0f);
  EXPECT_FLOAT_EQ(rig.handle->anchorMin.x, 1.0f);

  rig.log.clear();
  w.move(SliderRig::pixelAt(0.0f));
  EXPECT_TRUE(rig.log.empty()) << "no drag without a press";
  s.setValue(-5.0f);
  EXPECT_FLOAT_EQ(s.value(), 0.3f);
  EXPECT_FLOAT_EQ(rig.handle->anchorMax.x, 0.0f);
  EXPECT_EQ(rig.log, (std::vector<std::string>{"changed 0.300"}));
}

TEST(UiControls, SliderWithWholeNumbersRoundsAndANonInteractableOneIgnoresThePointer) {
  UiWorld w;
  SliderRig rig(w);
  Slider& s = *rig.slider;
  s.minValue = 0.0f;
  s.maxValue = 10.0f;
  s.wholeNumbers = true;
  w.press(SliderRig::pixelAt(0.44f));
  w.release(SliderRig::pixelAt(0.44f));
  EXPECT_FLOAT_EQ(s.value(), 4.0f);
  EXPECT_FLOAT_EQ(rig.fill->anchorMax.x, 0.4f);

  s.interactable = false;
  rig.log.clear();
  w.press(SliderRig::pixelAt(0.9f));
  w.release(SliderRig::pixelAt(0.9f));
  EXPECT_FLOAT_EQ(s.value(), 4.0f);
  EXPECT_TRUE(rig.log.empty());
}

TEST(UiControls, AClonedSliderDrivesItsOwnParts) {
  UiWorld w;
  SliderRig rig(w);
  rig.slider->setValue(0.25f);
  GameObject& copy = w.scene.instantiate(rig.slider->gameObject());
  Slider& clone = *copy.getComponent<Slider>();
  clone.setValue(0.5f);
  EXPECT_FLOAT_EQ(RectTransform::of(*copy.find("Fill"))->anchorMax.x, 0.5f);
  EXPECT_FLOAT_EQ(rig.fill->anchorMax.x, 0.25f) << "the original's fill stays";
  EXPECT_FLOAT_EQ(RectTransform::of(*copy.find("HandleArea/Handle"))->anchorMin.x, 0.5f);
}

TEST(UiControls, ToggleFlipsOnTapAndAGroupKeepsExactlyOneOn) {
  UiWorld w;
  GameObject& groupObject = createElement(w.canvasObject, "Modes");
  ToggleGroup& group = groupObject.addComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> log;
  for (int i = 0; i < 3; ++i) {
    GameObject& o =
        w.box(w.canvasObject, "t" + std::to_string(i), {100.0f + 100 * i, 100}, {80, 40});
    o.addComponent<Image>();
    w.box(o, "Check", {0, 0}, {10, 10}).addComponent<Image>();
    Toggle& t = o.addComponent<Toggle>();
    t.checkmarkPath = "Check";
    t.setIsOnWithoutNotify(i == 0);
    t.setGroup(&group);
    t.onValueChanged.add(
        [&log, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); });
    toggles.push_back(&t);
  }
  auto check = [&](int i) {
    return w.scene.find("Canvas/t" + std::to_string(i) + "/Check")->activeSelf();
  };
  EXPECT_EQ(group.activeToggle(), toggles[0]);
  EXPECT_TRUE(check(0));
  EXPECT_FALSE(check(1));

  w.tap(w.centreOf(toggles[1]->gameObject()));
  EXPECT_EQ(group.activeToggle(), toggles[1]);
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(check(1));
  EXPECT_FALSE(check(0));
  EXPECT_EQ(log, (std::vector<std::string>{"0 off", "1 on"}));

  log.clear();
  w.tap(w.centreOf(toggles[1]->gameObject()));
  EXPECT_TRUE(toggles[1]->isOn()) << "the one that is on stays on";
  EXPECT_TRUE(log.empty());

  group.allowSwitchOff = true;
  w.tap(w.centreOf(toggles[1]->gameObject()));
  EXPECT_EQ(group.activeToggle(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"1 off"}));

  toggles[2]->setGroup(nullptr);
  toggles[0]->setIsOn(true);
  toggles[2]->setIsOn(true);
  EXPECT_TRUE(toggles[0]->isOn()) << "a toggle outside the group leaves it alone";
  toggles[1]->gameObject().setActive(false);
  EXPECT_EQ(group.toggles(), (std::vector<Toggle*>{toggles[0]})) << "an inactive toggle leaves";
}

namespace {

// A 400 x 100 viewport at canvas (100, 100) over content 1000 wide with a button at its left.
struct ScrollRig {
  ScrollRect* scroll;
  RectTransform* content;
  Button* button;
  int clicks = 0;

  explicit ScrollRig(UiWorld& w) {
    GameObject& view = w.box(w.canvasObject, "View", {100, 100}, {400, 100});
    view.addComponent<Image>();
    scroll = &view.addComponent<ScrollRect>();
    scroll->contentPath = "Content";
    GameObject& c = w.box(view, "Content", {0, 0}, {1000, 100});
    content = RectTransform::of(c);
    button = &w.button(c, "B", {20, 10}, {100, 80}, clicks);
  }
  float x() const { return content->anchoredPosition.x; }
};

InputEvent wheel(Vec2 at, float notches) {
  InputEvent e = InputEvent::pointer(T::Wheel, 0, at);
  e.amount = notches;
  return e;
}

}  // namespace

TEST(UiControls, ADragFromAButtonScrollsTheContentInsteadOfClickingAndStopsAtItsEnds) {
  UiWorld w;  // 1.5 pixels per canvas unit
  ScrollRig rig(w);
  const Vec2 start = w.centreOf(rig.button->gameObject());
  w.tap(start);
  EXPECT_EQ(rig.clicks, 1) << "a tap still clicks";

  w.press(start);
  w.move(start + Vec2(-9, 0));  // 6 units: a shaking finger, not a drag yet
  EXPECT_EQ(rig.x(), 0.0f);
  EXPECT_TRUE(rig.button->isPressed());
  w.move(start + Vec2(-150, 0));  // past the threshold: the grid follows the whole way
  EXPECT_FLOAT_EQ(rig.x(), -100.0f);
  EXPECT_FALSE(rig.button->isPressed());
  w.move(start + Vec2(-150, 0));
  w.move(start + Vec2(-165, 40));  // a horizontal scroller ignores vertical movement
  EXPECT_FLOAT_EQ(rig.x(), -110.0f);
  EXPECT_FLOAT_EQ(rig.content->anchoredPosition.y, 0.0f);
  w.move(start + Vec2(-3000, 0));
  EXPECT_FLOAT_EQ(rig.x(), -600.0f) << "the content's right end meets the viewport's";
  w.move(start + Vec2(3000, 0));
  EXPECT_FLOAT_EQ(rig.x(), 0.0f);
  w.release(start + Vec2(3000, 0));
  w.frames(30);
  EXPECT_EQ(rig.clicks, 1) << "a drag ends without a click, also back over the button";
  EXPECT_EQ(rig.x(), 0.0f);

  // Content a caller placed past an end comes back in but never goes further out.
  rig.content->anchoredPosition.x = -800.0f;
  EXPECT_EQ(rig.scroll->scrollBy({-50, 0}), Vec2(0.0f));
  EXPECT_EQ(rig.scroll->scrollBy({30, 0}), Vec2(30, 0));
  EXPECT_FLOAT_EQ(rig.x(), -770.0f);
}

TEST(UiControls, AFlungScrollKeepsMovingSlowerUntilItRestsAndAHeldOneLetsGoAtRest) {
  UiWorld w;
  ScrollRig rig(w);
  const Vec2 start{600, 225};  // on the viewport, right of the button
  w.press(start);
  for (int i = 1; i <= 6; ++i) w.move(start - Vec2(30.0f * i, 0));  // 20 units a frame
  const float released = rig.x();
  EXPECT_FLOAT_EQ(released, -120.0f);
  w.release(start - Vec2(180, 0));
  EXPECT_GT(rig.scroll->velocity().x, -1300.0f);
  EXPECT_LT(rig.scroll->velocity().x, -900.0f);  // about 20 units in a 60th of a second
  float last = released, lastStep = 1e9f;
  int moving = 0;
  for (int f = 0; f < 600 && rig.scroll->velocity() != Vec2(0.0f); ++f, ++moving) {
    w.frame();
    const float step = last - rig.x();
    EXPECT_GE(step, 0.0f);
    EXPECT_LE(step, lastStep + 1e-3f) << "slowing down";
    last = rig.x();
    lastStep = step;
  }
  EXPECT_LT(rig.x(), released - 200.0f) << "the flick carried on after the release";
  EXPECT_GE(rig.x(), -600.0f);
  EXPECT_GT(moving, 30);
  EXPECT_LT(moving, 600) << "it comes to rest";

  // A fast flick towards the start stops dead at it.
  w.press(start);
  for (int i = 1; i <= 4; ++i) w.move(start + Vec2(60.0f * i, 0));
  w.release(start + Vec2(240, 0));
  w.frames(120);
  EXPECT_NEAR(rig.x(), 0.0f, 1e-3f);
  EXPECT_EQ(rig.scroll->velocity(), Vec2(0.0f));

  // Dragged, then held still for a moment: no momentum on release.
  w.press(start);
  w.move(start - Vec2(150, 0));
  w.frames(20);
  w.release(start - Vec2(150, 0));
  w.frames(30);
  EXPECT_NEAR(rig.x(), -100.0f, 0.01f);
}

TEST(UiControls, TheWheelScrollsTheViewportUnderThePointerAndClicksNothing) {
  UiWorld w;
  ScrollRig rig(w);
  // The wheel's pinch puts a finger 60 pixels left of the pointer: on the button.
  const Vec2 over = w.centreOf(rig.button->gameObject()) + Vec2(60, 0);
  w.frame(1.0 / 60.0, {wheel(over, -1.0f)});  // towards the user: onwards
  w.frames(5);
  EXPECT_FLOAT_EQ(rig.x(), -120.0f);
  w.frame(1.0 / 60.0, {wheel(over, 2.5f)});
  w.frames(5);
  EXPECT_FLOAT_EQ(rig.x(), 0.0f) << "kept at the start";
  w.frame(1.0 / 60.0, {wheel({1200, 600}, -1.0f)});  // elsewhere on the screen
  w.frames(5);
  EXPECT_FLOAT_EQ(rig.x(), 0.0f);
  EXPECT_EQ(rig.clicks, 0);
}

namespace {
struct FieldRig {
  InputField* field;
  Text *shown, *placeholder;
  std::vector<std::string> changes, ends;

  explicit FieldRig(UiWorld& w) {
    GameObject& o = w.box(w.canvasObject, "Name", {100, 300}, {300, 40});
    o.addComponent<Image>();
    GameObject& textObject = createElement(o, "Text");
    RectTransform::of(textObject)->stretch();
    shown = &textObject.addComponent<Text>();
    GameObject& hintObject = createElement(o, "Placeholder");
    RectTransform::of(hintObject)->stretch();
    placeholder = &hintObject.addComponent<Text>();
    placeholder->text = "Your name";
    field = &o.addComponent<InputField>();
    field->textPath = "Text";
    field->placeholderPath = "Placeholder";
    field->characterLimit = 5;
    field->onValueChanged.add([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.add([this](const std::string& s) { ends.push_back(s); });
  }
};
}  // namespace

TEST(UiControls, InputFieldFocusesOnTapTakesTypedTextAndEndsOnEnter) {
  UiWorld w;
  FieldRig rig(w);
  InputField& f = *rig.field;
  w.frame();
  EXPECT_TRUE(rig.placeholder->gameObject().activeSelf());

  w.type("ab");
  EXPECT_EQ(f.text(), "") << "typing before focus goes nowhere";
  w.tap(w.centreOf(f.gameObject()));
  EXPECT_TRUE(f.isFocused());
  EXPECT_TRUE(w.canvas.events().wantsTextInput());

  w.type("h\xC3\xA9llo!");  // "héllo!" is six characters, the limit is five
  EXPECT_EQ(f.text(), "h\xC3\xA9llo");
  EXPECT_EQ(rig.shown->text, f.text());
  EXPECT_FALSE(rig.shown->richText) << "typed mark-up shows as typed";
  EXPECT_FALSE(rig.placeholder->gameObject().activeSelf());
  w.type("\b\b\b");
  EXPECT_EQ(f.text(), "h\xC3\xA9");
  w.type("\b");
  EXPECT_EQ(f.text(), "h") << "backspace removes the whole two-byte character";
  w.type("x\ny");
  EXPECT_EQ(f.text(), "hx") << "text after Enter is dropped";
  EXPECT_FALSE(f.isFocused());
  w.type("z");
  EXPECT_EQ(f.text(), "hx");
  EXPECT_EQ(rig.changes, (std::vector<std::string>{"h\xC3\xA9llo", "h\xC3\xA9", "h", "hx"}));
  EXPECT_EQ(rig.ends, (std::vector<std::string>{"hx"}));
}

TEST(UiControls, InputFieldLosesFocusOnATapElsewhereOrWhenSwitchedOff) {
  UiWorld w;
  FieldRig rig(w);
  InputField& f = *rig.field;
  int clicks = 0;
  Button& ok = w.button(w.canvasObject, "Ok", {500, 300}, {100, 40}, clicks);

  w.tap(w.centreOf(f.gameObject()));
  w.type("ann");
  w.tap(w.centreOf(f.gameObject()));
  EXPECT_TRUE(f.isFocused()) << "a tap on the field itself keeps the edit";
  w.tap({50, 50});  // empty screen
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(rig.ends, (std::vector<std::string>{"ann"}));

  w.tap(w.centreOf(f.gameObject()));
  w.tap(w.centreOf(ok.gameObject()));
  EXPECT_FALSE(f.isFocused());
  EXPECT_EQ(clicks, 1) << "the tap that ends the edit still clicks";

  f.focus();
  EXPECT_TRUE(f.isFocused());
  f.gameObject().setActive(false);
  EXPECT_EQ(w.canvas.events().focused(), nullptr);
  EXPECT_EQ(rig.ends, (std::vector<std::string>{"ann", "ann", "ann"}));

  f.gameObject().setActive(true);
  f.setText("abcdefgh");
  EXPECT_EQ(f.text(), "abcde");
  f.backspace();
  EXPECT_EQ(f.text(), "abcd");
}

// A phone's field: focusing selects the text so typing replaces it, a second tap keeps it for
// editing, the caret blinks past the last letter, and the edit ends trimmed.
TEST(UiControls, InputFieldSelectsOnFocusShowsACaretAndEndsTrimmed) {
  UiWorld w;
  FieldRig rig(w);
  InputField& f = *rig.field;
  GameObject& caret = createElement(rig.shown->gameObject(), "Caret");
  GameObject& selection = createElement(rig.shown->gameObject(), "Selection");
  f.caretPath = "Text/Caret";
  f.selectionPath = "Text/Selection";
  f.selectAllOnFocus = f.trimOnEndEdit = true;
  f.characterLimit = 0;
  f.setText("Kali");
  const Vec2 field = w.centreOf(f.gameObject());

  w.tap(field);
  EXPECT_TRUE(f.isSelected());
  EXPECT_TRUE(selection.activeSelf());
  EXPECT_FALSE(caret.activeSelf()) << "a selection shows no caret";
  const float textWidth = rig.shown->layout().width();
  EXPECT_GT(textWidth, 0.0f);
  EXPECT_NEAR(RectTransform::of(selection)->sizeDelta.x, textWidth, 0.01f);
  w.type("\r");
  EXPECT_EQ(f.text(), "Kali") << "Enter alone keeps the selected text";

  w.tap(field);
  w.type("Alice");
  EXPECT_EQ(f.text(), "Alice") << "typing replaces the selection";
  EXPECT_FALSE(selection.activeSelf());
  w.frame();
  ASSERT_TRUE(caret.activeSelf()) << "the caret shows at once after typing";
  const float end = RectTransform::of(caret)->anchoredPosition.x;
  EXPECT_NEAR(end, rig.shown->layout().lines[0].runs[0].origin.x + rig.shown->layout().width(),
              0.01f);
  w.frames(36);  // 0.6 s
  EXPECT_FALSE(caret.activeSelf()) << "it blinks";
  w.frames(30);
  EXPECT_TRUE(caret.activeSelf());

  w.tap({50, 50});
  EXPECT_FALSE(caret.activeSelf()) << "no caret without focus";
  w.tap(field);
  w.tap(field);
  EXPECT_FALSE(f.isSelected()) << "a second tap puts the caret at the end";
  w.type("  ");
  EXPECT_EQ(f.text(), "Alice  ");
  w.type("\n");
  EXPECT_EQ(f.text(), "Alice") << "the edit ends trimmed";
  EXPECT_EQ(rig.ends.back(), "Alice");

  w.tap(field);
  w.type("\b");
  EXPECT_EQ(f.text(), "") << "a backspace clears the selection";
  EXPECT_TRUE(rig.placeholder->gameObject().activeSelf());
}

// ---- Colour mark-up ----------------------------------------------------------------

TEST(UiRichText, ColourMarkupParsesIntoRuns) {
  const Colour base{0.5f, 0.5f, 0.5f, 1.0f};
  const Colour red{1, 0, 0, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};
  const Colour halfBlue{0, 0, 1, 128.0f / 255.0f};
  struct Case {
    const char* markup;
    std::vector<TextRun> runs;
  } cases[] = {
      {"", {}},
      {"plain text", {{"plain text", base}}},
      {"a<color=#f00>b</color>c", {{"a", base}, {"b", red}, {"c", base}}},
      {"<color=#00ff00>go</color>", {{"go", green}}},
      {"<color=#0000FF80>x</color>", {{"x", halfBlue}}},
      {"<color=#f00>r<color=#0f0>g</color>r</color>b",
       {{"r", red}, {"g", green}, {"r", red}, {"b", base}}},
      {"<color=#f00>to the end", {{"to the end", red}}},
      {"<color=#fff>a</color>b<color=#fff>c", {{"a", white}, {"b", base}, {"c", white}}},
      {"<color=#ff>x</color>", {{"<color=#ff>x</color>", base}}},
      {"<color=#ggg>x", {{"<color=#ggg>x", base}}},
      {"<color=red>x", {{"<color=red>x", base}}},
      {"<b>bold</b>", {{"<b>bold</b>", base}}},
      {"a</color>b", {{"a</color>b", base}}},
      {"<color=#f00", {{"<color=#f00", base}}},
      {"1 < 2 <color=#f00>x</color></color>", {{"1 < 2 ", base}, {"x", red}, {"</color>", base}}},
  };
  for (const Case& c : cases) EXPECT_EQ(parseRichText(c.markup, base), c.runs) << c.markup;
  EXPECT_EQ(parseRichText("<color=#fff>a</color>b", white), (std::vector<TextRun>{{"ab", white}}))
      << "runs of one colour join";
}

TEST(UiRichText, TextElementUsesItsColourAsTheBaseAndCanShowMarkupAsWritten) {
  UiWorld w;
  Text& t = createElement(w.canvasObject, "t").addComponent<Text>();
  t.colour = {0, 0, 1, 1};
  t.text = "x<color=#f00>y</color>";
  EXPECT_EQ(t.runs(), (std::vector<TextRun>{{"x", {0, 0, 1, 1}}, {"y", {1, 0, 0, 1}}}));
  t.richText = false;
  EXPECT_EQ(t.runs(), (std::vector<TextRun>{{t.text, t.colour}}));
}

// ---- Fonts and text measuring ------------------------------------------------------

TEST(UiFont, FindsDejaVuSansThroughFontconfigAndReportsMissingFonts) {
  const FontFile file = FontLibrary::findFont("DejaVu Sans");
  ASSERT_TRUE(file) << file.error;
  EXPECT_NE(file.path.find("DejaVuSans"), std::string::npos) << file.path;
  const Font* font = defaultFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->family(), "DejaVu Sans");
  EXPECT_EQ(font->path(), file.path);
  EXPECT_EQ(fontLibrary().open().font, font) << "opened once";

  const FontResult missing = fontLibrary().open("No Such Family Zq");
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("No Such Family Zq"), std::string::npos) << missing.error;
  const FontResult badFile = fontLibrary().openFile("/nonexistent/font.ttf");
  EXPECT_FALSE(badFile);
  EXPECT_NE(badFile.error.find("/nonexistent/font.ttf"), std::string::npos) << badFile.error;
}

// The setup script installs the display face; text marked for it measures with it, and a canvas
// without one falls back to its text face.
TEST(UiFont, DisplayTextUsesTheDisplayFaceOrFallsBackToTheTextFace) {
  const FontResult display = fontLibrary().open(FontLibrary::kDisplayFamily);
  ASSERT_TRUE(display) << display.error;
  EXPECT_EQ(display.font->family(), FontLibrary::kDisplayName);
  EXPECT_NE(display.font, defaultFont());
  UiWorld w;
  Text& t = w.box(w.canvasObject, "Title", {0, 0}, {600, 80}).addComponent<Text>();
  t.text = "CARROM";
  t.fontSize = 40.0f;
  const float plain = t.preferredWidth();
  t.display = true;
  EXPECT_EQ(t.font(), defaultFont()) << "no display face on the canvas";
  EXPECT_FLOAT_EQ(t.preferredWidth(), plain);
  w.canvas.displayFont = display.font;
  EXPECT_EQ(t.font(), display.font);
  EXPECT_NE(t.preferredWidth(), plain) << "measured again with the other face";
  t.display = false;
  EXPECT_EQ(t.font(), defaultFont());

  const FontResult missing = fontLibrary().open("No Such Family Zq");
  EXPECT_EQ(missing.error.find("package"), std::string::npos)
      << "no package is named for a face the game does not use: " << missing.error;
}

TEST(UiFont, MeasuresRealAdvancesThatScaleWithSize) {
  const Font& font = *defaultFont();
  EXPECT_GT(font.measure("WWWW", 20), 2.0f * font.measure("iiii", 20)) << "proportional glyphs";
  EXPECT_NEAR(font.measure("ab", 20), font.advance('a', 20) + font.advance('b', 20), 1e-4f);
  EXPECT_NEAR(font.measure("carrom", 28), 2.0f * font.measure("carrom", 14), 1e-3f);
  EXPECT_NEAR(font.measure("\xC3\xA9", 20), font.advance(U'\u00E9', 20), 1e-4f) << "UTF-8 decoded";
  EXPECT_TRUE(font.hasGlyph(U'\u00E9'));
  EXPECT_FALSE(font.hasGlyph(U'\u4E2D')) << "no CJK in DejaVu Sans";
  EXPECT_GT(font.lineHeight(20), 20.0f);
  EXPECT_NEAR(font.ascender(20) - font.descender(20), font.lineHeight(20), 2.0f);
  EXPECT_LT(font.descender(20), 0.0f);
}

TEST(UiFont, RendersGlyphBitmapsForTheRenderer) {
  const Font& font = *defaultFont();
  const GlyphBitmap a = font.renderGlyph('A', 32);
  EXPECT_GT(a.width, 10);
  EXPECT_LT(a.width, 32);
  EXPECT_GT(a.height, 18);
  EXPECT_LE(a.top, 32);
  EXPECT_EQ(a.coverage.size(), size_t(a.width * a.height));
  EXPECT_EQ(*std::max_element(a.coverage.begin(), a.coverage.end()), 255);
  EXPECT_NEAR(a.advance, font.advance('A', 32), 1e-3f) << "places glyphs as measuring does";
  const GlyphBitmap dot = font.renderGlyph('.', 32);
  EXPECT_LT(dot.width * dot.height, a.width * a.height / 4);
  EXPECT_LT(dot.top, 8) << "a full stop sits on the baseline";
  EXPECT_TRUE(font.renderGlyph(' ', 32).coverage.empty());
}

namespace {
std::string lineText(const TextLine& line) {
  std::string s;
  for (const PlacedRun& r : line.runs) s += r.text;
  return s;
}
std::string repeatWords(int n) {
  static const char* words[] = {"strike", "the",  "queen", "then", "cover",
                                "her",    "with", "a",     "coin"};
  std::string s;
  for (int i = 0; i < n; ++i) s += std::string(i ? " " : "") + words[i % 9];
  return s;
}
}  // namespace

TEST(UiText, WrappedLinesFitTheWidthAndBreakNoEarlierThanNeeded) {
  UiWorld w;
  const Font& font = *defaultFont();
  const float size = 18, width = 220;
  const std::string text = repeatWords(40);
  const TextLayout layout =
      layoutText({{text, Colour(1.0f)}}, font, {size}, {{0, 0}, {width, 100}});
  ASSERT_GT(layout.lines.size(), 3u);
  std::string joined;
  for (size_t k = 0; k < layout.lines.size(); ++k) {
    const std::string line = lineText(layout.lines[k]);
    EXPECT_LE(font.measure(line, size), width + 1e-3f) << line;
    EXPECT_NEAR(layout.lines[k].width, font.measure(line, size), 1e-3f);
    EXPECT_NEAR(layout.lines[k].baseline,
                100 - font.ascender(size) - float(k) * font.lineHeight(size), 1e-3f);
    if (k + 1 < layout.lines.size()) {
      const std::string next = lineText(layout.lines[k + 1]);
      const std::string firstWord = next.substr(0, next.find(' '));
      EXPECT_GT(font.measure(line + " " + firstWord, size), width) << "room was left on: " << line;
    }
    joined += (k ? " " : "") + line;
  }
  EXPECT_EQ(joined, text) << "only the spaces at the breaks go";

  const float fits = font.measure("one two", size) + 1;
  const TextLayout spaced =
      layoutText({{"one two  three", Colour(1.0f)}}, font, {size}, {{0, 0}, {fits, 100}});
  ASSERT_EQ(spaced.lines.size(), 2u);
  EXPECT_EQ(lineText(spaced.lines[0]), "one two") << "every space at a wrap goes";
  EXPECT_EQ(lineText(spaced.lines[1]), "three");
}

TEST(UiText, PreferredHeightGrowsWithTextAndShrinksWithWidth) {
  UiWorld w;
  Text& t = createElement(w.canvasObject, "rules").addComponent<Text>();
  t.fontSize = 16;
  const float line = defaultFont()->lineHeight(16);

  float previous = 0;
  for (int words : {1, 5, 20, 60, 120}) {
    t.text = repeatWords(words);
    const float h = t.preferredHeight(300);
    EXPECT_GE(h, previous) << words;
    EXPECT_NEAR(std::fmod(h / line + 0.5f, 1.0f), 0.5f, 1e-3f) << "whole lines";
    previous = h;
  }
  EXPECT_GE(previous, 10 * line);
  EXPECT_NEAR(t.preferredHeight(1e6f), line, 1e-3f) << "one line when wide enough";

  previous = 1e9f;
  for (float width : {120.0f, 200.0f, 350.0f, 700.0f}) {
    const float h = t.preferredHeight(width);
    EXPECT_LT(h, previous) << width;
    previous = h;
  }
  t.text = std::string(60, 'i');
  const float narrowGlyphs = t.preferredHeight(100);
  t.text = std::string(60, 'W');
  EXPECT_GT(t.preferredHeight(100), 2 * narrowGlyphs) << "a long word breaks by real glyph widths";

  t.text = repeatWords(60);
  t.wrap = false;
  EXPECT_NEAR(t.preferredHeight(100), line, 1e-3f);
  t.text = "one\ntwo\n\nfour";
  EXPECT_NEAR(t.preferredHeight(100), 4 * line, 1e-3f);
  EXPECT_NEAR(t.preferredWidth(), defaultFont()->measure("four", 16), 1e-3f) << "widest line";
  t.text = "";
  EXPECT_EQ(t.preferredHeight(100), 0.0f);
}

TEST(UiText, LayoutKeepsColoursAcrossLinesAndAligns) {
  UiWorld w;
  const Font& font = *defaultFont();
  GameObject& o = w.box(w.canvasObject, "label", {0, 0}, {160, 200});
  Text& t = o.addComponent<Text>();
  t.fontSize = 20;
  t.text = "plain <color=#f00>red words run over lines</color> end";
  const TextLayout& layout = t.layout();
  ASSERT_GE(layout.lines.size(), 3u);
  int redRuns = 0;
  for (const TextLine& line : layout.lines)
    for (const PlacedRun& run : line.runs) {
      if (run.colour == Colour(1, 0, 0, 1)) ++redRuns;
      EXPECT_NEAR(run.width, font.measure(run.text, 20), 1e-3f);
    }
  EXPECT_GE(redRuns, 2) << "the red span continues on the next line";
  EXPECT_EQ(layout.lines[0].runs[0].text, "plain ");
  EXPECT_NEAR(layout.lines[0].runs[1].origin.x, font.measure("plain ", 20), 1e-3f);

  const float lh = font.lineHeight(20), asc = font.ascender(20), wide = font.measure("ab", 20);
  struct Case {
    TextAnchor anchor;
    float x, baseline;  // in the element's space, pivot at its bottom-left
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 200 - asc},
      {TextAnchor::MiddleCenter, (160 - wide) / 2, 100 + lh / 2 - asc},
      {TextAnchor::LowerRight, 160 - wide, lh - asc},
  };
  t.text = "ab";
  for (const Case& c : cases) {
    t.alignment = c.anchor;
    const TextLine& line = t.layout().lines.at(0);
    EXPECT_NEAR(line.runs[0].origin.x, c.x, 1e-3f) << int(c.anchor);
    EXPECT_NEAR(line.baseline, c.baseline, 1e-3f) << int(c.anchor);
  }
}

// ---- Images, fade groups, layout ----------------------------------------------------

TEST(UiImage, FillPolygonsAndPreservedAspect) {
  UiWorld w;
  Image& image = w.box(w.canvasObject, "meter", {0, 0}, {100, 100}).addComponent<Image>();
  using P = std::vector<Vec2>;
  struct Case {
    FillMethod method;
    float amount;
    bool clockwise;
    P polygon;
  } cases[] = {
      {FillMethod::Horizontal, 0.25f, true, {{0, 0}, {.25f, 0}, {.25f, 1}, {0, 1}}},
      {FillMethod::Vertical, 0.6f, true, {{0, 0}, {1, 0}, {1, .6f}, {0, .6f}}},
      {FillMethod::Horizontal, 1.5f, true, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
      {FillMethod::Vertical, 0.0f, true, {}},
      {FillMethod::Radial360, 0.125f, true, {{.5f, .5f}, {.5f, 1}, {1, 1}}},
      {FillMethod::Radial360, 0.25f, true, {{.5f, .5f}, {.5f, 1}, {1, 1}, {1, .5f}}},
      {FillMethod::Radial360, 0.5f, true, {{.5f, .5f}, {.5f, 1}, {1, 1}, {1, 0}, {.5f, 0}}},
      {FillMethod::Radial360, 0.25f, false, {{.5f, .5f}, {.5f, 1}, {0, 1}, {0, .5f}}},
      // 22.5 degrees meets the top edge at 0.5 + 0.5 tan 22.5 = sqrt(2) / 2.
      {FillMethod::Radial360, 0.0625f, true, {{.5f, .5f}, {.5f, 1}, {0.70711f, 1}}},
  };
  for (const Case& c : cases) {
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    image.fillClockwise = c.clockwise;
    const P got = image.fillPolygon();
    SCOPED_TRACE(testing::Message() << int(c.method) << " " << c.amount << " " << c.clockwise);
    ASSERT_EQ(got.size(), c.polygon.size());
    for (size_t i = 0; i < got.size(); ++i) expectVec(got[i], c.polygon[i], 1e-4f);
  }

  expectRect(image.drawRect(), {{0, 0}, {100, 100}});
  image.preserveAspect = true;
  image.spriteSize = {200, 100};
  expectRect(image.drawRect(), {{0, 0}, {100, 50}});  // shrunk toward the bottom-left pivot
  RectTransform& rt = *image.rectTransform();
  rt.pivot = {0.5f, 0.5f};
  image.spriteSize = {50, 100};
  expectRect(image.drawRect(), {{-25, -50}, {50, 100}});  // centred on a centred pivot
}

TEST(UiFade, AlphaMultipliesDownTheTreeAndFlagsCombine) {
  UiWorld w;
  GameObject& outer = createElement(w.canvasObject, "outer");
  GameObject& inner = createElement(outer, "inner");
  GameObject& leaf = createElement(inner, "leaf");
  Image& image = leaf.addComponent<Image>();
  image.colour.w = 0.8f;
  FadeGroup& a = outer.addComponent<FadeGroup>();
  FadeGroup& b = inner.addComponent<FadeGroup>();
  a.alpha = 0.5f;
  b.alpha = 0.25f;
  EXPECT_FLOAT_EQ(image.groupAlpha(), 0.125f);
  EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.1f);
  EXPECT_FLOAT_EQ(groupStateOf(outer).alpha, 0.5f);
  b.setEnabled(false);
  EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.4f) << "a disabled group has no effect";
  w.canvasObject.addComponent<FadeGroup>().alpha = 0.5f;
  EXPECT_FLOAT_EQ(image.effectiveAlpha(), 0.2f) << "a group on the Canvas applies to all";

  a.interactable = false;
  b.setEnabled(true);
  const GroupState s = groupStateOf(leaf);
  EXPECT_FALSE(s.interactable);
  EXPECT_TRUE(s.blocksRaycasts);
  EXPECT_TRUE(groupStateOf(w.canvasObject).interactable) << "nothing above the outer group";
}

TEST(UiLayout, VerticalGroupStacksChildrenByPreferredHeight) {
  UiWorld w;
  GameObject& list = w.box(w.canvasObject, "Rules", {100, 450}, {300, 400});
  RectTransform::of(list)->pivot = {0, 1};  // hangs from its top edge at y 450
  auto& group = list.addComponent<VerticalLayoutGroup>();
  group.padding = {10, 20, 5, 15};
  group.spacing = 4;
  group.fitHeight = true;

  auto textItem = [&](const std::string& name, const std::string& text) -> Text& {
    Text& t = createElement(list, name).addComponent<Text>();
    t.text = text;
    t.fontSize = 16;
    return t;
  };
  Text& rule1 = textItem("rule1", repeatWords(40));
  GameObject& spacer = createElement(list, "spacer");
  spacer.addComponent<LayoutElement>().preferredHeight = 30;
  textItem("hidden", "not shown").gameObject().setActive(false);
  GameObject& nested = createElement(list, "nested");
  nested.addComponent<VerticalLayoutGroup>().spacing = 2;
  Text& nestedText = createElement(nested, "line").addComponent<Text>();
  nestedText.text = repeatWords(12);
  createElement(nested, "fixed").addComponent<LayoutElement>().preferredHeight = 10;
  Text& rule2 = textItem("rule2", "short");
  w.frame();

  const float inner = 300 - 30;
  const float h1 = rule1.preferredHeight(inner), hn = nestedText.preferredHeight(inner) + 2 + 10;
  const float h2 = rule2.preferredHeight(inner);
  EXPECT_GT(h1, 3 * h2);
  const float content = 5 + h1 + 4 + 30 + 4 + hn + 4 + h2 + 15;
  const Rect listRect = RectTransform::of(list)->canvasRect();
  EXPECT_NEAR(listRect.height(), content, 1e-3f) << "fitted to its content";
  EXPECT_NEAR(listRect.max().y, 450, 1e-3f) << "its top stays put";

  float top = 450 - 5;
  for (auto [object, height] : {std::pair<GameObject*, float>{&rule1.gameObject(), h1},
                                {&spacer, 30.0f},
                                {&nested, hn},
                                {&rule2.gameObject(), h2}}) {
    SCOPED_TRACE(object->name());
    expectRect(RectTransform::of(*object)->canvasRect(), {{110, top - height}, {inner, height}});
    top -= height + 4;
  }
  const Rect fixed = RectTransform::of(*nested.find("fixed"))->canvasRect();
  EXPECT_NEAR(fixed.min.y, 450 - 5 - h1 - 4 - 30 - 4 - hn, 1e-3f) << "the inner group laid out too";
}
