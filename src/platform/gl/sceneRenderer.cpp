#include "platform/gl/sceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/camera.h"
#include "platform/scene.h"

namespace engine::gl {

namespace {

constexpr GLuint kPosition = 0, kNormal = 1, kUv = 2;
constexpr int kFloatsPerVertex = 8;
constexpr GLint kMaterialUnit = 0, kShadowUnit = 1;
// Shadow lookups start this many shadow texels out along the surface normal, which keeps
// lit faces free of acne without lifting the shadow off the contact point.
constexpr float kNormalOffsetTexels = 1.5f;
constexpr float kSlopeBias = 1.5f, kConstantBias = 2.0f;  // glPolygonOffset of the depth pass
constexpr unsigned kMeshSweepFrames = 256;

// Shader variants, so that no pixel pays for what its material does not use: a software
// rasteriser runs both sides of every branch.
constexpr unsigned kTextured = 1, kLit = 2, kShadowed = 4;

const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vUv;
#if LIT
uniform mat3 uNormalMatrix;
uniform vec3 uLightDirection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vFacing;  // the front face's normal.y and cosine toward the light
#endif
#if SHADOWED
uniform mat4 uLightViewProjection;  // to shadow map coordinates, 0..1
uniform float uNormalOffset;
out vec3 vShadow;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vUv = aUv;
#if LIT
  vec3 n = normalize(uNormalMatrix * aNormal);
  vWorld = world.xyz;
  vNormal = n;
  vFacing = vec2(n.y, dot(n, -uLightDirection));
#endif
#if SHADOWED
  vShadow = (uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz;
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* kFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
#if LIT
in vec3 vWorld;
in vec3 vNormal;
in vec2 vFacing;
uniform float uSpecular;
uniform float uShininess;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;      // times its intensity; black without a light
uniform vec3 uCameraPosition;
uniform vec3 uSky;
uniform vec3 uEquator;
uniform vec3 uGround;
#endif
#if SHADOWED
in vec3 vShadow;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
// Four filtered comparisons half a texel off the centre weigh the 3x3 texels around it
// 1-2-1 in each direction: soft edges for the price of four lookups.
float lightReaching() {
  if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
  vec2 d = 0.5 * uShadowTexel;
  return 0.25 * (textureLod(uShadowMap, vec3(vShadow.xy + vec2(-d.x, -d.y), vShadow.z), 0.0) +
                 textureLod(uShadowMap, vec3(vShadow.xy + vec2(d.x, -d.y), vShadow.z), 0.0) +
                 textureLod(uShadowMap, vec3(vShadow.xy + vec2(-d.x, d.y), vShadow.z), 0.0) +
                 textureLod(uShadowMap, vec3(vShadow.xy + vec2(d.x, d.y), vShadow.z), 0.0));
}
#endif
void main() {
#if TEXTURED
  vec4 base = uColor * texture(uTexture, vUv);
#else
  vec4 base = uColor;
#endif
#if LIT
  // Faces seen from behind are lit as the other side of the surface.
  float side = gl_FrontFacing ? 1.0 : -1.0;
  float up = vFacing.x * side;
  vec3 ambient = up >= 0.0 ? mix(uEquator, uSky, up) : mix(uEquator, uGround, -up);
  float diffuse = max(vFacing.y * side, 0.0);
  vec3 n = normalize(vNormal) * side;
  vec3 halfway = normalize(normalize(uCameraPosition - vWorld) - uLightDirection);
  float highlight = diffuse > 0.0 ? uSpecular * pow(max(dot(n, halfway), 0.0), uShininess) : 0.0;
#if SHADOWED
  vec3 light = uLightColor * lightReaching();
#else
  vec3 light = uLightColor;
#endif
  fragColor = vec4(base.rgb * (ambient + light * diffuse) + light * highlight, base.a);
#else
  fragColor = base;
#endif
}
)";

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightClip;
void main() { gl_Position = uLightClip * uModel * vec4(aPosition, 1.0); }
)";

const char* kDepthFragment = R"(#version 300 es
void main() {}
)";

