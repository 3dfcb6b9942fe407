/*
 * Turns the scene's canvas into one list of coloured, textured triangles and draws it over the
 * bound framebuffer. prepare() walks the graphics in order, turning images and text into vertices
 * already in screen pixels, grouped into batches by texture; draw() uploads the glyph atlas and
 * the vertices and issues one call per batch. Between the two, sign() can describe the prepared
 * picture. Batches hold positions in the shared vertex list, so both last until the next
 * prepare().
 */
#include "platform/gl/canvasRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iostream>

#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/controls.h"
#include "platform/ui/graphics.h"
#include "platform/ui/utf8.h"

namespace engine::gl {

namespace {

// Positions arrive in pixels from the lower left corner. Texture coordinates stay in texels until
// here, so a glyph page may grow after its vertices were made.
const char* const kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_texel;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screen;
uniform vec2 u_perTexel;  // 1 / the texture's size
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_texel * u_perTexel;
  v_colour = a_colour;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A 2048-texel page needs highp to address single texels. Glyph pages hold coverage in their
// red channel (WebGL has no texture swizzle to make it alpha).
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_texture;
uniform float u_coverage;
in vec2 v_uv;
in vec4 v_colour;
out vec4 fragColour;
void main() {
  vec4 t = texture(u_texture, v_uv);
  vec4 c = mix(t, vec4(1.0, 1.0, 1.0, t.r), u_coverage) * v_colour;
  fragColour = vec4(c.rgb * c.a, c.a);
}
)";

// The third component of 1 lets the matrix's translation apply.
Vec2 apply(const ui::Affine2& m, const Vec2& p) { return Vec2(m * Vec3(p, 1.0f)); }

}  // namespace

CanvasRenderer::CanvasRenderer(TextureCache& textures) : textures_(textures) {}

// The interface font and the shader program are required: without either this returns false with
// the reason. A missing display font is only reported, and the interface font takes its place.
bool CanvasRenderer::init(std::string& error, const std::string& fontFamily,
                          const std::string& displayFamily) {
  const ui::FontResult found = fonts_.open(fontFamily);
  if (!found) {
    error = "no font for the interface: " + found.error;
    return false;
  }
  font_ = found.font;
  const ui::FontResult display = fonts_.open(displayFamily);
  if (!display)
    std::cerr << "carrom: no display font, titles use " << font_->family() << ": " << display.error
              << "\n";
  displayFont_ = display ? display.font : font_;
  program_ = Program::build("canvas", kVertexShader, kFragmentShader, error);
  if (!program_) return false;
  screenUniform_ = program_->uniform("u_screen");
  textureUniform_ = program_->uniform("u_texture");
  coverageUniform_ = program_->uniform("u_coverage");
  perTexelUniform_ = program_->uniform("u_perTexel");
  // The numbers 0 to 2 are the attribute locations declared in kVertexShader.
  quads_.emplace(std::vector<VertexAttribute>{{0, 2, GL_FLOAT, false, offsetof(Vertex, position)},
                                              {1, 2, GL_FLOAT, false, offsetof(Vertex, texel)},
                                              {2, 4, GL_FLOAT, false, offsetof(Vertex, colour)}},
                 GLsizei(sizeof(Vertex)), false);
  return true;
}

void CanvasRenderer::render(Scene& scene, Vec2 drawableSize) {
  prepare(scene);
  draw(drawableSize);
}

// When `takeShadeOver` gives a drawable size, a first graphic that evenly covers it is left out of
// the batches and kept in `shade_`, which otherwise stays fully transparent. Without a program the
// lists stay empty, so draw() returns before it needs one.
void CanvasRenderer::prepare(Scene& scene, std::optional<Vec2> takeShadeOver) {
  vertices_.clear();
  batches_.clear();
  shade_ = Vec4(0.0f);
  if (program_) collect(scene, takeShadeOver);
}

