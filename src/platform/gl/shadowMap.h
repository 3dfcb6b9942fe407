#pragma once
// Depth seen from the light, in two layers. Casters that have stood still for a while are
// drawn into a layer of their own and the casters moving this frame over a copy of it, so a
// break, which moves the pieces and never the board, frame or room, redraws only the texels
// the pieces cover.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gl/glCommon.h"
#include "platform/gl/gpuMesh.h"

namespace engine::gl {

inline constexpr int kShadowMapSize = 1024;

struct ShadowCaster {
  const void* owner;  // the renderer it comes from
  const GpuMesh* mesh;
  unsigned meshSerial;  // tells a re-uploaded mesh at a reused address from the old one
  Mat4 model;
  bool cullBackFaces;
  unsigned stillFrames = 0;  // frames in a row it has not changed
  bool sameAs(const ShadowCaster& other) const {
    return owner == other.owner && meshSerial == other.meshSerial && model == other.model;
  }
};

// Shadow map texels, x0..x1 by y0..y1, ends excluded.
struct TexelRect {
  GLint x0, y0, x1, y1;
};

class ShadowMap {
 public:
  // Null with the reason when the depth shader does not build.
  static std::unique_ptr<ShadowMap> create(std::string& error);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Brings the map up to date with `casters` seen through `lightClip` (world to the light's
  // clip space) and returns the layer to sample. Expects the depth test on; may leave a
  // shadow framebuffer bound.
  GLuint update(const Mat4& lightClip, const std::vector<ShadowCaster>& casters);
  // Caster draws the last update made: none while nothing moves.
  size_t castersDrawn() const { return drawn_; }

 private:
  struct Layer;
  explicit ShadowMap(Program depth);

  void sort(const std::vector<ShadowCaster>& casters);
  void redrawStill(const Mat4& light);
  void refreshStill(const Mat4& light);
  void refreshFrameLayer();
  void begin(const Layer& layer, const Mat4& light);
  void drawCaster(const ShadowCaster& caster);
  void end();

  std::optional<BackFaceCulling> culling_;  // while drawing a layer

  Program program_;
  GLint modelUniform_, lightClipUniform_;
  std::unique_ptr<Layer> stillLayer_, frameLayer_;
  // Storage kept from frame to frame.
  std::vector<ShadowCaster> previous_, current_, still_, moving_, stillDrawn_;
  Mat4 stillLight_{0.0f};
  bool stillValid_ = false;
  bool frameLayerStale_ = true;          // the frame layer needs the whole still layer again
  std::vector<TexelRect> frameDiffers_;  // where the frame layer differs from the still one
  size_t drawn_ = 0;
};

}  // namespace engine::gl
