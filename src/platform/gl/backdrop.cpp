#include "platform/gl/backdrop.h"

#include <algorithm>

namespace engine::gl {

namespace {

// Two triangles over the whole target, texel coordinates 0..1 across it.
const char* const kVertexShader = R"(#version 300 es
out vec2 v_uv;
void main() {
  int i = gl_VertexID;
  vec2 corner = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i >= 4 ? 1.0 : 0.0);
  v_uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four filtered lookups `u_offset` (in 0..1 units) off the pixel: half a texel off weighs the
// three by three texels around it 1-2-1 in each direction; no offset copies.
const char* const kBlurShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_source;
uniform vec2 u_offset;
in vec2 v_uv;
out vec4 fragColour;
void main() {
  vec2 d = u_offset;
  fragColour = 0.25 * (texture(u_source, v_uv + vec2(-d.x, -d.y)) +
                       texture(u_source, v_uv + vec2(d.x, -d.y)) +
                       texture(u_source, v_uv + vec2(-d.x, d.y)) +
                       texture(u_source, v_uv + vec2(d.x, d.y)));
}
)";

const char* const kScaleShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_source;
in vec2 v_uv;
out vec4 fragColour;
void main() { fragColour = texture(u_source, v_uv); }
)";

GlName colourTexture(int width, int height) {
  GlName texture = makeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

bool complete(GLuint framebuffer) {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace

bool Backdrop::init(std::string& error) {
  blur_ = Program::build("backdrop blur", kVertexShader, kBlurShader, error);
  scale_ =
      blur_ ? Program::build("backdrop scale", kVertexShader, kScaleShader, error) : std::nullopt;
  if (!scale_) return false;
  offsetUniform_ = blur_->uniform("u_offset");
  for (const Program* p : {&*blur_, &*scale_}) {
    p->use();
    setUniform(p->uniform("u_source"), 0);
  }
  emptyArray_ = makeVertexArray();
  return true;
}

bool Backdrop::resize(int width, int height) {
  (void)glError("before the backdrop");  // earlier errors are not its framebuffers'
  for (Pass* pass : {&drawn_, &blurred_}) {
    pass->framebuffer = makeFramebuffer();
    pass->colour = colourTexture(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, pass->framebuffer.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pass->colour.id(),
                           0);
  }
  depth_ = makeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, drawn_.framebuffer.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depth_.id());
  width_ = width;
  height_ = height;
  return complete(blurred_.framebuffer.id()) && complete(drawn_.framebuffer.id()) &&
         !glError("backdrop framebuffers");
}

bool Backdrop::begin(Vec2 pixels) {
  if (failed_ || !scale_) return false;
  const int width = std::max(int(pixels.x), 1), height = std::max(int(pixels.y), 1);
  if ((width != width_ || height != height_) && !resize(width, height)) {
    release();
    failed_ = true;  // not tried again every frame
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawn_.framebuffer.id());
  return true;
}

void Backdrop::finish(GLuint target, Vec2 size, float blur) {
  // The depth is not needed once drawn; tiled GPUs then skip writing it back.
  const GLenum depth = GL_DEPTH_STENCIL_ATTACHMENT;
  glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(emptyArray_.id());
  // Blurred at the small size, where each lookup is cheap, twice: a 1-4-6-4-1 weighting of
  // five by five, which hides the small picture's staircases; scaling up adds one lookup.
  blur_->use();
  setUniform(offsetUniform_, 0.5f * blur / Vec2(width_, height_));
  drawFrom(drawn_, blurred_.framebuffer.id(), Vec2(width_, height_));
  drawFrom(blurred_, drawn_.framebuffer.id(), Vec2(width_, height_));
  scale_->use();
  drawFrom(drawn_, target, size);
  glBindVertexArray(0);
}

void Backdrop::drawFrom(const Pass& source, GLuint target, Vec2 size) const {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
  glBindTexture(GL_TEXTURE_2D, source.colour.id());
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void Backdrop::release() {
  drawn_ = {};
  blurred_ = {};
  depth_ = {};
  width_ = height_ = 0;
}

}  // namespace engine::gl
