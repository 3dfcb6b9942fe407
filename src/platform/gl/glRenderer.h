#pragma once
// The game's renderer over OpenGL ES 3: the 3D scene, then the Canvas over it, drawn
// multisampled and left in the default framebuffer for the window to show.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl/backdrop.h"
#include "platform/gl/canvasRenderer.h"
#include "platform/gl/glCommon.h"
#include "platform/gl/sceneRenderer.h"
#include "platform/runner.h"

namespace engine::gl {

inline constexpr int kDefaultSamples = 4;
// A camera gliding slower than this per frame drawn (the menu's sway is a few pixels a second)
// changes no pixel one can see: the frame is drawn once it has moved this far.
inline constexpr float kUnseenMotionPixels = 0.5f;
// A softened scene is drawn again after half a pixel of its smaller picture, but after no more
// than this many screen pixels: longer steps show as a stepping sway, blurred or not.
inline constexpr float kLongestSoftenedStep = 1.5f;

// A canvas shade this dark or darker (see CanvasRenderer::shade) softens the scene behind it
// to the full Quality::backdropScale; a lighter one in proportion, so a fading menu brings
// the scene into focus as it goes.
inline constexpr float kSofteningShade = 0.4f;
// A software rasteriser's backdrop: a sixteenth of the pixels, softened and scaled up, costs
// about a third of the sharp scene's CPU time (the scaling up half of that).
inline constexpr float kSoftBackdropScale = 0.25f;

// What a frame spends on its looks. A software rasteriser pays for every sample and texel
// on the CPU, so there a frame has no multisampling, one filtered shadow lookup instead of
// four and the nearer mipmap level only, and the scene behind a menu's shade is drawn at a
// fraction of the resolution along each side and scaled up.
struct Quality {
  int samples = kDefaultSamples;
  ShadowFilter shadows = ShadowFilter::FourTaps;
  MipmapBlend mipmaps = MipmapBlend::Blended;
  float backdropScale = 1.0f;
};
Quality qualityFor(bool softwareRasterizer);

// Where a frame is drawn: the default framebuffer when it is multisampled itself (or no
// samples are wanted), else a multisampled framebuffer of our own, resolved into it.
class FrameTarget {
 public:
  explicit FrameTarget(int samples);
  // Binds the framebuffer to draw a frame of `size` pixels into.
  void begin(Vec2 size);
  // Leaves the finished frame in the default framebuffer.
  void finish();
  int samples() const { return samples_; }  // of the pixels drawn; 1 without multisampling
  bool ownFramebuffer() const { return own_; }

 private:
  bool resize(int width, int height);

  int samples_ = 1;
  bool own_ = false;
  bool resolveChecked_ = false;
  int width_ = 0, height_ = 0;
  GlName framebuffer_, colour_, depth_;
};

struct FrameTiming {
  double prepareMs = 0.0;  // CPU: walking the scene, matrices, sorting
  double frameMs = 0.0;    // the whole frame until GL has finished it
};

class GlRenderer : public Renderer {
 public:
  using SizeSource = std::function<Vec2()>;
  // `drawableSize` gives the default framebuffer's pixels (high-DPI aware). Null with one
  // line in `error` when the shaders do not build or the UI font is missing.
  static std::unique_ptr<GlRenderer> create(SizeSource drawableSize, std::string& error,
                                            const Quality& quality = {});

  void render(Scene& scene) override;
  // Also when only the camera moved, by less than kUnseenMotionPixels since the frame drawn
  // (softened: see kLongestSoftenedStep).
  Redraw renderIfChanged(Scene& scene) override;
  void finish() override;
  // Draws `frames` frames, each waited for with glFinish, and says how long each took.
  std::vector<FrameTiming> timeFrames(Scene& scene, int frames);

  // Frees each texture's pixels in the scene once uploaded: for a session whose one renderer
  // is the only reader of them.
  void releasePixelsAfterUpload() { releasePixels_ = true; }

  SceneRenderer& sceneRenderer() { return *scene_; }
  const CanvasRenderer& canvasRenderer() const { return canvas_; }
  const FrameTarget& target() const { return target_; }
  const Backdrop& backdrop() const { return backdrop_; }
  // Of the last frame prepared: the fraction of the resolution the scene is drawn at.
  float sceneScale() const { return sceneScale_; }

 private:
  GlRenderer(SizeSource drawableSize, const Quality& quality);
  double drawFrame(Scene& scene);  // returns the CPU seconds of preparing it
  void uploadAhead(Scene& scene);
  // Prepares both renderers and returns the signature of what they would draw.
  std::uint64_t prepare(Scene& scene, Vec2 size);
  void draw(Vec2 size, std::uint64_t signature);
  void drawScene(Vec2 size);
  void releaseUploaded(Scene& scene);

  SizeSource drawableSize_;
  TextureCache textures_;  // before the renderers that share it
  std::unique_ptr<SceneRenderer> scene_;
  CanvasRenderer canvas_{textures_};
  FrameTarget target_;
  float backdropScale_;
  Backdrop backdrop_;
  float softening_ = 0.0f;  // of the last frame prepared: 0 sharp, 1 fully softened
  float sceneScale_ = 1.0f;
  std::optional<std::uint64_t> drawn_;  // signature of the frame last drawn
  Mat4 drawnCamera_{1.0f};              // and its camera
  FrameFence lastFrame_;
  bool releasePixels_ = false;
};

}  // namespace engine::gl