std::string variantSource(const char* body, unsigned variant) {
  auto flag = [variant](const char* name, unsigned bit) {
    return std::string("#define ") + name + ((variant & bit) ? " 1\n" : " 0\n");
  };
  return "#version 300 es\n" + flag("TEXTURED", kTextured) + flag("LIT", kLit) +
         flag("SHADOWED", kShadowed) + body;
}

std::string variantName(unsigned variant) {
  std::string name = (variant & kLit) ? "lit" : "unlit";
  if (variant & kShadowed) name += " shadowed";
  if (variant & kTextured) name += " textured";
  return name + " scene shader";
}

bool usedVariant(unsigned variant) { return !(variant & kShadowed) || (variant & kLit); }

std::vector<float> interleaved(const Mesh& mesh) {
  std::vector<float> v;
  v.reserve(mesh.positions.size() * kFloatsPerVertex);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = mesh.positions[i];
    const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : kUp;
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  return v;
}

struct Bounds {
  Vec3 lo{0.0f}, hi{0.0f};
};

Bounds boundsOf(const Mesh& mesh) {
  if (mesh.positions.empty()) return {};
  Bounds b{mesh.positions[0], mesh.positions[0]};
  for (const Vec3& p : mesh.positions) {
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

// Shadow map texels, x0..x1 by y0..y1 (exclusive ends).
struct TexelRect {
  GLint x0, y0, x1, y1;
};

// The texels a box covers in the shadow map of `toClip` (orthographic), with a texel's margin
// for the filtering; nothing when it is off the map.
std::optional<TexelRect> footprint(const Mat4& toClip, const Bounds& box) {
  Vec2 lo(1e9f), hi(-1e9f);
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

// World to the light's clip space for a light along `direction`, covering a square of half
// size `extent` around the origin and deep enough for a room.
Mat4 lightClip(const Vec3& direction, float extent) {
  const Vec3 up = std::abs(direction.y) > 0.99f ? kForward : kUp;
  const float reach = extent * 4.0f;
  const Mat4 view = glm::lookAtLH(-direction * reach, Vec3(0.0f), up);
  return glm::orthoLH_NO(-extent, extent, -extent, extent, 0.0f, reach * 2.0f) * view;
}

// Clip space to shadow map coordinates: 0..1 in x, y and depth.
const Mat4 kClipToTexture =
    glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));

}  // namespace

struct SceneRenderer::GpuMesh {
  explicit GpuMesh(bool indexedMesh)
      : array({{kPosition, 3, GL_FLOAT, false, 0},
               {kNormal, 3, GL_FLOAT, false, 3 * sizeof(float)},
               {kUv, 2, GL_FLOAT, false, 6 * sizeof(float)}},
              kFloatsPerVertex * sizeof(float), indexedMesh),
        indexed(indexedMesh) {}

  void draw() const {
    array.bind();
    if (indexed)
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    else
      glDrawArrays(GL_TRIANGLES, 0, count);
  }

  VertexArray array;
  bool indexed;
  std::weak_ptr<const Mesh> owner;  // expired: the address may now hold another mesh
  unsigned serial = 0;
  GLsizei count = 0;
  bool hasUvs = false;
  Bounds bounds;
  Vec3 centre() const { return (bounds.lo + bounds.hi) * 0.5f; }
};

struct SceneRenderer::Shading {
  explicit Shading(Program p) : program(std::move(p)) {}
  Program program;
  GLint model = program.uniform("uModel"), normalMatrix = program.uniform("uNormalMatrix");
  GLint viewProjection = program.uniform("uViewProjection");
  GLint lightViewProjection = program.uniform("uLightViewProjection");
  GLint normalOffset = program.uniform("uNormalOffset"), color = program.uniform("uColor");
  GLint texture = program.uniform("uTexture"), specular = program.uniform("uSpecular");
  GLint shininess = program.uniform("uShininess");
  GLint lightDirection = program.uniform("uLightDirection");
  GLint lightColor = program.uniform("uLightColor");
  GLint shadowMap = program.uniform("uShadowMap"), shadowTexel = program.uniform("uShadowTexel");
  GLint cameraPosition = program.uniform("uCameraPosition");
  GLint sky = program.uniform("uSky"), equator = program.uniform("uEquator");
  GLint ground = program.uniform("uGround");
};

