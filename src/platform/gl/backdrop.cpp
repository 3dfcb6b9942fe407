#include "platform/gl/backdrop.h"

#include <algorithm>

namespace engine::gl {

namespace {

// Two triangles over the whole viewport; texel coordinates 0 to `u_span` across it.
const char* const kVertexShader = R"(#version 300 es
uniform vec2 u_span;
out vec2 v_uv;
void main() {
  int i = gl_VertexID;
  vec2 corner = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i >= 4 ? 1.0 : 0.0);
  v_uv = corner * u_span;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Four filtered lookups `u_offset` (in 0..1 units) off the pixel: half a texel off weighs the
// three by three texels around it 1-2-1 in each direction; no offset copies. Lookups keep to
// the texel centres of the part drawn (`u_extent`): beyond lies another frame's. A pixel past
// that part's last column or row repeats it, as a picture of that part alone would repeat its
// edge to a filtered lookup. High precision: a 16-bit mediump (llvmpipe's) puts lookups across
// a thousand texels up to half a texel off.
const char* const kBlurShader = R"(#version 300 es
precision highp float;
uniform sampler2D u_source;
uniform vec2 u_extent, u_texel, u_offset;
in vec2 v_uv;
out vec4 fragColour;
vec2 kept(vec2 uv) { return clamp(uv, 0.5 * u_texel, u_extent - 0.5 * u_texel); }
vec4 sampled(vec2 uv) { return texture(u_source, kept(uv)); }
void main() {
  vec2 c = kept(v_uv), d = u_offset;
  fragColour = 0.25 * (sampled(c + vec2(-d.x, -d.y)) + sampled(c + vec2(d.x, -d.y)) +
                       sampled(c + vec2(-d.x, d.y)) + sampled(c + vec2(d.x, d.y)));
}
)";

// A plain lookup (a software rasteriser's quickest): the repeated column and row beyond the
// part drawn stand in for the edge.
const char* const kScaleShader = R"(#version 300 es
precision highp float;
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

// The smallest step of a quarter of `size` each way that holds `pixels`.
glm::ivec2 capacityFor(glm::ivec2 pixels, glm::ivec2 size) {
  int quarters = 1;
  for (int axis = 0; axis < 2; ++axis)
    quarters = std::max(quarters, (4 * pixels[axis] + size[axis] - 1) / size[axis]);
  quarters = std::min(quarters, 4);
  glm::ivec2 capacity;
  for (int axis = 0; axis < 2; ++axis)
    capacity[axis] = std::max(pixels[axis], (size[axis] * quarters + 3) / 4);
  return capacity;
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
  blurSpanUniform_ = blur_->uniform("u_span");
  extentUniform_ = blur_->uniform("u_extent");
  texelUniform_ = blur_->uniform("u_texel");
  scaleSpanUniform_ = scale_->uniform("u_span");
  emptyArray_ = makeVertexArray();
  return true;
}

bool Backdrop::allocate(glm::ivec2 capacity) {
  release();  // first, so that the old pictures and the new are never held at once
  (void)glError("before the backdrop");  // earlier errors are not its framebuffers'
  bool complete = true;
  for (Pass* pass : {&drawn_, &blurred_}) {
    pass->framebuffer = makeFramebuffer();
    pass->colour = colourTexture(capacity.x, capacity.y);
    glBindFramebuffer(GL_FRAMEBUFFER, pass->framebuffer.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pass->colour.id(),
                           0);
    complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  capacity_ = capacity;
  return complete && !glError("backdrop framebuffers");
}

bool Backdrop::begin(GLuint target, Vec2 pixels, Vec2 size) {
  if (failed_ || !scale_) return false;
  const glm::ivec2 drawn = glm::max(glm::ivec2(pixels), 1);
  const glm::ivec2 capacity = capacityFor(drawn, glm::max(glm::ivec2(size), drawn));
  if (capacity != capacity_ && !allocate(capacity)) {
    release();
    failed_ = true;  // not tried again every frame
    return false;
  }
  pixels_ = drawn;
  target_ = target;
  size_ = size;
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  return true;
}

void Backdrop::finish(float blur) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(emptyArray_.id());
  const Vec2 capacity(capacity_), drawn(pixels_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawn_.framebuffer.id());
  glBlitFramebuffer(0, 0, pixels_.x, pixels_.y, 0, 0, pixels_.x, pixels_.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  // Blurred at the small size, where each lookup is cheap, twice: a 1-4-6-4-1 weighting of
  // five by five, which hides the small picture's staircases; scaling up adds one lookup.
  // Each blur covers a column and a row more than drawn: the edge repeated.
  const Vec2 edged = drawn + 1.0f;
  blur_->use();
  setUniform(blurSpanUniform_, edged / capacity);
  setUniform(extentUniform_, drawn / capacity);
  setUniform(texelUniform_, 1.0f / capacity);
  setUniform(offsetUniform_, 0.5f * blur / capacity);
  drawFrom(drawn_, blurred_.framebuffer.id(), edged);
  drawFrom(blurred_, drawn_.framebuffer.id(), edged);
  scale_->use();
  setUniform(scaleSpanUniform_, drawn / capacity);
  drawFrom(drawn_, target_, size_);
  glBindVertexArray(0);
}

void Backdrop::drawFrom(const Pass& source, GLuint target, Vec2 pixels) const {
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, GLsizei(pixels.x), GLsizei(pixels.y));
  glBindTexture(GL_TEXTURE_2D, source.colour.id());
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

void Backdrop::release() {
  drawn_ = {};
  blurred_ = {};
  capacity_ = glm::ivec2(0);
}

}  // namespace engine::gl
