#pragma once
// Draws the scene's Canvas over whatever is in the framebuffer: every graphic in the canvas's
// draw order, in screen pixels, with premultiplied-alpha blending and no depth test.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/gl/frameSignature.h"
#include "platform/gl/glCommon.h"
#include "platform/gl/glyphAtlas.h"
#include "platform/ui/font.h"
#include "platform/ui/rectTransform.h"

namespace engine {
class Scene;
}

namespace engine::ui {
class Graphic;
class Image;
class Text;
}  // namespace engine::ui

namespace engine::gl {

class CanvasRenderer {
 public:
  // Sprites are uploaded through `textures`, which the scene renderer may share.
  explicit CanvasRenderer(TextureCache& textures);
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // Needs a current GLES 3 context. False with one line for the user in `error` when the
  // font cannot be found or the shaders do not build. A missing display face is told on
  // stderr once and replaced by the text face.
  bool init(std::string& error, const std::string& fontFamily = ui::FontLibrary::kDefaultFamily,
            const std::string& displayFamily = ui::FontLibrary::kDisplayFamily);
  // The fonts init() opened; a canvas without fonts is given these at its first render,
  // so its text is measured and hit-tested with the faces it is drawn with.
  const ui::Font* font() const { return font_; }
  const ui::Font* displayFont() const { return displayFont_; }

  // Draws the scene's canvas, if it has one, into a drawable of this many pixels. Leaves
  // blending on and the depth test, face culling and scissor test off.
  void render(Scene& scene, Vec2 drawableSize);
  // The two halves of render(): what to draw (no GL calls) and the drawing. Given the
  // drawable's size, prepare() leaves out a plain colour under every other graphic that covers
  // the whole drawable (a menu's dim) and gives it by shade(), for the scene to lay over itself.
  void prepare(Scene& scene, std::optional<Vec2> takeShadeOver = std::nullopt);
  void draw(Vec2 drawableSize);
  // The colour (straight, with its alpha) the last prepare() left out; alpha 0 when none.
  const Vec4& shade() const { return shade_; }
  // Of what the last prepare() would draw.
  void sign(FrameSignature& signature) const;
  // GL draw calls of the last render: one per run of graphics sharing a texture.
  size_t lastDrawCalls() const { return batches_.size(); }

 private:
  struct Vertex {
    Vec2 position;  // pixels, origin bottom-left
    Vec2 texel;     // texel coordinates, made 0..1 in the shader
    Vec4 colour;    // straight alpha
  };
  // A texture the vertices' texel coordinates are in.
  struct Source {
    GLuint texture;
    Vec2 texels;  // its size, unless it is a glyph page
    // A page of the glyph atlas: white, its one channel as alpha; its size is read as drawn.
    std::optional<size_t> page = std::nullopt;
  };
  struct Batch {
    Source source;
    GLsizei first, count;
  };

  void collect(Scene& scene, std::optional<Vec2> takeShadeOver);
  bool takeShade(const ui::Graphic& graphic, Vec2 drawableSize);
  void addImage(Scene& scene, const ui::Image& image);
  void addSliced(const ui::Image& image, const Source& source, const Vec4& colour);
  void addText(const ui::Text& text);
  void addGlyph(const AtlasGlyph& glyph, const ui::Affine2& toScreen, Vec2 pen, float unitsPerTexel,
                const Vec4& colour);
  // Triangles around the first vertex, batched with the previous ones when the texture matches.
  void addFan(const Source& source, std::span<const Vertex> fan);
  Vec2 pageSize(size_t page) const;

  TextureCache& textures_;
  ui::FontLibrary fonts_;
  const ui::Font* font_ = nullptr;
  const ui::Font* displayFont_ = nullptr;
  std::optional<Program> program_;
  GLint screenUniform_ = -1, textureUniform_ = -1, coverageUniform_ = -1, perTexelUniform_ = -1;
  std::optional<VertexArray> quads_;
  GlyphAtlas atlas_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  Vec4 shade_{0.0f};
};

}  // namespace engine::gl
