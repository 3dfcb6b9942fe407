#include "platform/gl/shadowMap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace engine::gl {

namespace {

constexpr float kSlopeBias = 1.5f, kConstantBias = 2.0f;  // glPolygonOffset of the depth pass
// A caster is still once it has matched the previous frame's caster in its place this many
// frames, so a piece slowing to a stop does not change the still layer every frame.
constexpr unsigned kStillFrames = 10;
// Past this many patches the whole frame layer is copied instead.
constexpr size_t kMaxPatches = 64;

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightClip;
void main() { gl_Position = uLightClip * uModel * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(#version 300 es
void main() {}
)";

constexpr TexelRect kWholeMap{0, 0, kShadowMapSize, kShadowMapSize};

// The texels a box covers in the map of `toClip` (orthographic), with a margin for the
// filtering; nothing when it is off the map.
std::optional<TexelRect> footprint(const Mat4& toClip, const Bounds& box) {
  Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 p((corner & 1) ? box.hi.x : box.lo.x, (corner & 2) ? box.hi.y : box.lo.y,
                 (corner & 4) ? box.hi.z : box.lo.z);
    const Vec2 texel = (Vec2(toClip * Vec4(p, 1.0f)) * 0.5f + 0.5f) * float(kShadowMapSize);
    lo = glm::min(lo, texel);
    hi = glm::max(hi, texel);
  }
  constexpr GLint kMargin = 2;
  const TexelRect r{std::max(GLint(std::floor(lo.x)) - kMargin, 0),
                    std::max(GLint(std::floor(lo.y)) - kMargin, 0),
                    std::min(GLint(std::ceil(hi.x)) + kMargin, kShadowMapSize),
                    std::min(GLint(std::ceil(hi.y)) + kMargin, kShadowMapSize)};
  if (r.x0 >= r.x1 || r.y0 >= r.y1) return std::nullopt;
  return r;
}

std::optional<TexelRect> footprint(const Mat4& light, const ShadowCaster& caster) {
  return footprint(light * caster.model, caster.mesh->bounds);
}

TexelRect unite(const std::optional<TexelRect>& a, const TexelRect& b) {
  if (!a) return b;
  return {std::min(a->x0, b.x0), std::min(a->y0, b.y0), std::max(a->x1, b.x1),
          std::max(a->y1, b.y1)};
}

bool overlap(const TexelRect& a, const TexelRect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool holds(const std::vector<ShadowCaster>& casters, const ShadowCaster& caster) {
  return std::any_of(casters.begin(), casters.end(),
                     [&caster](const ShadowCaster& c) { return c.sameAs(caster); });
}

}  // namespace

struct ShadowMap::Layer {
  Layer() {
    glBindTexture(GL_TEXTURE_2D, texture.id());
    // 16 bits tell the board's few depths apart as well as 24 (a handful of rim pixels
    // differ) in half the memory: 2 MiB a layer.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize);
    for (auto [name, value] : {std::pair{GL_TEXTURE_MIN_FILTER, GL_LINEAR},
                               {GL_TEXTURE_MAG_FILTER, GL_LINEAR},
                               {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                               {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE},
                               {GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE},
                               {GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL}})
      glTexParameteri(GL_TEXTURE_2D, name, value);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture.id(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  GlName texture = makeTexture(), framebuffer = makeFramebuffer();
};

std::unique_ptr<ShadowMap> ShadowMap::create(std::string& error) {
  auto depth = Program::build("shadow shader", kDepthVertex, kDepthFragment, error);
  if (!depth) return nullptr;
  return std::unique_ptr<ShadowMap>(new ShadowMap(std::move(*depth)));
}

ShadowMap::ShadowMap(Program depth)
    : program_(std::move(depth)),
      modelUniform_(program_.uniform("uModel")),
      lightClipUniform_(program_.uniform("uLightClip")),
      stillLayer_(std::make_unique<Layer>()),
      frameLayer_(std::make_unique<Layer>()) {}

ShadowMap::~ShadowMap() = default;

GLuint ShadowMap::update(const Mat4& light, const std::vector<ShadowCaster>& casters) {
  sort(casters);
  drawn_ = 0;
  if (!stillValid_ || light != stillLight_)
    redrawStill(light);
  else
    refreshStill(light);
  if (moving_.empty()) return stillLayer_->texture.id();
  refreshFrameLayer();
  begin(*frameLayer_, light);
  for (const ShadowCaster& c : moving_) {
    if (auto r = footprint(light, c)) frameDiffers_.push_back(*r);
    drawCaster(c);
  }
  end();
  return frameLayer_->texture.id();
}

void ShadowMap::sort(const std::vector<ShadowCaster>& casters) {
  still_.clear();
  moving_.clear();
  current_ = casters;
  // Both lists follow the scene's order, so a caster that came or went shifts the others
  // without them counting as moved. One that has just come (the scene's first frame, a room
  // switched on, a piece put back) counts as still until it moves.
  size_t next = 0;
  for (ShadowCaster& c : current_) {
    size_t k = next;
    while (k < previous_.size() && previous_[k].owner != c.owner) ++k;
    if (k == previous_.size())
      c.stillFrames = kStillFrames;
    else
      c.stillFrames = previous_[k].sameAs(c) ? previous_[k].stillFrames + 1 : 0;
    if (k < previous_.size()) next = k + 1;
    (c.stillFrames >= kStillFrames ? still_ : moving_).push_back(c);
  }
  std::swap(previous_, current_);
}

void ShadowMap::redrawStill(const Mat4& light) {
  begin(*stillLayer_, light);
  glClear(GL_DEPTH_BUFFER_BIT);
  std::for_each(still_.begin(), still_.end(), [this](const auto& c) { drawCaster(c); });
  end();
  stillDrawn_ = still_;
  stillLight_ = light;
  stillValid_ = true;
  frameLayerStale_ = true;
  frameDiffers_.clear();
}

// A caster that joined the still set is drawn over the layer. Where one left it, the texels
// it covered are cleared and drawn again from the casters that reach them.
void ShadowMap::refreshStill(const Mat4& light) {
  std::optional<TexelRect> vacated;
  for (const ShadowCaster& c : stillDrawn_)
    if (!holds(still_, c))
      if (auto r = footprint(light, c)) vacated = unite(vacated, *r);
  const bool joined = std::any_of(still_.begin(), still_.end(),
                                  [this](const auto& c) { return !holds(stillDrawn_, c); });
  if (!vacated && !joined) return;
  begin(*stillLayer_, light);
  if (vacated) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(vacated->x0, vacated->y0, vacated->x1 - vacated->x0, vacated->y1 - vacated->y0);
    glClear(GL_DEPTH_BUFFER_BIT);
    for (const ShadowCaster& c : still_)
      if (auto r = footprint(light, c); r && overlap(*r, *vacated)) drawCaster(c);
    glDisable(GL_SCISSOR_TEST);
    frameDiffers_.push_back(*vacated);
  }
  for (const ShadowCaster& c : still_)
    if (!holds(stillDrawn_, c)) drawCaster(c);
  end();
  stillDrawn_ = still_;
}

// The frame layer becomes a copy of the still layer again, copying only where it differs.
void ShadowMap::refreshFrameLayer() {
  if (frameLayerStale_ || frameDiffers_.size() > kMaxPatches) frameDiffers_ = {kWholeMap};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillLayer_->framebuffer.id());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameLayer_->framebuffer.id());
  for (const TexelRect& r : frameDiffers_)
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  frameDiffers_.clear();
  frameLayerStale_ = false;
}

void ShadowMap::begin(const Layer& layer, const Mat4& light) {
  glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer.id());
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(kSlopeBias, kConstantBias);
  program_.use();
  setUniform(lightClipUniform_, light);
  culling_.emplace();
}

void ShadowMap::drawCaster(const ShadowCaster& caster) {
  culling_->set(caster.cullBackFaces);
  setUniform(modelUniform_, caster.model);
  caster.mesh->draw();
  ++drawn_;
}

void ShadowMap::end() {
  culling_.reset();
  glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine::gl
