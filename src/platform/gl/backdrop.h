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
  // Binds a framebuffer of `pixels` (colour and depth) to draw into; false when the driver
  // cannot make one.
  bool begin(Vec2 pixels);
  // Blurs what was drawn by `blur` (0: not at all, 1: a 1-4-6-4-1 weighting of each pixel's
  // five by five), scales it up over the whole of `target`, `size` pixels, and leaves
  // `target` bound.
  void finish(GLuint target, Vec2 size, float blur);
  // Frees the buffers until the next begin().
  void release();

 private:
  struct Pass {
    GlName framebuffer, colour;
  };
  bool resize(int width, int height);
  void drawFrom(const Pass& source, GLuint target, Vec2 size) const;

  std::optional<Program> blur_, scale_;
  GLint offsetUniform_ = -1;
  GlName emptyArray_;
  int width_ = 0, height_ = 0;
  bool failed_ = false;
  Pass drawn_, blurred_;
  GlName depth_;
};

}  // namespace engine::gl
