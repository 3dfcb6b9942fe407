/*
 * Drives one frame from start to end: wait for the previous frame, upload waiting resources for a
 * short while, prepare the scene and canvas, draw them and resolve the result into the window.
 * Preparing has to come before drawing, since it leaves behind the shade, the scene scale and the
 * matrices that drawing uses. The signature and camera of the last frame drawn are kept, so that a
 * frame that would look the same can be skipped. The frame target decides on its own whether
 * drawing goes through a multisampled framebuffer.
 */
#include "platform/gl/glRenderer.h"

#include <algorithm>
#include <chrono>

#include "platform/scene.h"

namespace engine::gl {

namespace {

// Leaves the default framebuffer bound, so callers bind their own target afterwards.
GLint defaultFramebufferValue(GLenum name) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// A resolve blit needs the same colour format on both sides, so follow the window's.
GLenum defaultColourFormat() {
  // For example, 5 red bits give GL_RGB565, while 8 red bits without alpha give GL_RGB8.
  if (defaultFramebufferValue(GL_RED_BITS) < 8) return GL_RGB565;
  return defaultFramebufferValue(GL_ALPHA_BITS) > 0 ? GL_RGBA8 : GL_RGB8;
}

GlName multisampleStorage(int samples, GLenum format, int width, int height) {
  GlName buffer = makeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.id());
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  return buffer;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// ---- FrameTarget -----------------------------------------------------------

FrameTarget::FrameTarget(int samples) {
  // With 4 samples wanted and a maximum of 4, a window reporting 0 gives own_ = true and 4
  // samples. A window with 4 of its own also ends at 4, but with own_ = false, so no second
  // framebuffer is made.
  const GLint own = defaultFramebufferValue(GL_SAMPLES);
  GLint max = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &max);
  const int wanted = std::min<int>(samples, max);
  own_ = own < 2 && wanted >= 2;
  samples_ = own_ ? wanted : std::max<int>(own, 1);
}

// Replaces all three GL objects and checks the first resolve anew. The binding made here comes
// after the storage calls because defaultColourFormat binds framebuffer 0 on the way.
bool FrameTarget::resize(int width, int height) {
  (void)glError("before resizing");  // earlier errors are not this framebuffer's
  resolveChecked_ = false;
  framebuffer_ = makeFramebuffer();
  colour_ = multisampleStorage(samples_, defaultColourFormat(), width, height);
  depth_ = multisampleStorage(samples_, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_.id());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            depth_.id());
  width_ = width;
  height_ = height;
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
         !glError("multisampled framebuffer");
}

// Without a working framebuffer of our own the frame is drawn straight into the window's.
void FrameTarget::begin(Vec2 size) {
  // A window of zero size still gets one pixel, so the storage has a valid size.
  const int width = std::max(int(size.x), 1), height = std::max(int(size.y), 1);
  // width_ and height_ start at 0, so the first frame allocates. A failed resize turns own_ off
  // for good, and later frames skip this.
  if (own_ && (width != width_ || height != height_) && !resize(width, height)) {
    own_ = false;
    samples_ = 1;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, own_ ? framebuffer_.id() : 0);
}

void FrameTarget::finish() {
  if (!own_) return;
  // The scissor test clips blits as well and would cut the resolve short.
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A multisample resolve needs equal rectangles on both sides, so this cannot scale.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // The samples are not needed after the resolve; tiled GPUs then skip writing them back.
  const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_STENCIL_ATTACHMENT};
  glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, attachments);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A driver may refuse the resolve (formats differ); then draw straight from the next frame.
  if (!resolveChecked_ && glError("resolving samples")) {
    own_ = false;
    samples_ = 1;
  }
  // Later frames of the same size skip the error query, which can stall the pipeline.
  resolveChecked_ = true;
}

// ---- GlRenderer ------------------------------------------------------------

Quality qualityFor(bool softwareRasterizer) {
  if (!softwareRasterizer) return {};
  return {1, ShadowFilter::OneTap, MipmapBlend::Nearest, kSoftBackdropScale};
}

std::unique_ptr<GlRenderer> GlRenderer::create(SizeSource drawableSize, std::string& error,
                                               const Quality& quality) {
  std::unique_ptr<GlRenderer> r(new GlRenderer(std::move(drawableSize), quality));
  // The first step to fail ends the creation, so `error` holds the message of that step.
  r->scene_ = SceneRenderer::create(r->textures_, quality.shadows, error);
  if (!r->scene_ || !r->canvas_.init(error) || !r->backdrop_.init(error)) return nullptr;
  return r;
}

GlRenderer::GlRenderer(SizeSource drawableSize, const Quality& quality)
    : drawableSize_(std::move(drawableSize)),
      textures_(quality.mipmaps),
      target_(quality.samples),
      backdropScale_(quality.backdropScale) {}

void GlRenderer::render(Scene& scene) {
  lastFrame_.wait();
  uploadAhead(scene);
  drawFrame(scene);
  releaseUploaded(scene);
}

