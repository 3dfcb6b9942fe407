#pragma once
// The scene drawn at a fraction of the screen's pixels, softened and scaled up over it with
// filtering: behind a menu's shade on a software rasteriser, a soft backdrop for a fraction of
// a sharp one's cost.
#include <optional>
#include <string>

#include "platform/gl/glCommon.h"

namespace engine::gl {

class Backdrop {
 public:
  // False with the reason when the shaders do not build.
  bool init(std::string& error);
  // Readies drawing `pixels` of the scene into the lower left corner of `target` (`size`
  // pixels, single-sampled, with its own depth) and leaves `target` bound; false when the
  // driver cannot make the backdrop's pictures.
  bool begin(GLuint target, Vec2 pixels, Vec2 size);
  // Blurs what was drawn by `blur` (0: not at all, 1: a 1-4-6-4-1 weighting of each pixel's
  // five by five), scales it up over the whole target and leaves the target bound.
  void finish(float blur);
  // Frees the pictures until the next begin().
  void release();
  // The pixels of each picture held (zero when none): a step of a quarter of the target's
  // size each way, so that a fade through every size in between keeps one for long stretches.
  Vec2 capacity() const { return Vec2(capacity_); }

 private:
  struct Pass {
    GlName framebuffer, colour;
  };
  bool allocate(glm::ivec2 capacity);
  void drawFrom(const Pass& source, GLuint target, Vec2 pixels) const;

  std::optional<Program> blur_, scale_;
  GLint offsetUniform_ = -1;
  GLint blurSpanUniform_ = -1, extentUniform_ = -1, texelUniform_ = -1, scaleSpanUniform_ = -1;
  GlName emptyArray_;
  bool failed_ = false;
  // The scene is drawn in the target's corner, with the target's depth, and copied to
  // `drawn_`: the backdrop needs no depth buffer of its own.
  Pass drawn_, blurred_;
  glm::ivec2 capacity_{0}, pixels_{0};
  GLuint target_ = 0;
  Vec2 size_{0.0f};
};

}  // namespace engine::gl