// Depth seen from the light, in two layers. Casters that have stood still for a while are
// drawn into a map of their own, redrawn only when that set or the light changes; the
// casters moving this frame are drawn over a copy of it, and only the texels they covered
// last frame are copied back. A break moves the pieces, never the board, frame or room,
// which fill most of the map.
struct SceneRenderer::ShadowMap {
  struct Layer {
    Layer() {
      glBindTexture(GL_TEXTURE_2D, texture.id());
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize);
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

  explicit ShadowMap(Program depth) : program(std::move(depth)) {}

  // The layer to sample this frame. May leave a shadow framebuffer bound.
  GLuint update(const Mat4& light, const std::vector<Caster>& casters) {
    sort(casters);
    drawnLastFrame = 0;
    if (!valid || light != stillLight || still != stillDrawn) {
      draw(stillLayer, light, still);
      stillDrawn = still;
      stillLight = light;
      valid = true;
      frameLayerStale = true;
    }
    if (moving.empty()) return stillLayer.texture.id();
    if (frameLayerStale)
      copyStill({0, 0, kShadowMapSize, kShadowMapSize});
    else
      std::for_each(movedOver.begin(), movedOver.end(), [this](auto r) { copyStill(r); });
    frameLayerStale = false;
    movedOver.clear();
    for (const Caster& c : moving)
      if (auto r = footprint(light * c.model, c.mesh->bounds)) movedOver.push_back(*r);
    draw(frameLayer, light, moving, false);
    return frameLayer.texture.id();
  }

  void copyStill(const TexelRect& r) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillLayer.framebuffer.id());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameLayer.framebuffer.id());
    glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  }

  // A caster is still once it has matched the previous frame's caster in its place for a
  // while, so a piece slowing to a stop does not redraw the still layer every frame.
  void sort(const std::vector<Caster>& casters) {
    still.clear();
    moving.clear();
    current = casters;
    for (size_t i = 0; i < current.size(); ++i) {
      Caster& c = current[i];
      const bool same =
          i < previous.size() && previous[i].renderer == c.renderer && previous[i] == c;
      c.stillFrames = same ? previous[i].stillFrames + 1 : 0;
      (c.stillFrames >= kStillFrames ? still : moving).push_back(c);
    }
    std::swap(previous, current);
  }

  void draw(const Layer& layer, const Mat4& light, const std::vector<Caster>& casters,
            bool clear = true) {
    glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer.id());
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kSlopeBias, kConstantBias);
    program.use();
    setUniform(lightClipUniform, light);
    for (const Caster& c : casters) {
      setUniform(modelUniform, c.model);
      c.mesh->draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    drawnLastFrame += casters.size();
  }

  static constexpr unsigned kStillFrames = 10;
  Program program;
  GLint modelUniform = program.uniform("uModel");
  GLint lightClipUniform = program.uniform("uLightClip");
  Layer stillLayer, frameLayer;
  std::vector<Caster> previous, current, still, moving, stillDrawn;  // storage kept
  Mat4 stillLight{0.0f};
  bool valid = false;
  bool frameLayerStale = true;       // the frame layer needs the whole still layer again
  std::vector<TexelRect> movedOver;  // where the frame layer differs from the still one
  size_t drawnLastFrame = 0;
};

std::unique_ptr<SceneRenderer> SceneRenderer::create(TextureCache& textures, std::string& error) {
  std::array<std::unique_ptr<Shading>, kVariants> shadings;
  for (unsigned v = 0; v < kVariants; ++v) {
    if (!usedVariant(v)) continue;
    auto program = Program::build(variantName(v), variantSource(kVertexBody, v).c_str(),
                                  variantSource(kFragmentBody, v).c_str(), error);
    if (!program) return nullptr;
    shadings[v] = std::make_unique<Shading>(std::move(*program));
  }
  auto depth = Program::build("shadow shader", kDepthVertex, kDepthFragment, error);
  if (!depth) return nullptr;
  return std::unique_ptr<SceneRenderer>(new SceneRenderer(
      textures, std::move(shadings), std::make_unique<ShadowMap>(std::move(*depth))));
}