// Where a batch starts need not be added: batches follow one another without gaps, so the counts
// imply it.
void CanvasRenderer::sign(FrameSignature& signature) const {
  signature.add(shade_);
  signature.addBytes(vertices_.data(), vertices_.size() * sizeof(Vertex));
  for (const Batch& b : batches_) {
    signature.add(b.source.texture);
    signature.add(b.count);
  }
}

void CanvasRenderer::collect(Scene& scene, std::optional<Vec2> takeShadeOver) {
  ui::Canvas* canvas = ui::findCanvas(scene);
  if (!canvas) return;
  if (!canvas->font) canvas->font = font_;
  if (!canvas->displayFont) canvas->displayFont = displayFont_;
  bool first = true;
  for (const ui::Graphic* graphic : canvas->graphics()) {
    // Skipped before `first` is cleared, so an invisible graphic at the bottom does not keep the
    // shade above it from being taken.
    if (!graphic->rectTransform() || graphic->effectiveAlpha() <= 0.0f) continue;
    // Only the lowest visible graphic qualifies: a later one would have to shade the graphics
    // beneath it as well as the scene.
    const bool taken = first && takeShadeOver && takeShade(*graphic, *takeShadeOver);
    first = false;
    if (taken) continue;
    if (const auto* image = dynamic_cast<const ui::Image*>(graphic)) {
      addImage(scene, *image);
    } else if (const auto* text = dynamic_cast<const ui::Text*>(graphic)) {
      addText(*text);
    }
  }
}

// An untextured, unturned image whose rect covers the drawable: its colour is the same
// wherever it is drawn, so it can be laid over the scene where the scene is shaded.
bool CanvasRenderer::takeShade(const ui::Graphic& graphic, Vec2 drawableSize) {
  const auto* image = dynamic_cast<const ui::Image*>(&graphic);
  if (!image || !image->sprite.empty() || image->fillAmount < 1.0f) return false;
  const ui::Affine2 toScreen = image->rectTransform()->localToScreen();
  // Off-diagonal terms mean a turned or skewed image, whose corner points alone would not prove
  // that it covers the drawable.
  if (toScreen[0].y != 0.0f || toScreen[1].x != 0.0f) return false;
  const ui::Rect rect = image->drawRect();
  // Sorted by min and max below, because a mirrored image swaps its corners. On an 800 by 600
  // drawable, (-10, 0) to (810, 600) covers; a left edge at 1 does not.
  const Vec2 a = apply(toScreen, rect.min), b = apply(toScreen, rect.max());
  if (glm::any(glm::greaterThan(glm::min(a, b), Vec2(0.0f))) ||
      glm::any(glm::lessThan(glm::max(a, b), drawableSize)))
    return false;
  // The same product as in addImage(), so the shade has the same colour whichever way it is drawn.
  shade_ = Vec4(Vec3(image->colour), image->effectiveAlpha()) * ui::stateTint(*image);
  return true;
}

void CanvasRenderer::addImage(Scene& scene, const ui::Image& image) {
  // Points are fractions of the image's rect, used below for both position and texel; fewer than
  // three enclose no area.
  const std::vector<Vec2> polygon = image.fillPolygon();
  if (polygon.size() < 3) return;
  const Texture* sprite = image.sprite.empty() ? nullptr : scene.textures().find(image.sprite);
  GLuint texture = sprite ? textures_.get(*sprite) : 0;
  // Decided before the white texture steps in: afterwards `texture` would no longer tell whether
  // `sprite` may be read.
  const Vec2 texels = texture ? Vec2(sprite->width, sprite->height) : Vec2(1.0f);
  if (!texture) texture = textures_.white();

  const Vec4 colour = Vec4(Vec3(image.colour), image.effectiveAlpha()) * ui::stateTint(image);
  // A partly filled image takes the plain path even with borders, since the nine pieces ignore the
  // fill polygon.
  if (sprite && image.sliceBorder != Vec4(0.0f) && image.fillAmount >= 1.0f) {
    addSliced(image, {texture, texels}, colour);
    return;
  }
  const ui::Rect rect = image.drawRect();
  const ui::Affine2 toScreen = image.rectTransform()->localToScreen();
  std::vector<Vertex> fan;
  fan.reserve(polygon.size());
  for (const Vec2& p : polygon)
    fan.push_back({apply(toScreen, rect.min + p * rect.size), p * texels, colour});
  addFan({texture, texels}, fan);
}

