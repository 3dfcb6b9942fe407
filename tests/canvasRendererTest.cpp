/*
 * Draws small canvases offscreen, reads the pixels back and compares them with what the layout,
 * the font and the blend arithmetic predict. Most tests go through the CanvasRendering fixture:
 * they place elements with box(), image() or text(), call render(), and then sample points through
 * screenOf() or measure areas with boxWhere(). render() runs a world frame before it draws, so
 * rectangles and text layouts should be read after it. The remaining tests exercise font loading
 * and the glyph atlas without a window. Colour comparisons ignore alpha and allow small rounding
 * differences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl/canvasRenderer.h"
#include "platform/imageFile.h"
#include "platform/sdl/sdlWindow.h"
#include "platform/ui/ui.h"
#include "platform/ui/utf8.h"
#include "support/headlessWorld.h"

using namespace engine;
using namespace engine::ui;
using engine::gl::CanvasRenderer;
using engine::gl::GlyphAtlas;
using testing_support::HeadlessWorld;

namespace {

using Rgba = std::array<int, 4>;

// Pixels read back from the framebuffer, rows bottom to top like screen coordinates.
struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  // Four bytes a pixel, row after row: in a 1280 wide image, (2, 1) starts at byte (1280 + 2) * 4
  // = 5128. There is no range check, so the point must lie on the screen.
  Rgba at(int x, int y) const {
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
  }
  // Pixel n covers n to n + 1, so a point at 100.7 belongs to pixel 100. Rounding to nearest would
  // pick the neighbour.
  Rgba at(Vec2 p) const { return at(int(std::floor(p.x)), int(std::floor(p.y))); }
};

// Bounds of the pixels that pass a test, in pixel edges (max is one past the last pixel).
struct PixelBox {
  // The limits start inside out so that the first add() replaces both. Until then they mean
  // nothing; check empty() before using them.
  Vec2 min{float(INT_MAX)}, max{float(INT_MIN)};
  long count = 0;
  bool empty() const { return count == 0; }
  void add(int x, int y) {
    // Adding just pixel (5, 7) gives min (5, 7) and max (6, 8), so max - min is the size in
    // pixels.
    min = glm::min(min, Vec2(x, y));
    max = glm::max(max, Vec2(x + 1, y + 1));
    ++count;
  }
};

PixelBox boxWhere(const Pixels& p, const std::function<bool(const Rgba&)>& test) {
  PixelBox box;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (test(p.at(x, y))) box.add(x, y);
  return box;
}

// Compares red, green and blue only. Expected colours can therefore leave alpha out, and the
// tolerance absorbs rounding, such as a half stored as 127 or 128.
bool sameColour(const Rgba& a, const Rgba& b, int tolerance = 2) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// Rounds to the nearest byte, so 0.5 becomes 128 (from 127.5).
Rgba bytes(const Colour& c) {
  return {int(std::lround(c.x * 255)), int(std::lround(c.y * 255)), int(std::lround(c.z * 255)),
          int(std::lround(c.w * 255))};
}

constexpr Colour kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// Counts anything that isn't pure black, so it tells drawn from undrawn only over the default
// black background.
bool isInk(const Rgba& c) { return c[0] + c[1] + c[2] > 0; }

// A framebuffer of its own, so every test draws at exactly the screen size it asks for.
class RenderTarget {
 public:
  // Storage is made again only when the size changes; size_ starts at zero, so the first call
  // allocates. The framebuffer stays bound afterwards, and complete(), the drawing and read() all
  // work on that binding.
  void bind(Vec2 size) {
    if (size != size_) {
      framebuffer_ = gl::makeFramebuffer();
      colour_ = gl::makeRenderbuffer();
      glBindRenderbuffer(GL_RENDERBUFFER, colour_.id());
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(size.x), GLsizei(size.y));
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                colour_.id());
      size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  }
  bool complete() const {
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  Pixels read() const {
    Pixels p{int(size_.x), int(size_.y), {}};
    p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
    // With an alignment of 1 the rows follow each other without padding, as Pixels::at() assumes.
    // glReadPixels delivers the bottom row first.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, p.width, p.height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
  }

 private:
  Vec2 size_{0.0f};
  gl::GlName framebuffer_, colour_;
};

// Holds one window, one renderer and one world for each test. The members are constructed before
// SetUp() opens the window, so none of them may need a GL context in its constructor; RenderTarget
// waits for its first bind() for that reason.
class CanvasRendering : public testing::Test {
 protected:
  void SetUp() override {
    // The window's own size doesn't matter, because render() draws into target_ at the size the
    // test asks for. Without a context the skip leaves SetUp() at once and the test body doesn't
    // run.
    window_ = sdl::SdlWindow::open({64, 64, false, true}, error_);
    // The offscreen driver renders through EGL on Mesa's software rasteriser.
    if (!window_) GTEST_SKIP() << "no offscreen GLES 3 context: " << error_;
    ASSERT_TRUE(renderer_.init(error_)) << error_;
    // Text needs a font to be measured in the very first frame, which runs before the renderer
    // sees the canvas.
    canvas_.font = renderer_.font();
  }

  // Runs a frame (so controls start and layouts settle) and draws the canvas over `background`.
  Pixels render(Vec2 screen = {1280, 720}, Colour background = kBlack) {
    // The order matters: the frame lays out for the screen size just set, and the target must be
    // bound before it is cleared and drawn to. The pixels are read last, after GL errors have been
    // checked.
    world_.app.setScreenSize(screen);
    world_.frame();
    target_.bind(screen);
    EXPECT_TRUE(target_.complete());
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    renderer_.render(world_.scene, screen);
    EXPECT_EQ(gl::glError("canvas render"), std::nullopt);
    return target_.read();
  }

  // An element placed by its bottom-left corner, in canvas units.
  GameObject& box(GameObject& parent, std::string name, Vec2 min, Vec2 size) {
    GameObject& o = createElement(parent, std::move(name));
    RectTransform& rt = *RectTransform::of(o);
    // With both anchors and the pivot at zero, anchoredPosition is the distance between the
    // parent's bottom-left corner and the element's, and sizeDelta is the element's full size.
    rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f);
    rt.anchoredPosition = min;
    rt.sizeDelta = size;
    return o;
  }
  Image& image(GameObject& parent, std::string name, Vec2 min, Vec2 size, Colour colour) {
    Image& i = box(parent, std::move(name), min, size).addComponent<Image>();
    i.colour = colour;
    return i;
  }
  Text& text(GameObject& parent, Vec2 min, Vec2 size, std::string content, float fontSize) {
    Text& t = box(parent, "Text", min, size).addComponent<Text>();
    t.text = std::move(content);
    t.fontSize = fontSize;
    return t;
  }
  // Local points are measured from the pivot. For elements made by box() that is the bottom-left
  // corner, so {50, 40} lies 50 units right of it and 40 above.
  static Vec2 screenOf(const Component& c, Vec2 local) {
    return RectTransform::of(c.gameObject())->localToScreenPoint(local);
  }

  std::string error_;
  // Declared before the GL owners below, so it is destroyed after them and the context outlives
  // their names. textures_ likewise comes before the renderer that refers to it, and world_ before
  // root_ and canvas_.
  std::unique_ptr<sdl::SdlWindow> window_;
  gl::TextureCache textures_;
  CanvasRenderer renderer_{textures_};
  RenderTarget target_;
  HeadlessWorld world_;
  GameObject& root_ = world_.scene.createObject("Canvas");
  Canvas& canvas_ = root_.addComponent<Canvas>();
};

// ---- Images ------------------------------------------------------------------

TEST_F(CanvasRendering, APanelCoversTheRectTheLayoutResolvesAtEachScreenSize) {
  GameObject& o = createElement(root_, "Panel");
  RectTransform& rt = *RectTransform::of(o);
  // The anchors span half the parent's width, and sizeDelta.x = 0 adds nothing to it, so the width
  // follows the screen. Vertically they coincide, so the height is a fixed 100 units.
  rt.anchorMin = {0.1f, 0.2f};
  rt.anchorMax = {0.6f, 0.2f};
  rt.anchoredPosition = {20.0f, 30.0f};
  rt.sizeDelta = {0.0f, 100.0f};
  o.addComponent<Panel>().colour = kGreen;

  for (Vec2 screen : {Vec2(1280, 720), Vec2(1024, 768)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    const Pixels p = render(screen);
    // Read after render(), when the rectangle has been resolved for this screen size.
    const Rect expected = rt.screenRect();
    const PixelBox drawn = boxWhere(p, [](const Rgba& c) { return sameColour(c, bytes(kGreen)); });
    ASSERT_FALSE(drawn.empty());
    EXPECT_NEAR(drawn.min.x, expected.min.x, 1.0f);
    EXPECT_NEAR(drawn.min.y, expected.min.y, 1.0f);
    EXPECT_NEAR(drawn.max.x, expected.max().x, 1.0f);
    EXPECT_NEAR(drawn.max.y, expected.max().y, 1.0f);
    // Solid inside, and nothing else on the screen is coloured.
    EXPECT_EQ(drawn.count, long((drawn.max.x - drawn.min.x) * (drawn.max.y - drawn.min.y)));
    EXPECT_EQ(boxWhere(p, isInk).count, drawn.count);
  }
}

TEST_F(CanvasRendering, AnImageShowsItsSpriteTintedByItsColourOrTheColourAlone) {
  Texture quads;
  quads.path = "test/quads";
  quads.width = quads.height = 2;
  quads.smooth = false;
  // Rows bottom to top: red, green over blue, white.
  quads.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  world_.scene.textures().add(quads);
  // Alpha is left at zero here; sameColour() doesn't look at it.
  const Rgba bottomLeft{255, 0, 0}, bottomRight{0, 255, 0}, topLeft{0, 0, 255},
      topRight{255, 255, 255};

  // The tint multiplies channel by channel: white under {1, 0.5, 1} becomes 255, 128, 255, while
  // pure red and pure blue keep their values. A sprite name that isn't in the store gives the
  // plain colour in all four quarters.
  struct Case {
    const char* what;
    std::string sprite;
    Colour colour;
    std::array<Rgba, 4> expected;  // bottom-left, bottom-right, top-left, top-right
  } cases[] = {
      {"sprite", "test/quads", {1, 1, 1, 1}, {bottomLeft, bottomRight, topLeft, topRight}},
      {"tinted",
       "test/quads",
       {1, 0.5f, 1, 1},
       {{{255, 0, 0}, {0, 128, 0}, {0, 0, 255}, {255, 128, 255}}}},
      {"missing sprite",
       "test/none",
       {1, 0.5f, 0, 1},
       {{{255, 128, 0}, {255, 128, 0}, {255, 128, 0}, {255, 128, 0}}}},
  };
  Image& img = image(root_, "Image", {100, 100}, {200, 160}, kRed);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    img.sprite = c.sprite;
    img.colour = c.colour;
    const Pixels p = render();
    // The centres of the four quarters of the 200 by 160 image, each well inside one texel.
    const Vec2 samples[] = {{50, 40}, {150, 40}, {50, 120}, {150, 120}};
    for (int k = 0; k < 4; ++k)
      EXPECT_TRUE(sameColour(p.at(screenOf(img, samples[k])), c.expected[size_t(k)])) << k;
  }
}

// A sprite with a one-texel red frame round a blue middle, nine-sliced over a wide element:
// the frame keeps its width in canvas units instead of stretching with the element.
TEST_F(CanvasRendering, NineSlicedImagesKeepTheirBordersWhenStretched) {
  Texture framed;
  framed.path = "test/framed";
  framed.width = framed.height = 4;
  framed.smooth = false;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      // The outer ring of the 4 by 4 texture is red and the inner 2 by 2 is blue.
      const bool edge = x == 0 || y == 0 || x == 3 || y == 3;
      framed.rgba.insert(framed.rgba.end(),
                         {uint8_t(edge ? 255 : 0), 0, uint8_t(edge ? 0 : 255), 255});
    }
  world_.scene.textures().add(framed);
  const Rgba red{255, 0, 0}, blue{0, 0, 255};
  // At ten units a texel the border is 10 units wide, so x = 5 is red and x = 15 is blue; plain
  // stretching would make it 400 / 4 = 100 units and x = 15 red. With 0 the scale comes from the
  // height, 100 / 4 = 25 units, so x = 20 is red and x = 30 blue.
  struct Case {
    const char* what;
    float unitsPerTexel;
    std::vector<std::pair<Vec2, Rgba>> samples;  // local point, colour
  } cases[] = {
      {"ten units a texel",
       10.0f,
       {{{5, 50}, red}, {{200, 5}, red}, {{15, 50}, blue}, {{385, 50}, blue}}},
      {"borders follow the height", 0.0f, {{{20, 50}, red}, {{380, 50}, red}, {{30, 50}, blue}}},
  };
  Image& img = image(root_, "Image", {100, 100}, {400, 100}, Colour(1.0f));
  img.sprite = framed.path;
  img.sliceBorder = Vec4(1.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    img.sliceUnitsPerTexel = c.unitsPerTexel;
    const Pixels p = render();
    for (const auto& [local, colour] : c.samples)
      EXPECT_TRUE(sameColour(p.at(screenOf(img, local)), colour)) << local.x << ", " << local.y;
  }
}

// Radial fills start at the top and turn clockwise unless told otherwise, so a quarter is the top
// right, or the top left when reversed. The eighth ends on the line to the rectangle's corner,
// because the angle is measured in the 0..1 space of the rectangle and not in pixels.
TEST_F(CanvasRendering, FillsCoverOnlyTheFilledPartOfTheImage) {
  struct Case {
    const char* what;
    FillMethod method;
    float amount;
    bool clockwise;
    std::function<bool(Vec2)> filled;  // of a point in 0..1 of the rect
  } cases[] = {
      {"horizontal half", FillMethod::Horizontal, 0.5f, true, [](Vec2 u) { return u.x < 0.5f; }},
      {"vertical quarter", FillMethod::Vertical, 0.25f, true, [](Vec2 u) { return u.y < 0.25f; }},
      {"radial quarter", FillMethod::Radial360, 0.25f, true,
       [](Vec2 u) { return u.x > 0.5f && u.y > 0.5f; }},
      {"radial quarter anticlockwise", FillMethod::Radial360, 0.25f, false,
       [](Vec2 u) { return u.x < 0.5f && u.y > 0.5f; }},
      {"radial eighth", FillMethod::Radial360, 0.125f, true,
       [](Vec2 u) { return u.x > 0.5f && u.x - 0.5f < u.y - 0.5f; }},
      {"radial three quarters", FillMethod::Radial360, 0.75f, true,
       [](Vec2 u) { return !(u.x < 0.5f && u.y > 0.5f); }},
  };
  const Vec2 size{200, 160};
  Image& img = image(root_, "Fill", {100, 100}, size, kGreen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    img.fillMethod = c.method;
    img.fillAmount = c.amount;
    img.fillClockwise = c.clockwise;
    const Pixels p = render();
    // An offset grid: no sample lies on a fill edge or a diagonal.
    for (int i = 0; i < 16; ++i) {
      for (int j = 0; j < 16; ++j) {
        // The fill edges at 1/4 and 1/2 would need i + 0.3 or j + 0.7 to be a whole number, and
        // the diagonal would need i + 0.3 = j + 0.7. Neither can happen.
        const Vec2 u((float(i) + 0.3f) / 16.0f, (float(j) + 0.7f) / 16.0f);
        const bool drawn = sameColour(p.at(screenOf(img, u * size)), bytes(kGreen));
        EXPECT_EQ(drawn, c.filled(u)) << u.x << ", " << u.y;
      }
    }
  }
}

TEST_F(CanvasRendering, FadeGroupsAndColourAlphaScaleTheBlend) {
  struct Case {
    const char* what;
    float outerAlpha, innerAlpha, colourAlpha;
  } cases[] = {
      {"opaque", 1.0f, 1.0f, 1.0f},
      {"group at half", 1.0f, 0.5f, 1.0f},
      {"nested groups", 0.5f, 0.5f, 1.0f},
      {"group and colour", 1.0f, 0.5f, 0.5f},
  };
  GameObject& outer = box(root_, "Outer", {0, 0}, {400, 400});
  FadeGroup& outerGroup = outer.addComponent<FadeGroup>();
  Image& img = image(outer, "Panel", {100, 100}, {100, 100}, kRed);
  // This group sits on the image's own object, so the test also covers a group that fades the
  // graphic beside it and not just its children.
  FadeGroup& innerGroup = img.gameObject().addComponent<FadeGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    outerGroup.alpha = c.outerAlpha;
    innerGroup.alpha = c.innerAlpha;
    img.colour.w = c.colourAlpha;
    const Pixels p = render({1280, 720}, kBlue);
    // The alphas multiply. For the nested groups a = 0.5 * 0.5 * 1 = 0.25, so red over the blue
    // background should read about 64 red and 191 blue.
    const float a = c.outerAlpha * c.innerAlpha * c.colourAlpha;
    EXPECT_TRUE(sameColour(p.at(screenOf(img, {50, 50})), bytes(Colour(a, 0, 1 - a, 1))));
  }
}

TEST_F(CanvasRendering, APressedOrSwitchedOffButtonDrawsDarkerThanAtRest) {
  Image& face = image(root_, "Btn", {100, 100}, {200, 100}, kRed);
  Button& button = face.gameObject().addComponent<Button>();
  const Vec2 centre = screenOf(face, {100, 50});
  const int atRest = render().at(centre)[0];
  // render() runs a further frame with no events. The pointer stays down through it, so the button
  // is still pressed when it is drawn.
  world_.frame(1.0 / 60.0, {InputEvent::pointer(InputEvent::Type::PointerDown, 0, centre)});
  const int held = render().at(centre)[0];
  ASSERT_TRUE(button.isPressed()) << "held across the frame render() runs";
  // Released before it is switched off, so the last reading shows the switched-off look and not a
  // press still held.
  world_.frame(1.0 / 60.0, {InputEvent::pointer(InputEvent::Type::PointerUp, 0, centre)});
  button.interactable = false;
  const int off = render().at(centre)[0];
  EXPECT_EQ(atRest, 255);
  EXPECT_LT(held, 220);
  EXPECT_GT(held, 150) << "darker, still its colour";
  EXPECT_LT(off, held) << "switched off reads as greyed and faded";
}

TEST_F(CanvasRendering, RotatedElementsCoverTheirRotatedRect) {
  GameObject& o = createElement(root_, "Bar");
  RectTransform& rt = *RectTransform::of(o);
  rt.sizeDelta = {40, 240};
  o.addComponent<Panel>().colour = kGreen;
  for (float degrees : {90.0f, 30.0f}) {
    SCOPED_TRACE(degrees);
    o.transform().setLocalEulerAngles({0, 0, degrees});
    const Pixels p = render();
    if (degrees == 90.0f) {
      ASSERT_GT(rt.screenRect().width(), rt.screenRect().height());  // the tall bar lies flat
    }
    int inside = 0;
    for (int y = 0; y < p.height; y += 3) {
      for (int x = 0; x < p.width; x += 3) {
        // The middle of the pixel, where coverage is decided. The loop takes every third pixel in
        // both directions to keep the comparison quick.
        const Vec2 centre(x + 0.5f, y + 0.5f);
        const bool in = rt.containsScreenPoint(centre);
        // Pixels on the edge may go either way.
        if (in != rt.containsScreenPoint(centre + Vec2(1.5f, 1.5f)) ||
            in != rt.containsScreenPoint(centre - Vec2(1.5f, 1.5f)) ||
            in != rt.containsScreenPoint(centre + Vec2(1.5f, -1.5f)) ||
            in != rt.containsScreenPoint(centre - Vec2(1.5f, -1.5f)))
          continue;
        // Adds 1 for an inside sample. The total checked below makes sure the loop compared a real
        // area of the bar and didn't pass on background alone.
        inside += in;
        ASSERT_EQ(sameColour(p.at(x, y), bytes(kGreen)), in) << x << ", " << y;
      }
    }
    EXPECT_GT(inside, 1000);
  }
}

// A child draws over its parent, and a later sibling over both. In the parent's local units the
// child starts at 50 and the sibling at 100, so the samples at 25, 75 and 125 lie under one, two
// and three graphics, and the last one drawn must show.
TEST_F(CanvasRendering, LaterGraphicsDrawOverEarlierOnesAndShareDrawCallsPerTexture) {
  Texture white;
  white.path = "test/white";
  white.width = white.height = 1;
  white.rgba = {255, 255, 255, 255};
  world_.scene.textures().add(white);

  Image& parent = image(root_, "Parent", {100, 100}, {200, 200}, kRed);
  image(parent.gameObject(), "Child", {50, 50}, {200, 200}, kGreen);
  Image& sibling = image(root_, "Sibling", {200, 200}, {200, 200}, kBlue);
  const Pixels p = render();
  EXPECT_TRUE(sameColour(p.at(screenOf(parent, {25, 25})), bytes(kRed)));
  EXPECT_TRUE(sameColour(p.at(screenOf(parent, {75, 75})), bytes(kGreen)));
  EXPECT_TRUE(sameColour(p.at(screenOf(parent, {125, 125})), bytes(kBlue)));
  // Three graphics without a sprite go out in a single call.
  EXPECT_EQ(renderer_.lastDrawCalls(), 1u);

  // The sibling is drawn last, so giving it a texture of its own splits the batch once: two calls.
  sibling.sprite = white.path;
  render();
  EXPECT_EQ(renderer_.lastDrawCalls(), 2u);
}

// The "shown" case is the control: it proves that the panel is visible when nothing hides it, so
// the empty screens of the other cases mean something.
TEST_F(CanvasRendering, HiddenGraphicsAreNotDrawn) {
  struct Case {
    const char* what;
    std::function<void(GameObject& parent, GameObject& panel)> hide;
    bool visible;
  } cases[] = {
      {"shown", [](GameObject&, GameObject&) {}, true},
      {"inactive", [](GameObject&, GameObject& o) { o.setActive(false); }, false},
      {"inactive parent", [](GameObject& parent, GameObject&) { parent.setActive(false); }, false},
      {"disabled image",
       [](GameObject&, GameObject& o) { o.getComponent<Image>()->setEnabled(false); }, false},
      {"transparent colour",
       [](GameObject&, GameObject& o) { o.getComponent<Image>()->colour.w = 0; }, false},
      {"faded out",
       [](GameObject& parent, GameObject&) { parent.addComponent<FadeGroup>().alpha = 0; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case and destroyed at its end, because the hiders leave lasting changes
    // such as an added FadeGroup. The panel's component is a Panel, which they reach through
    // getComponent<Image>().
    GameObject& parent = box(root_, "Parent", {0, 0}, {400, 400});
    GameObject& panel = box(parent, "Panel", {100, 100}, {100, 100});
    panel.addComponent<Panel>().colour = kRed;
    c.hide(parent, panel);
    EXPECT_EQ(boxWhere(render(), isInk).empty(), !c.visible);
    world_.scene.destroy(parent);
  }
}

// ---- Text --------------------------------------------------------------------

// Coloured pixels of a text: a glyph pixel is the run's colour times coverage over black.
TEST_F(CanvasRendering, TextDrawsEachRunInItsMarkUpColour) {
  // The mark-up colours the first run; the rest falls back to the text's own colour, blue. The
  // second run begins with the space, and its origin is the dividing line between the two colours.
  Text& t = text(root_, {100, 200}, {400, 60}, "<color=#f00>red</color> blue", 24.0f);
  t.colour = kBlue;
  const Pixels p = render();
  const TextLayout& layout = t.layout();
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].runs.size(), 2u);
  const float split = screenOf(t, layout.lines[0].runs[1].origin).x;

  const auto red = [](const Rgba& c) { return c[0] > 0 && c[1] == 0 && c[2] == 0; };
  const auto blue = [](const Rgba& c) { return c[2] > 0 && c[0] == 0 && c[1] == 0; };
  const PixelBox reds = boxWhere(p, red), blues = boxWhere(p, blue);
  EXPECT_GT(reds.count, 100);
  EXPECT_GT(blues.count, 100);
  EXPECT_LE(reds.max.x, split + 1.0f);
  EXPECT_GE(blues.min.x, split);
  // Every glyph pixel is one of the two colours.
  EXPECT_EQ(boxWhere(p, isInk).count, reds.count + blues.count);
}

TEST_F(CanvasRendering, ACanvasWithoutAFontMeasuresAndDrawsWithTheRenderersFont) {
  // Undoes what SetUp() did, so the frame inside render() runs without a font and the renderer has
  // to supply its own to the canvas before the text can be drawn.
  canvas_.font = nullptr;
  text(root_, {100, 200}, {400, 60}, "Font", 24.0f);
  const Pixels p = render();
  EXPECT_EQ(canvas_.font, renderer_.font());
  EXPECT_FALSE(boxWhere(p, isInk).empty());
}

// At an on-screen size, each glyph shows its rasterisation texel for pixel, with no blur.
TEST_F(CanvasRendering, GlyphsAreDrawnAtTheirOnScreenPixelSize) {
  for (Vec2 screen : {Vec2(1280, 720), Vec2(1024, 768)}) {
    SCOPED_TRACE(screen.y);
    Text& t = text(root_, {100, 200}, {200, 80}, "g", 30.0f);
    const Pixels p = render(screen);
    // The font size is in canvas units; times the scale factor and rounded, it gives the pixel
    // size the glyph should be rasterised at. The two screen sizes test this with different
    // scales.
    const int pixelSize = int(std::lround(30.0f * canvas_.scaleFactor()));
    const GlyphBitmap glyph = renderer_.font()->renderGlyph(U'g', pixelSize);
    const PixelBox ink = boxWhere(p, isInk);
    ASSERT_EQ(ink.max - ink.min, Vec2(glyph.width, glyph.height));
    // The pen is snapped to whole pixels, without which the texels would fall between pixels and
    // blur. top is the height of the bitmap's upper edge above the baseline: with a top of 14 and
    // a height of 20, the ink starts 6 pixels below the pen.
    const Vec2 pen = glm::round(screenOf(t, t.layout().lines[0].runs[0].origin));
    EXPECT_EQ(ink.min, pen + Vec2(glyph.left, glyph.top - glyph.height));
    // Bitmap rows run from the top down and framebuffer rows from the bottom up, so row 0 is
    // compared with the pixels at max.y - 1. Over black, the red channel is the coverage itself.
    for (int row = 0; row < glyph.height; ++row)
      for (int col = 0; col < glyph.width; ++col)
        ASSERT_NEAR(p.at(int(ink.min.x) + col, int(ink.max.y) - 1 - row)[0],
                    glyph.coverage[size_t(row * glyph.width + col)], 1)
            << col << ", " << row;
    // Otherwise the next screen size would show two letters and the ink box would span both.
    world_.scene.destroy(t.gameObject());
  }
}

// Glyphs collected before their page grows in the same frame are drawn from the same texels
// as in the next frame, when the page had grown already (62 glyphs of about 40 by 50 pixels
// do not fit the first page's 256 by 256).
TEST_F(CanvasRendering, GlyphsShowTheirOwnTexelsAfterTheirPageGrewInTheSameFrame) {
  // Set here as well as in render(), because the scale factor is read before render() is called.
  world_.app.setScreenSize({1280, 720});
  const float units = 1.0f / canvas_.scaleFactor();  // a pixel
  // Multiplying by units cancels the canvas scale: the element fills the screen and the letters
  // are 60 pixels high.
  text(root_, {0, 0}, Vec2(1280, 720) * units,
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789", 60.0f * units);
  // The order is the test: the first render() has to grow the page while it collects glyphs, and
  // the second finds them all in place. The two images must match byte for byte.
  const Pixels growing = render();
  const Pixels grown = render();
  EXPECT_GT(boxWhere(grown, isInk).count, 10000);
  EXPECT_EQ(growing.rgba, grown.rgba);
}

// Each line of the layout is one band of ink rows, inside that line's ascent and descent.
TEST_F(CanvasRendering, WrappedTextOccupiesTheLinesTheLayoutGives) {
  Text& t = text(root_, {100, 60}, {220, 400},
                 "The quick brown fox jumps over the lazy dog again and again", 20.0f);
  const Pixels p = render();
  const TextLayout& layout = t.layout();
  ASSERT_GE(layout.lines.size(), 3u);

  std::vector<std::pair<int, int>> bands;  // ink rows, bottom to top
  for (int y = 0; y < p.height; ++y) {
    bool inked = false;
    for (int x = 0; x < p.width && !inked; ++x) inked = isInk(p.at(x, y));
    if (!inked) continue;
    // An inked row that doesn't follow directly on the last one opens a new band: rows 10, 11 and
    // 14 give {10, 11} and {14, 14}. Both ends are inclusive.
    if (bands.empty() || bands.back().second != y - 1) bands.push_back({y, y});
    bands.back().second = y;
  }
  ASSERT_EQ(bands.size(), layout.lines.size());
  const Font& font = *renderer_.font();
  for (size_t k = 0; k < bands.size(); ++k) {
    const TextLine& line = layout.lines[layout.lines.size() - 1 - k];
    // The descender is negative, so adding it to the baseline goes below the line. One pixel of
    // slack allows for glyphs snapped to whole pixels.
    const float bottom = screenOf(t, {0, line.baseline + font.descender(20.0f)}).y;
    const float top = screenOf(t, {0, line.baseline + font.ascender(20.0f)}).y;
    EXPECT_GE(bands[k].first, std::floor(bottom) - 1) << k;
    EXPECT_LE(bands[k].second + 1, std::ceil(top) + 1) << k;
  }
}

TEST_F(CanvasRendering, TextSitsWhereItsAlignmentPlacesTheLine) {
  const TextAnchor anchors[] = {TextAnchor::UpperLeft, TextAnchor::MiddleCenter,
                                TextAnchor::LowerRight, TextAnchor::UpperRight};
  Text& t = text(root_, {100, 100}, {500, 200}, "Align me", 24.0f);
  const Font& font = *renderer_.font();
  for (TextAnchor anchor : anchors) {
    SCOPED_TRACE(int(anchor));
    t.alignment = anchor;
    const Pixels p = render();
    // at() throws on an empty layout, which fails the test instead of reading past the end.
    const TextLine& line = t.layout().lines.at(0);
    const Vec2 lo = screenOf(t, {line.runs[0].origin.x, line.baseline + font.descender(24.0f)});
    const Vec2 hi =
        screenOf(t, {line.runs[0].origin.x + line.width, line.baseline + font.ascender(24.0f)});
    const PixelBox ink = boxWhere(p, isInk);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.min.x, lo.x - 1);
    EXPECT_GE(ink.min.y, lo.y - 1);
    EXPECT_LE(ink.max.x, hi.x + 1);
    EXPECT_LE(ink.max.y, hi.y + 1);
    // Lying inside the box isn't enough, since a stray dot would too; the ink must also span at
    // least 80 % of the line's measured width.
    EXPECT_GT(ink.max.x - ink.min.x, 0.8f * (hi.x - lo.x));
  }
}

TEST(CanvasRenderer, NamesTheMissingFontInItsError) {
  gl::TextureCache textures;
  CanvasRenderer renderer(textures);
  std::string error;
  // No window is opened here, so the font has to be looked up before any GL work. The message must
  // name the family, fit on one line and leave the renderer without a font.
  EXPECT_FALSE(renderer.init(error, "No Such Family Xq"));
  EXPECT_NE(error.find("No Such Family Xq"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_EQ(renderer.font(), nullptr);
}

TEST(CanvasRenderer, AMissingDisplayFaceIsToldAndTheTextFaceStandsIn) {
  gl::TextureCache textures;
  CanvasRenderer renderer(textures);
  std::string error;
  testing::internal::CaptureStderr();
  // No context: the fonts open, then the shaders fail; the fonts are what is checked here.
  renderer.init(error, FontLibrary::kDefaultFamily, "No Such Display Xq");
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("No Such Display Xq"), std::string::npos) << told;
  EXPECT_NE(told.find("DejaVu Sans"), std::string::npos) << "says what stands in: " << told;
  EXPECT_EQ(renderer.displayFont(), renderer.font());
  // Without this, two null fonts would pass the equality above.
  ASSERT_NE(renderer.font(), nullptr);
}

// ---- Glyph atlas ---------------------------------------------------------------

TEST(GlyphAtlas, PacksGlyphsWithoutOverlapGrowingThenOpeningPages) {
  FontLibrary fonts;
  const FontResult font = fonts.open();
  ASSERT_TRUE(font) << font.error;
  // Pages start at 64 pixels and may grow to 128. Twenty-six letters at size 40 need more than one
  // full page, so both growing and opening a new page take place.
  GlyphAtlas atlas(64, 128);
  const std::u32string letters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // The addresses are kept while more glyphs are added, so the atlas must hand out references that
  // survive both a growing page and a new one.
  std::vector<const gl::AtlasGlyph*> placed;
  for (char32_t c : letters) placed.push_back(&atlas.glyph(*font.font, 40, c));

  ASSERT_GE(atlas.pages().size(), 2u);
  EXPECT_EQ(atlas.pages()[0].width, 128);
  for (size_t i = 0; i < letters.size(); ++i) {
    const gl::AtlasGlyph& g = *placed[i];
    const GlyphBitmap bitmap = font.font->renderGlyph(letters[i], 40);
    ASSERT_EQ(g.width, bitmap.width);
    ASSERT_EQ(g.height, bitmap.height);
    EXPECT_EQ(g.left, bitmap.left);
    EXPECT_EQ(g.top, bitmap.top);
    // Texels hold the bitmap, flipped to bottom-up rows, even after their page grew.
    const GlyphAtlas::Page& page = atlas.pages()[g.page];
    for (int row = 0; row < g.height; ++row)
      for (int col = 0; col < g.width; ++col)
        ASSERT_EQ(page.coverage[size_t((g.y + g.height - 1 - row) * page.width + g.x + col)],
                  bitmap.coverage[size_t(row * g.width + col)]);
    for (size_t j = 0; j < i; ++j) {
      const gl::AtlasGlyph& o = *placed[j];
      // Two glyphs are apart if they are on different pages or if one ends where the other begins,
      // or earlier, along either axis. Touching edges are allowed.
      const bool apart = o.page != g.page || o.x + o.width <= g.x || g.x + g.width <= o.x ||
                         o.y + o.height <= g.y || g.y + g.height <= o.y;
      EXPECT_TRUE(apart) << char(letters[i]) << " overlaps " << char(letters[j]);
    }
  }

  // Asking again for a glyph already placed must return the same entry and leave the page's
  // version alone, as its texels haven't changed.
  const unsigned version = atlas.pages()[0].version;
  EXPECT_EQ(&atlas.glyph(*font.font, 40, U'A'), placed[0]);
  EXPECT_EQ(atlas.pages()[0].version, version);
  // Another pixel size is another glyph; one too big for any page is left out.
  EXPECT_NE(&atlas.glyph(*font.font, 20, U'A'), placed[0]);
  EXPECT_TRUE(atlas.glyph(*font.font, 400, U'W').empty());
}

// ---- A sample canvas, for looking at -------------------------------------------

TEST_F(CanvasRendering, DrawsASampleCanvasAndSavesScreenshots) {
  Texture round;
  round.path = "test/round";
  round.width = round.height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The distance from the centre of the 64 by 64 texture, scaled so that 1 is the rim of the
      // disc. The shade falls from nearly 255 in the middle to 200 at the rim; beyond it alpha is
      // 0 and the shade stays at 200.
      const float d = glm::length(Vec2(x - 31.5f, y - 31.5f)) / 32.0f;
      const uint8_t shade = uint8_t(200 + 55 * (1 - d) * (d < 1));
      round.rgba.insert(round.rgba.end(), {shade, shade, shade, uint8_t(d < 1 ? 255 : 0)});
    }
  world_.scene.textures().add(round);

  Image& panel = image(root_, "Panel", {40, 40}, {560, 400}, {0.1f, 0.15f, 0.25f, 0.9f});
  GameObject& p = panel.gameObject();
  text(p, {20, 340}, {520, 50}, "<color=#ffd040>Settings</color>", 32.0f);

  Image& button = image(p, "PlayBtn", {20, 250}, {200, 64}, {0.2f, 0.6f, 0.3f, 1});
  Text& label = text(button.gameObject(), {0, 0}, {200, 64}, "Play", 28.0f);
  label.alignment = TextAnchor::MiddleCenter;

  GameObject& slider = box(p, "Music", {20, 200}, {300, 20});
  slider.addComponent<Image>().colour = {0.3f, 0.3f, 0.3f, 1};
  Image& fill = image(slider, "Fill", {0, 0}, {300, 20}, {0.9f, 0.6f, 0.1f, 1});
  // 0.6 of 300 units fills the track up to 180. The samples at 120 and 250 below lie on either
  // side of that and clear of the handle, which covers 160 to 200.
  fill.fillAmount = 0.6f;
  Image& handle = image(slider, "Handle", {160, -10}, {40, 40}, {1, 1, 1, 1});
  handle.sprite = round.path;

  Text& paragraph = text(p, {20, 20}, {520, 160},
                         "Pocket all your <color=#fff>white</color> coins before your opponent "
                         "pockets the <color=#f44>red queen</color>, then cover her with a coin "
                         "of your own on the next shot.",
                         18.0f);
  paragraph.colour = {0.8f, 0.8f, 0.8f, 1};

  // The variable chooses where the pictures are kept; without it they go to the test framework's
  // temporary directory. The file names carry the screen width, as in canvas-1280.png.
  const char* dir = std::getenv("CARROM_SCREENSHOT_DIR");
  const std::filesystem::path out = dir ? dir : testing::TempDir();
  for (Vec2 screen : {Vec2(1280, 720), Vec2(1024, 768)}) {
    SCOPED_TRACE(screen.x);
    const Pixels px = render(screen);
    const auto file = out / ("canvas-" + std::to_string(int(screen.x)) + ".png");
    EXPECT_TRUE(writePng(file.string(), px.width, px.height, px.rgba)) << file;

    // The label's fully covered glyph pixels land on the button.
    const Rect buttonRect = button.rectTransform()->screenRect();
    // Counts pixels within 2 of pure white inside the green button. The soft edges of the letters
    // are blends and don't count.
    int whiteOnButton = 0;
    for (int y = int(buttonRect.min.y); y < int(buttonRect.max().y); ++y)
      for (int x = int(buttonRect.min.x); x < int(buttonRect.max().x); ++x)
        whiteOnButton += sameColour(px.at(x, y), {255, 255, 255});
    EXPECT_GT(whiteOnButton, 50);
    // The slider's fill stops at 60 % of its track; the round sprite's corners stay clear.
    EXPECT_TRUE(sameColour(px.at(screenOf(fill, {120, 10})), bytes({0.9f, 0.6f, 0.1f, 1}), 3));
    EXPECT_TRUE(sameColour(px.at(screenOf(fill, {250, 10})), bytes({0.3f, 0.3f, 0.3f, 1}), 3));
    // The handle is 40 units wide, so this is the middle of the disc. Its shade there is just
    // under 255, hence the wider tolerance.
    EXPECT_TRUE(sameColour(px.at(screenOf(handle, {20, 20})), {255, 255, 255}, 3));
    // The first point is in the handle's top left corner, outside the disc, and the second just
    // outside the handle. Both are above the track, so both must show the panel behind.
    EXPECT_TRUE(sameColour(px.at(screenOf(handle, {1, 39})), px.at(screenOf(handle, {-3, 43}))));
  }
}

}  // namespace