SceneRenderer::SceneRenderer(TextureCache& textures,
                             std::array<std::unique_ptr<Shading>, kVariants> shadings,
                             std::unique_ptr<ShadowMap> shadowMap)
    : textures_(textures), shadings_(std::move(shadings)), shadowMap_(std::move(shadowMap)) {}

SceneRenderer::~SceneRenderer() = default;

size_t SceneRenderer::shadowCastersDrawn() const { return shadowMap_->drawnLastFrame; }

void SceneRenderer::render(Scene& scene, Vec2 size) {
  prepare(scene, size);
  draw();
}

// ---- prepare ---------------------------------------------------------------

void SceneRenderer::prepare(Scene& scene, Vec2 size) {
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  light_ = nullptr;
  frameState_.size = size;
  frameState_.clearColor = scene.renderSettings().clearColor;
  frameState_.ambient = scene.renderSettings().ambient;
  Camera* camera = scene.mainCamera();
  frameState_.hasCamera = camera && size.x > 0.0f && size.y > 0.0f;
  if (!frameState_.hasCamera) return;
  setCamera(*camera, size);
  collect(scene.root(), camera->viewMatrix());
  setLight(light_);
  chooseShading();
  sortItems();
  if (++frame_ % kMeshSweepFrames == 0) dropExpiredMeshes();
}

void SceneRenderer::setCamera(Camera& camera, Vec2 size) {
  camera.aspect = size.x / size.y;
  // The camera's view and projection are both left-handed and its projection already maps
  // view depth onto GL's clip depth, so their product is GL's clip space as it is.
  frameState_.viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  frameState_.cameraPosition = camera.transform().position();
}

void SceneRenderer::collect(const GameObject& object, const Mat4& view) {
  if (!object.activeSelf()) return;
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    if (auto* renderer = dynamic_cast<const MeshRenderer*>(component.get()))
      addRenderer(*renderer, view);
    else if (!light_)
      light_ = dynamic_cast<const Light*>(component.get());
  }
  for (const GameObject* child : object.children()) collect(*child, view);
}

void SceneRenderer::addRenderer(const MeshRenderer& renderer, const Mat4& view) {
  const GpuMesh* mesh = renderer.mesh ? meshOf(renderer.mesh) : nullptr;
  if (!mesh || mesh->count == 0) return;
  const Mat4 model = renderer.transform().localToWorld();
  const float depth = (view * model * Vec4(mesh->centre(), 1.0f)).z;
  const bool transparent = renderer.material.transparent;
  (transparent ? transparent_ : opaque_).push_back({&renderer, mesh, model, depth, 0, 0});
  if (!transparent && renderer.castShadows)
    casters_.push_back({&renderer, mesh, mesh->serial, model, 0});
}

void SceneRenderer::setLight(const Light* light) {
  FrameState& f = frameState_;
  f.lightColor = light ? light->color * light->intensity : Vec3(0.0f);
  f.shadows = light && light->shadows && !casters_.empty();
  if (!light) return;
  f.lightDirection = glm::normalize(light->transform().forward());
  f.lightClip = lightClip(f.lightDirection, light->shadowExtent);
  f.shadowTexelWorld = 2.0f * light->shadowExtent / kShadowMapSize;
}

// Texture uploads happen here, on first use, so drawing only binds.
void SceneRenderer::chooseShading() {
  auto choose = [this](Item& item) {
    const Material& m = item.renderer->material;
    item.texture = m.texture && item.mesh->hasUvs ? textures_.get(*m.texture) : 0;
    item.variant = (item.texture ? kTextured : 0) | (m.unlit ? 0 : kLit) |
                   (!m.unlit && m.receiveShadows && frameState_.shadows ? kShadowed : 0);
  };
  std::for_each(opaque_.begin(), opaque_.end(), choose);
  std::for_each(transparent_.begin(), transparent_.end(), choose);
}

// Opaque objects by shader, then near to far so hidden fragments fail the depth test early;
// transparent ones by draw order, then far to near. Ties go by address, so the order holds
// frame to frame.
void SceneRenderer::sortItems() {
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.variant != b.variant) return a.variant > b.variant;
    return a.depth != b.depth ? a.depth < b.depth : a.renderer < b.renderer;
  });
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    const int orderA = a.renderer->drawOrder, orderB = b.renderer->drawOrder;
    if (orderA != orderB) return orderA < orderB;
    return a.depth != b.depth ? a.depth > b.depth : a.renderer < b.renderer;
  });
}