// Three columns and three rows: fixed corners, edges stretched along one axis, a stretched
// middle. Borders larger than the element shrink together so the corners meet.
void CanvasRenderer::addSliced(const ui::Image& image, const Source& source, const Vec4& colour) {
  const Vec2 texels = source.texels;
  const ui::Rect rect = image.drawRect();
  const Vec4& b = image.sliceBorder;  // left, bottom, right, top
  // Units per texel; by default the sprite's height fits the rect's, so 100 texels on 50 units
  // give 0.5 and a 20-texel border takes 10 units.
  float k = image.sliceUnitsPerTexel > 0.0f ? image.sliceUnitsPerTexel : rect.size.y / texels.y;
  // Borders of 40 and 40 texels on a rect 30 units wide limit this to 0.375: 15 units each,
  // meeting in the middle. The small minimum avoids dividing by zero without borders.
  k = std::min(
      {k, rect.size.x / std::max(b.x + b.z, 1e-3f), rect.size.y / std::max(b.y + b.w, 1e-3f)});
  const std::array<float, 4> xs{rect.min.x, rect.min.x + b.x * k, rect.max().x - b.z * k,
                                rect.max().x};
  const std::array<float, 4> ys{rect.min.y, rect.min.y + b.y * k, rect.max().y - b.w * k,
                                rect.max().y};
  // Cut at the full border widths in texels, whatever the scale above, so a shrunken corner still
  // shows its whole part of the sprite.
  const std::array<float, 4> us{0.0f, b.x, texels.x - b.z, texels.x};
  const std::array<float, 4> vs{0.0f, b.y, texels.y - b.w, texels.y};
  const ui::Affine2 toScreen = image.rectTransform()->localToScreen();
  for (size_t row = 0; row < 3; ++row)
    for (size_t col = 0; col < 3; ++col) {
      auto corner = [&](size_t c, size_t r) {
        return Vertex{apply(toScreen, {xs[c], ys[r]}), {us[c], vs[r]}, colour};
      };
      const std::array<Vertex, 4> quad{corner(col, row), corner(col + 1, row),
                                       corner(col + 1, row + 1), corner(col, row + 1)};
      addFan(source, quad);
    }
}

void CanvasRenderer::addText(const ui::Text& text) {
  const ui::Font* font = text.font();
  if (!font) return;
  const ui::TextLayout& layout = text.layout();
  const ui::Affine2 toScreen = text.rectTransform()->localToScreen();
  // Rasterised at the size the text shows on screen, so one texel covers about one pixel.
  const float pixelsPerUnit = glm::length(Vec2(toScreen[0]));
  // A 20-unit font at 1.27 pixels per unit is 25.4 pixels, rasterised at 25; the minimum of 1
  // keeps the next division valid.
  const int pixelSize = std::max(1, int(std::lround(layout.fontSize * pixelsPerUnit)));
  // Taken from the rounded size, 20 / 25 = 0.8 in that case, so the quads keep the layout's size
  // and the rounding only stretches texels slightly.
  const float unitsPerTexel = layout.fontSize / float(pixelSize);
  const float groupAlpha = text.groupAlpha();
  const Vec4 tint = ui::stateTint(text);
  for (const ui::TextLine& line : layout.lines) {
    for (const ui::PlacedRun& run : line.runs) {
      // Each run brings its own colour and alpha; group alpha and state tint apply to the whole
      // text.
      const Vec4 colour = Vec4(Vec3(run.colour), run.colour.w * groupAlpha) * tint;
      Vec2 pen = run.origin;
      for (char32_t c : ui::decodeUtf8(run.text)) {
        addGlyph(atlas_.glyph(*font, pixelSize, c), toScreen, pen, unitsPerTexel, colour);
        // Advances by the layout's font size, not the rounded pixel size, so rounding errors do
        // not add up along a line.
        pen.x += font->advance(c, layout.fontSize);
      }
    }
  }
}