void GlRenderer::releaseUploaded(Scene& scene) {
  for (const Texture* texture : textures_.takeUploaded()) {
    if (!releasePixels_) continue;
    scene.textures().releasePixels(*texture);
    textures_.markReleased(*texture);
  }
}

// Textures and meshes of a scene about to replace this one, a few a frame: all at once in its
// first frame would stall it.
void GlRenderer::uploadAhead(Scene& scene) {
  constexpr double kBudgetSeconds = 0.012;
  const auto start = std::chrono::steady_clock::now();
  // The time is checked between items, so one large upload can run past the budget. Meshes get
  // their turn when no texture is waiting.
  while (secondsSince(start) < kBudgetSeconds) {
    if (const Texture* texture = scene.loader().nextUpload())
      textures_.get(*texture);
    else if (const std::shared_ptr<const Mesh> mesh = scene.loader().nextMeshUpload())
      scene_->upload(mesh);
    else
      return;
  }
}

Redraw GlRenderer::renderIfChanged(Scene& scene) {
  lastFrame_.wait();
  uploadAhead(scene);
  const Vec2 size = drawableSize_();
  const std::uint64_t signature = prepare(scene, size);
  // drawn_ is empty before the first frame, so that one is drawn. The signature leaves the camera
  // out, hence the separate measure of its motion.
  if (drawn_ == signature) {
    const float moved = scene_->cameraMotionPixels(drawnCamera_);
    if (moved == 0.0f) return Redraw::Unchanged;
    // In pixels of the scene as drawn: a softened backdrop's are larger.
    const float unseen = std::min(kUnseenMotionPixels / sceneScale_, kLongestSoftenedStep);
    // drawnCamera_ stays as it was, so small steps add up until they cross the limit.
    if (moved < unseen) return Redraw::Pending;
  }
  draw(size, signature);
  releaseUploaded(scene);
  return Redraw::Drawn;
}

std::uint64_t GlRenderer::prepare(Scene& scene, Vec2 size) {
  // The canvas goes first because the scene needs its shade, both as a colour and for the scale.
  canvas_.prepare(scene, size);
  scene_->setShade(canvas_.shade());
  // A fading menu brings the scene into focus as it goes.
  softening_ =
      backdropScale_ < 1.0f ? std::clamp(canvas_.shade().w / kSofteningShade, 0.0f, 1.0f) : 0.0f;
  // With a backdropScale_ of 0.25 and a shade alpha of 0.2, softening_ is 0.5 and the scale 1 -
  // 0.75 * 0.5 = 0.625.
  sceneScale_ = 1.0f - (1.0f - backdropScale_) * softening_;
  // Fringes soften disc rims where no multisampling does it.
  scene_->setFringes(target_.samples() <= 1);
  scene_->prepare(scene, size);
  FrameSignature signature;
  signature.add(size);
  scene_->sign(signature);
  canvas_.sign(signature);
  return signature.value();
}

void GlRenderer::draw(Vec2 size, std::uint64_t signature) {
  target_.begin(size);
  drawScene(size);
  canvas_.draw(size);
  target_.finish();
  lastFrame_.mark();
  drawn_ = signature;
  drawnCamera_ = scene_->viewProjection();
}

// Sharp into the bound target, or softened through the backdrop behind a menu's shade.
void GlRenderer::drawScene(Vec2 size) {
  // A frame of 1920x1080 at a scale of 0.25 gives 480x270.
  const Vec2 reduced = glm::max(glm::round(size * sceneScale_), Vec2(1.0f));
  // Either framebuffer may be bound by now, so the binding is asked for rather than assumed.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  if (reduced != size && target_.samples() <= 1 && backdrop_.begin(GLuint(target), reduced, size)) {
    scene_->draw(reduced);
    backdrop_.finish(softening_);
    return;
  }
  // The backdrop is let go at full size, not when begin() merely refused.
  if (reduced == size) backdrop_.release();
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
  scene_->draw();
}

// Draws without comparing signatures, but records the new one, so a later renderIfChanged compares
// with this frame.
double GlRenderer::drawFrame(Scene& scene) {
  const Vec2 size = drawableSize_();
  const auto start = std::chrono::steady_clock::now();
  const std::uint64_t signature = prepare(scene, size);
  const double prepared = secondsSince(start);
  draw(size, signature);
  return prepared;
}

void GlRenderer::finish() { glFinish(); }

std::vector<FrameTiming> GlRenderer::timeFrames(Scene& scene, int frames) {
  std::vector<FrameTiming> timings;
  // A negative count reserves nothing and skips the loop.
  timings.reserve(size_t(std::max(frames, 0)));
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double prepared = drawFrame(scene);
    // Without this the clock would stop once the commands are queued, not when they are done.
    glFinish();
    timings.push_back({prepared * 1e3, secondsSince(start) * 1e3});
  }
  return timings;
}

}  // namespace engine::gl