const SceneRenderer::GpuMesh* SceneRenderer::meshOf(const std::shared_ptr<const Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  if (slot && !slot->owner.expired()) return slot.get();
  slot = std::make_unique<GpuMesh>(!mesh->indices.empty());
  slot->owner = mesh;
  slot->serial = ++meshSerial_;
  const std::vector<float> vertices = interleaved(*mesh);
  slot->array.setVertices(vertices.data(), vertices.size() * sizeof(float));
  if (slot->indexed)
    slot->array.setIndices(mesh->indices.data(), mesh->indices.size() * sizeof(uint32_t));
  glBindVertexArray(0);
  slot->count = GLsizei(slot->indexed ? mesh->indices.size() : mesh->positions.size());
  slot->hasUvs = mesh->uvs.size() >= mesh->positions.size();
  slot->bounds = boundsOf(*mesh);
  return slot.get();
}

void SceneRenderer::dropExpiredMeshes() {
  std::erase_if(meshes_, [](const auto& entry) { return entry.second->owner.expired(); });
}

// ---- draw ------------------------------------------------------------------

void SceneRenderer::draw() {
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Our meshes turn their front faces clockwise on screen (see maths.h: left-handed).
  glFrontFace(GL_CW);
  shadowTexture_ = frameState_.shadows ? shadowMap_->update(frameState_.lightClip, casters_) : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
  glViewport(0, 0, GLsizei(frameState_.size.x), GLsizei(frameState_.size.y));
  const Vec3 c = frameState_.clearColor;
  glClearColor(c.x, c.y, c.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (frameState_.hasCamera) drawMain();
  glBindVertexArray(0);
}

void SceneRenderer::drawMain() {
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0 + kMaterialUnit);
  unsigned current = kVariants, prepared = 0;
  GLuint boundTexture = 0;
  for (const Item& item : opaque_) {
    use(item.variant, current, prepared);
    drawItem(item, boundTexture);
  }
  if (transparent_.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Item& item : transparent_) {
    use(item.variant, current, prepared);
    drawItem(item, boundTexture);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Switches program only when the variant changes; a program gets the frame's uniforms the
// first time it is used in the frame.
void SceneRenderer::use(unsigned variant, unsigned& current, unsigned& prepared) {
  if (variant == current) return;
  const Shading& shading = *shadings_[variant];
  shading.program.use();
  current = variant;
  if (prepared & (1u << variant)) return;
  setFrameUniforms(shading);
  prepared |= 1u << variant;
}

void SceneRenderer::setFrameUniforms(const Shading& s) {
  const FrameState& f = frameState_;
  setUniform(s.viewProjection, f.viewProjection);
  setUniform(s.lightViewProjection, kClipToTexture * f.lightClip);
  setUniform(s.lightDirection, f.lightDirection);
  setUniform(s.lightColor, f.lightColor);
  setUniform(s.cameraPosition, f.cameraPosition);
  setUniform(s.sky, f.ambient.sky);
  setUniform(s.equator, f.ambient.equator);
  setUniform(s.ground, f.ambient.ground);
  setUniform(s.texture, kMaterialUnit);
  setUniform(s.shadowMap, kShadowUnit);
  setUniform(s.shadowTexel, Vec2(1.0f / kShadowMapSize));
  setUniform(s.normalOffset, f.shadowTexelWorld * kNormalOffsetTexels);
}

void SceneRenderer::drawItem(const Item& item, GLuint& boundTexture) {
  const Shading& s = *shadings_[item.variant];
  const Material& m = item.renderer->material;
  setUniform(s.model, item.model);
  if (item.variant & kLit) {
    setUniform(s.normalMatrix, glm::inverseTranspose(glm::mat3(item.model)));
    setUniform(s.specular, m.specular);
    setUniform(s.shininess, m.shininess);
  }
  setUniform(s.color, m.color);
  if (item.texture && item.texture != boundTexture) {
    glBindTexture(GL_TEXTURE_2D, item.texture);
    boundTexture = item.texture;
  }
  item.mesh->draw();
}

}  // namespace engine::gl