void CanvasRenderer::addGlyph(const AtlasGlyph& glyph, const ui::Affine2& toScreen, Vec2 pen,
                              float unitsPerTexel, const Vec4& colour) {
  // Nothing to draw, as for a space; the caller still moves the pen.
  if (glyph.empty()) return;
  // Whole-pixel pen positions put texel centres on pixel centres: crisp, unblurred glyphs.
  const Vec2 penOnScreen = apply(toScreen, pen);
  // One shift for all four corners, so the glyph moves without changing shape: a pen at 10.3
  // pixels shifts by -0.3.
  const Vec2 snap = glm::round(penOnScreen) - penOnScreen;
  const Vec2 size(glyph.width, glyph.height);
  // The lower left corner, with y upwards: a glyph 15 texels high whose top is 12 above the pen
  // reaches 3 below it.
  const Vec2 lo = pen + Vec2(glyph.left, glyph.top - glyph.height) * unitsPerTexel;
  const Vec2 hi = lo + size * unitsPerTexel;
  const Vec2 t0(glyph.x, glyph.y), t1 = t0 + size;
  auto corner = [&](Vec2 local, Vec2 texel) {
    return Vertex{apply(toScreen, local) + snap, texel, colour};
  };
  const std::array<Vertex, 4> quad{corner(lo, t0), corner({hi.x, lo.y}, {t1.x, t0.y}),
                                   corner(hi, t1), corner({lo.x, hi.y}, {t0.x, t1.y})};
  // The size is left at zero because draw() reads the page's current one; the page number also
  // marks the batch as glyphs.
  addFan({atlas_.texture(glyph.page), Vec2(0.0f), glyph.page}, quad);
}

void CanvasRenderer::addFan(const Source& source, std::span<const Vertex> fan) {
  // Joins only the latest batch, even if an earlier one used the same texture: merging further
  // back would change which graphic covers which.
  if (batches_.empty() || batches_.back().source.texture != source.texture)
    batches_.push_back({source, GLsizei(vertices_.size()), 0});
  // Every triangle shares the first point, so a quad becomes 0-1-2 and 0-2-3, six vertices. The
  // outline must be one that such a fan fills, as a convex one is.
  for (size_t i = 1; i + 1 < fan.size(); ++i)
    vertices_.insert(vertices_.end(), {fan[0], fan[i], fan[i + 1]});
  batches_.back().count = GLsizei(vertices_.size()) - batches_.back().first;
}

// Read as drawn: a page grows when full, and its glyphs keep their texels.
Vec2 CanvasRenderer::pageSize(size_t page) const {
  const GlyphAtlas::Page& p = atlas_.pages()[page];
  return Vec2(p.width, p.height);
}

// Draws what the last prepare() collected; `drawableSize` must be in the pixels its positions were
// made for.
void CanvasRenderer::draw(Vec2 drawableSize) {
  if (batches_.empty()) return;
  // Collecting text may have added glyphs to the atlas, so their texels go to the textures before
  // a batch samples them.
  atlas_.upload();
  glViewport(0, 0, GLsizei(drawableSize.x), GLsizei(drawableSize.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Matches the fragment shader, which has already multiplied colour by alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->use();
  setUniform(screenUniform_, drawableSize);
  setUniform(textureUniform_, 0);
  quads_->setVertices(vertices_.data(), vertices_.size() * sizeof(Vertex), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.source.texture);
    const bool glyphs = b.source.page.has_value();
    // A batch holds either glyphs of one page or an image, so one switch serves all its vertices:
    // at 1 the red channel becomes alpha over white, at 0 the texel is used whole.
    setUniform(coverageUniform_, glyphs ? 1.0f : 0.0f);
    setUniform(perTexelUniform_, 1.0f / (glyphs ? pageSize(*b.source.page) : b.source.texels));
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
  }
  // Unbound so that later buffer or attribute calls elsewhere do not alter this vertex array.
  glBindVertexArray(0);
}

}  // namespace engine::gl
