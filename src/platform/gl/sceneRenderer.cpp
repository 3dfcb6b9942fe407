/*
 * Turns the scene graph into sorted lists of draw items and draws them with a shader variant
 * fitted to each material. prepare() walks the scene, uploads meshes and textures on first use and
 * fills frameState_, the item lists and the shadow casters; draw() then reads those, so it needs a
 * prepare() before it. Items point at the scene's renderers and at the uploaded meshes, which must
 * both live until drawing is done. Between the two, sign() and cameraMotionPixels() tell a caller
 * whether drawing would change the picture.
 */
#include "platform/gl/sceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <iostream>
#include <limits>

#include "platform/camera.h"
#include "platform/scene.h"

namespace engine::gl {

namespace {

// drawMain leaves the material unit active, so drawItem can bind textures without choosing a unit.
constexpr GLint kMaterialUnit = 0, kShadowUnit = 1;
// Shadow lookups start this many shadow texels out along the surface normal, which keeps
// lit faces free of acne without lifting the shadow off the contact point.
constexpr float kNormalOffsetTexels = 1.5f;
// Counted in frames prepared with a camera; at 60 a second this sweeps about every four seconds.
constexpr unsigned kMeshSweepFrames = 256;

// Shader variants, so that no pixel pays for what its material does not use: a software
// rasteriser runs both sides of every branch.
constexpr unsigned kTextured = 1, kLit = 2, kShadowed = 4, kSpecular = 8, kFringe = 16;

// The version line and the flags are put in front by variantSource. The shadow part uses `n` from
// the lit part, so SHADOWED needs LIT too. Facing is worked out per vertex, which spares the
// pixels a normalisation unless they are glossy.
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
#if FRINGE
out vec2 vAcross;  // the local xz plane, where the rim is a circle round the origin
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
#if FRINGE
  vAcross = aPosition.xz;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Light is summed as ambient plus diffuse times the base colour, with the highlight added untinted
// by it. The shadow dims diffuse and highlight but not ambient, and points outside the shadow map
// count as lit. A fringe pixel on the rim gets a coverage of 0.5, half a pixel out 0.25 and a
// whole pixel out 0.
const char* kFragmentBody = R"(
precision highp float;
precision highp sampler2DShadow;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec4 uShade;  // laid over the picture with its alpha: a menu's dim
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
float lightReaching() {
  if (any(lessThan(vShadow, vec3(0.0))) || any(greaterThan(vShadow, vec3(1.0)))) return 1.0;
#if SHADOW_TAPS == 4
  // Four filtered comparisons half a texel off the centre weigh the 3x3 texels around it
  // 1-2-1 in each direction: soft edges for the price of four lookups.
  vec2 d = 0.5 * uShadowTexel;
  return 0.25 * (textureLod(uShadowMap, vec3(vShadow.xy + vec2(-d.x, -d.y), vShadow.z), 0.0) +
                 textureLod(uShadowMap, vec3(vShadow.xy + vec2(d.x, -d.y), vShadow.z), 0.0) +
                 textureLod(uShadowMap, vec3(vShadow.xy + vec2(-d.x, d.y), vShadow.z), 0.0) +
                 textureLod(uShadowMap, vec3(vShadow.xy + vec2(d.x, d.y), vShadow.z), 0.0));
#else
  return textureLod(uShadowMap, vShadow, 0.0);
#endif
}
#endif
#if FRINGE
in vec2 vAcross;
uniform float uFringeRadius;
// How much of the pixel the disc covers, from its distance to the rim in pixels: a half at the
// rim, none a pixel beyond. The pixels inside are the opaque disc's own.
float rimCoverage() {
  float r = length(vAcross);
  float perPixel = max(length(vec2(dFdx(r), dFdy(r))), 1e-6);
  return clamp(0.5 - 0.5 * (r - uFringeRadius) / perPixel, 0.0, 0.5);
}
#endif
void main() {
#if TEXTURED
  vec4 base = uColor * texture(uTexture, vUv);
#else
  vec4 base = uColor;
#endif
#if FRINGE
  base.a *= rimCoverage();
#endif
#if LIT
  // Faces seen from behind are lit as the other side of the surface.
  float side = gl_FrontFacing ? 1.0 : -1.0;
  float up = vFacing.x * side;
  vec3 ambient = up >= 0.0 ? mix(uEquator, uSky, up) : mix(uEquator, uGround, -up);
  float diffuse = max(vFacing.y * side, 0.0);
#if SPECULAR
  vec3 n = normalize(vNormal) * side;
  vec3 halfway = normalize(normalize(uCameraPosition - vWorld) - uLightDirection);
  float highlight = diffuse > 0.0 ? uSpecular * pow(max(dot(n, halfway), 0.0), uShininess) : 0.0;
#else
  float highlight = 0.0;
#endif
#if SHADOWED
  vec3 light = uLightColor * lightReaching();
#else
  vec3 light = uLightColor;
#endif
  vec3 colour = base.rgb * (ambient + light * diffuse) + light * highlight;
#else
  vec3 colour = base.rgb;
#endif
  // Clamped first as the framebuffer would before a shade blended over it; blending over a
  // shaded background leaves the blend shaded too, mixing being linear.
  fragColor = vec4(mix(clamp(colour, 0.0, 1.0), uShade.rgb, uShade.a), base.a);
}
)";

// GLSL ES wants the version on the very first line, so it precedes the flags. Each flag is defined
// as 0 or 1, which keeps every #if in the bodies well defined.
std::string variantSource(const char* body, unsigned variant, ShadowFilter shadows) {
  auto flag = [variant](const char* name, unsigned bit) {
    return std::string("#define ") + name + ((variant & bit) ? " 1\n" : " 0\n");
  };
  const char* taps = shadows == ShadowFilter::FourTaps ? "4" : "1";
  return "#version 300 es\n" + flag("TEXTURED", kTextured) + flag("LIT", kLit) +
         flag("SHADOWED", kShadowed) + flag("SPECULAR", kSpecular) + flag("FRINGE", kFringe) +
         "#define SHADOW_TAPS " + taps + "\n" + body;
}

// Used to name the program when it is built. Variant 7, for instance, becomes "lit shadowed
// textured scene shader".
std::string variantName(unsigned variant) {
  std::string name = (variant & kLit) ? "lit" : "unlit";
  if (variant & kShadowed) name += " shadowed";
  if (variant & kSpecular) name += " glossy";
  if (variant & kTextured) name += " textured";
  if (variant & kFringe) name += " fringe";
  return name + " scene shader";
}

// World to the light's clip space for a light along `direction`, covering a square of half
// size `extent` around the origin and deep enough for a room.
Mat4 lightClip(const Vec3& direction, float extent) {
  // A light pointing almost straight up or down would be parallel to the usual up vector and leave
  // the view without a sideways axis.
  const Vec3 up = std::abs(direction.y) > 0.99f ? kForward : kUp;
  // With an extent of 5 the eye sits 20 units back from the origin and the depth range is 0 to 40,
  // so the origin lies in the middle.
  const float reach = extent * 4.0f;
  const Mat4 view = glm::lookAtLH(-direction * reach, Vec3(0.0f), up);
  return glm::orthoLH_NO(-extent, extent, -extent, extent, 0.0f, reach * 2.0f) * view;
}

std::array<Vec3, 8> corners(const Bounds& b) {
  return {Vec3(b.lo.x, b.lo.y, b.lo.z), Vec3(b.hi.x, b.lo.y, b.lo.z), Vec3(b.lo.x, b.hi.y, b.lo.z),
          Vec3(b.hi.x, b.hi.y, b.lo.z), Vec3(b.lo.x, b.lo.y, b.hi.z), Vec3(b.hi.x, b.lo.y, b.hi.z),
          Vec3(b.lo.x, b.hi.y, b.hi.z), Vec3(b.hi.x, b.hi.y, b.hi.z)};
}

// Where along `from + t * along`, t > 0, the line first crosses the box's surface (from inside,
// where it leaves: a room seen from within); infinite when it does not.
float surfaceCrossing(const Vec3& from, const Vec3& along, const Bounds& b) {
  // Keeps the stretch of t that lies between the box's two planes on every axis; it starts as the
  // whole line and shrinks axis by axis.
  float enter = -std::numeric_limits<float>::infinity(), leave = -enter;
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this pair of planes: from outside them the line misses the box, from between
    // them this axis sets no limit. Dividing would give infinities or NaN.
    if (std::abs(along[axis]) < 1e-12f) {
      if (from[axis] < b.lo[axis] || from[axis] > b.hi[axis]) return leave;
      continue;
    }
    float t0 = (b.lo[axis] - from[axis]) / along[axis],
          t1 = (b.hi[axis] - from[axis]) / along[axis];
    // A line running toward the negative side meets the high plane first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter > leave || leave <= 0.0f) return std::numeric_limits<float>::infinity();
  // For a box from 2 to 4 along a line of direction 1, starting at 0 gives enter = 2, which is
  // returned. Starting inside at 3 gives enter = -1 and leave = 1, so 1 is returned.
  return enter > 0.0f ? enter : leave;
}

// Clip space to shadow map coordinates: 0..1 in x, y and depth.
const Mat4 kClipToTexture =
    glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));

}  // namespace

// A program with its uniform locations, looked up once. `program` has to stay the first member,
// since the initialisers of the others use it. A variant lacks the uniforms its flags leave out,
// and GL ignores a set at the location -1 it gives for those.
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
  GLint fringeRadius = program.uniform("uFringeRadius");
  GLint shade = program.uniform("uShade");
};

std::unique_ptr<SceneRenderer::Shading> SceneRenderer::build(unsigned variant, ShadowFilter shadows,
                                                             std::string& error) {
  // Both stages get the same flags, so the outputs of one match the inputs of the other.
  auto program =
      Program::build(variantName(variant), variantSource(kVertexBody, variant, shadows).c_str(),
                     variantSource(kFragmentBody, variant, shadows).c_str(), error);
  return program ? std::make_unique<Shading>(std::move(*program)) : nullptr;
}

// The plainest variant and the one with every feature show at once whether the shaders build.
std::unique_ptr<SceneRenderer> SceneRenderer::create(TextureCache& textures, ShadowFilter shadows,
                                                     std::string& error) {
  // The other slots stay null until use() meets an item that needs them.
  std::array<std::unique_ptr<Shading>, kVariants> shadings;
  for (unsigned v : {0u, unsigned(kVariants - 1)})
    if (!(shadings[v] = build(v, shadows, error))) return nullptr;
  auto shadowMap = ShadowMap::create(error);
  if (!shadowMap) return nullptr;
  return std::unique_ptr<SceneRenderer>(
      new SceneRenderer(textures, shadows, std::move(shadings), std::move(shadowMap)));
}

SceneRenderer::SceneRenderer(TextureCache& textures, ShadowFilter shadows,
                             std::array<std::unique_ptr<Shading>, kVariants> shadings,
                             std::unique_ptr<ShadowMap> shadowMap)
    : textures_(textures),
      shadowFilter_(shadows),
      shadings_(std::move(shadings)),
      shadowMap_(std::move(shadowMap)) {}

// Defined here because unique_ptr needs Shading complete to delete it.
SceneRenderer::~SceneRenderer() = default;

size_t SceneRenderer::shadowCastersDrawn() const { return shadowMap_->castersDrawn(); }

// Two after create(), then one more for each variant use() manages to build.
size_t SceneRenderer::programsBuilt() const {
  return size_t(std::count_if(shadings_.begin(), shadings_.end(),
                              [](const auto& s) { return s != nullptr; }));
}

void SceneRenderer::render(Scene& scene, Vec2 size) {
  prepare(scene, size);
  draw();
}

// ---- prepare ---------------------------------------------------------------

void SceneRenderer::prepare(Scene& scene, Vec2 size) {
  // Emptied before the camera is checked, so a frame without a camera holds no items from the one
  // before.
  opaque_.clear();
  transparent_.clear();
  casters_.clear();
  light_ = nullptr;
  frameState_.size = size;
  frameState_.clearColor = scene.renderSettings().clearColor;
  frameState_.ambient = scene.renderSettings().ambient;
  Camera* camera = scene.mainCamera();
  // A zero height would also divide by zero in setCamera's aspect.
  frameState_.hasCamera = camera && size.x > 0.0f && size.y > 0.0f;
  if (!frameState_.hasCamera) return;
  setCamera(*camera, size);
  collect(scene.root(), camera->viewMatrix());
  // The order of these steps matters: shadows depend on the casters just collected, the variants
  // on whether there are shadows, and the sort on the variants.
  setLight(light_);
  chooseShading();
  sortItems();
  // Items hold plain pointers into meshes_. The meshes collected this frame still have owners in
  // the scene, so the sweep leaves their uploads in place.
  if (++frame_ % kMeshSweepFrames == 0) dropExpiredMeshes();
}

// Covers what the picture depends on apart from the camera, whose motion cameraMotionPixels
// measures. Anything new that affects drawing has to be added here, or a change of it alone will
// not cause a redraw.
void SceneRenderer::sign(FrameSignature& signature) const {
  const FrameState& f = frameState_;
  signature.add(f.hasCamera);
  signature.add(f.clearColor);
  signature.add(f.ambient);
  signature.add(f.lightDirection);
  signature.add(f.lightColor);
  signature.add(f.shadows);
  signature.add(f.lightClip);
  signature.add(f.shade);
  for (const auto* items : {&opaque_, &transparent_}) {
    for (const Item& item : *items) {
      const Material& m = item.renderer->material;
      signature.add(item.mesh);
      // The address alone is not enough: a new mesh may be uploaded in the place of a freed one,
      // and the serial tells them apart.
      signature.add(item.mesh->serial);
      signature.add(item.model);
      signature.add(item.variant);
      signature.add(item.texture);
      signature.add(m.color);
      signature.add(m.specular);
      signature.add(m.shininess);
      signature.add(m.cullBackFaces);
      signature.add(m.fringeRadius);
    }
  }
  // Casters are signed apart from the items, since a shadow mesh can differ from the mesh that is
  // drawn.
  for (const ShadowCaster& c : casters_) {
    signature.add(c.meshSerial);
    signature.add(c.model);
  }
}

Bounds SceneRenderer::worldBounds(const Item& item) const {
  // Starts inside out, so the first corner sets both ends.
  Bounds b{Vec3(std::numeric_limits<float>::max()), Vec3(-std::numeric_limits<float>::max())};
  // The box around the turned corners can be larger than the mesh needs but not smaller, so motion
  // is overestimated rather than missed.
  for (const Vec3& corner : corners(item.mesh->bounds)) {
    const Vec3 world = Vec3(item.model * Vec4(corner, 1.0f));
    b.lo = glm::min(b.lo, world);
    b.hi = glm::max(b.hi, world);
  }
  return b;
}

// Returns the farthest that sampled points of the scene have moved on screen between the `drawn`
// camera and the prepared one. Boxes wholly in view are measured at their corners; the others,
// such as a room around the camera, where rays through the screen meet them.
float SceneRenderer::cameraMotionPixels(const Mat4& drawn) const {
  const FrameState& f = frameState_;
  // With no camera there is nothing but the clear colour, and that is part of the signature.
  if (!f.hasCamera) return 0.0f;
  constexpr float kInfinite = std::numeric_limits<float>::infinity();
  float moved = 0.0f;
  // False when the point is not safely in view now (off screen by a lot, or behind).
  const auto moveOf = [&](const Vec3& world, bool onlyInView) {
    const Vec4 before = drawn * Vec4(world, 1.0f), now = f.viewProjection * Vec4(world, 1.0f);
    // Clip space holds the visible points within -w to w in x and y; a w near zero or below means
    // the point is level with the camera or behind it.
    if (now.w <= 1e-4f || (onlyInView && (std::abs(now.x) > now.w || std::abs(now.y) > now.w)))
      return false;
    // Visible now but behind the camera in the drawn frame: no distance can be given, so infinity
    // forces a redraw.
    if (before.w <= 1e-4f) {
      moved = kInfinite;
      return true;
    }
    // The screen spans 2 units of normalised coordinates, hence the half. A shift of 0.01 on a
    // frame 1000 pixels wide is 0.01 * 1000 * 0.5 = 5 pixels.
    const Vec2 d = (Vec2(now) / now.w - Vec2(before) / before.w) * f.size * 0.5f;
    moved = std::max(moved, glm::length(d));
    return true;
  };
  std::vector<Bounds> reaching;  // out of the view, or behind the camera
  for (const auto* items : {&opaque_, &transparent_}) {
    for (const Item& item : *items) {
      const Bounds b = worldBounds(item);
      const auto c = corners(b);
      // The first corner out of view ends the check and hands the whole box to the rays below.
      // Corners measured before it still count.
      if (!std::all_of(c.begin(), c.end(), [&](const Vec3& p) { return moveOf(p, true); }))
        reaching.push_back(b);
    }
  }
  if (reaching.empty()) return moved;
  // Nine a side from -1 to 1 puts a ray every 0.25, the edges and the centre of the screen
  // included.
  constexpr int kRays = 9;
  const Mat4 toWorld = glm::inverse(f.viewProjection);
  const auto unproject = [&](float x, float y, float z) {
    const Vec4 p = toWorld * Vec4(x, y, z, 1.0f);
    return Vec3(p) / p.w;
  };
  for (int i = 0; i < kRays; ++i) {
    for (int j = 0; j < kRays; ++j) {
      const float x = -1.0f + 2.0f * float(i) / (kRays - 1),
                  y = -1.0f + 2.0f * float(j) / (kRays - 1);
      // `from` lies on the near plane and `along` reaches to the far plane, so t runs from 0 to 1
      // over the visible depth.
      const Vec3 from = unproject(x, y, -1.0f), along = unproject(x, y, 1.0f) - from;
      float nearest = kInfinite;
      for (const Bounds& b : reaching) nearest = std::min(nearest, surfaceCrossing(from, along, b));
      // A crossing beyond 1 lies past the far plane and is not drawn. The view check is off
      // because rays on the screen's edge could fail it by rounding.
      if (nearest <= 1.0f) moveOf(from + along * nearest, false);
    }
  }
  return moved;
}

void SceneRenderer::setCamera(Camera& camera, Vec2 size) {
  // Written into the scene's own camera, and before the projection is asked for, so that it takes
  // the new aspect into account.
  camera.aspect = size.x / size.y;
  // The camera's view and projection are both left-handed and its projection already maps
  // view depth onto GL's clip depth, so their product is GL's clip space as it is.
  frameState_.viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  frameState_.cameraPosition = camera.transform().position();
}

// Walks the tree depth first, a parent before its children. The first enabled light met lights the
// scene and later ones are ignored.
void SceneRenderer::collect(const GameObject& object, const Mat4& view) {
  // An inactive object hides everything below it too.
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
  // An empty mesh is left out here, so it casts no shadow either, not even through a separate
  // shadow mesh.
  if (!mesh || mesh->count == 0) return;
  // With multisampling the rims are smooth already, so fringe items are dropped.
  if (renderer.material.fringeRadius > 0.0f && !fringes_) return;
  const Mat4 model = renderer.transform().localToWorld();
  // View depth grows away from the camera. The centre of the bounds stands for the whole object,
  // so large overlapping objects are sorted by one point each.
  const float depth = (view * model * Vec4(mesh->bounds.centre(), 1.0f)).z;
  const bool transparent = renderer.material.transparent;
  (transparent ? transparent_ : opaque_).push_back({&renderer, mesh, model, depth, 0, 0});
  if (transparent || !renderer.castShadows) return;
  // A renderer may cast its shadow with another mesh than the one it shows, under the same
  // transform.
  const GpuMesh* caster = renderer.shadowMesh ? meshOf(renderer.shadowMesh) : mesh;
  casters_.push_back({&renderer, caster, caster->serial, model, renderer.material.cullBackFaces});
}

// Without a light the colour is black and shadows are off. The direction and matrix keep their
// last values, which then add nothing to the picture.
void SceneRenderer::setLight(const Light* light) {
  FrameState& f = frameState_;
  f.lightColor = light ? light->color * light->intensity : Vec3(0.0f);
  // With nothing to cast, the shadow map is not drawn and materials fall back to variants without
  // the lookup.
  f.shadows = light && light->shadows && !casters_.empty();
  if (!light) return;
  f.lightDirection = glm::normalize(light->transform().forward());
  f.lightClip = lightClip(f.lightDirection, light->shadowExtent);
  // The map spans twice the extent, so an extent of 5 gives 10 units divided by the map's width in
  // texels. The normal offset is scaled by this.
  f.shadowTexelWorld = 2.0f * light->shadowExtent / kShadowMapSize;
}

// Texture uploads happen here, on first use, so drawing only binds.
void SceneRenderer::chooseShading() {
  auto choose = [this](Item& item) {
    const Material& m = item.renderer->material;
    // Without a texture coordinate for every vertex the texture is ignored and the plain colour is
    // used.
    item.texture = m.texture && item.mesh->hasUvs ? textures_.get(*m.texture) : 0;
    const bool lit = !m.unlit;
    // Shadow, gloss and fringe are set for lit materials alone, as the shader's shadow and
    // highlight code needs the lit inputs. A lit, textured, glossy material that receives shadows
    // gets 2 + 1 + 8 + 4 = 15.
    item.variant = (item.texture ? kTextured : 0) | (lit ? kLit : 0) |
                   (lit && m.receiveShadows && frameState_.shadows ? kShadowed : 0) |
                   (lit && m.specular > 0.0f ? kSpecular : 0) |
                   (lit && m.fringeRadius > 0.0f ? kFringe : 0);
  };
  std::for_each(opaque_.begin(), opaque_.end(), choose);
  std::for_each(transparent_.begin(), transparent_.end(), choose);
}

// Opaque objects by shader, then near to far so hidden fragments fail the depth test early;
// transparent ones by draw order, then far to near. Ties go by address, so the order holds
// frame to frame.
void SceneRenderer::sortItems() {
  // Grouping by variant comes before depth, so a program is switched to at most once per variant
  // here.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    if (a.variant != b.variant) return a.variant > b.variant;
    return a.depth != b.depth ? a.depth < b.depth : a.renderer < b.renderer;
  });
  // Blending depends on order, so the depth decides before any saving on program switches;
  // drawOrder overrides both.
  std::sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
    const int orderA = a.renderer->drawOrder, orderB = b.renderer->drawOrder;
    if (orderA != orderB) return orderA < orderB;
    return a.depth != b.depth ? a.depth > b.depth : a.renderer < b.renderer;
  });
}

const GpuMesh* SceneRenderer::meshOf(const std::shared_ptr<const Mesh>& mesh) {
  // Meshes are keyed by address. An expired entry means its mesh is gone and another now lives
  // there, so it is uploaded afresh under a new serial. Holding the upload by pointer keeps its
  // address steady when the map grows.
  auto& slot = meshes_[mesh.get()];
  if (!slot || slot->expired()) slot = std::make_unique<GpuMesh>(mesh, ++meshSerial_);
  return slot.get();
}

// Frees the GL objects of meshes nobody owns any more, so the context must be current.
void SceneRenderer::dropExpiredMeshes() {
  std::erase_if(meshes_, [](const auto& entry) { return entry.second->expired(); });
}

// ---- draw ------------------------------------------------------------------

void SceneRenderer::draw(Vec2 pixels) {
  // Remembered because updating the shadow map draws into a framebuffer of its own.
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Clearing obeys the depth and colour masks, so both have to be open before glClear.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Our meshes turn their front faces clockwise on screen (see maths.h: left-handed).
  glFrontFace(GL_CW);
  // Has to come before the main pass, which samples the result. Without shadows the texture is 0
  // and no variant used reads it.
  shadowTexture_ = frameState_.shadows ? shadowMap_->update(frameState_.lightClip, casters_) : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
  glViewport(0, 0, GLsizei(pixels.x), GLsizei(pixels.y));
  const Vec4& shade = frameState_.shade;
  // The background takes the same shade as the fragments do in the shader. A black shade of alpha
  // 0.4 leaves 60 percent of the clear colour.
  const Vec3 c = glm::mix(frameState_.clearColor, Vec3(shade), shade.w);
  glClearColor(c.x, c.y, c.z, 1.0f);
  // Only the pixels drawn: a softened backdrop is drawn in a corner of the frame.
  glEnable(GL_SCISSOR_TEST);
  // glClear ignores the viewport but obeys the scissor rectangle.
  glScissor(0, 0, GLsizei(pixels.x), GLsizei(pixels.y));
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  if (frameState_.hasCamera) drawMain();
  glBindVertexArray(0);
}

void SceneRenderer::drawMain() {
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowTexture_);
  glActiveTexture(GL_TEXTURE0 + kMaterialUnit);
  // kVariants is no valid variant, so the first item switches program for certain. `prepared` has
  // one bit for each variant that already has this frame's uniforms.
  unsigned current = kVariants, prepared = 0;
  GLuint boundTexture = 0;
  BackFaceCulling culling;
  for (const Item& item : opaque_) {
    culling.set(item.renderer->material.cullBackFaces);
    // Items whose shader does not build are left out and the rest of the frame is still drawn.
    if (use(item.variant, current, prepared)) drawItem(item, boundTexture);
  }
  if (transparent_.empty()) return;
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque background stays opaque: 0.5 over 1 gives 0.5 + 1
  // * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent items are still hidden by opaque ones, but do not hide each other.
  glDepthMask(GL_FALSE);
  for (const Item& item : transparent_) {
    culling.set(item.renderer->material.cullBackFaces);
    if (use(item.variant, current, prepared)) drawItem(item, boundTexture);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Switches program only when the variant changes; a program gets the frame's uniforms the
// first time it is used in the frame.
bool SceneRenderer::use(unsigned variant, unsigned& current, unsigned& prepared) {
  if (variant == current) return true;
  // A variant is compiled at its first use. A failure is remembered, so the error is printed once
  // and the build is not tried again each frame.
  if (!shadings_[variant] && !unbuildable_[variant]) {
    std::string error;
    shadings_[variant] = build(variant, shadowFilter_, error);
    if (!shadings_[variant]) std::cerr << "carrom: " << error << "\n";
    unbuildable_[variant] = !shadings_[variant];
  }
  if (!shadings_[variant]) return false;
  const Shading& shading = *shadings_[variant];
  shading.program.use();
  current = variant;
  // Uniform values stay with their program, so coming back to one, as the transparent items may,
  // needs no second setting.
  if (prepared & (1u << variant)) return true;
  setFrameUniforms(shading);
  prepared |= 1u << variant;
  return true;
}

// Sets the values all items of a frame share; drawItem sets the rest. It acts on the program in
// use, so use() activates it first.
void SceneRenderer::setFrameUniforms(const Shading& s) {
  const FrameState& f = frameState_;
  setUniform(s.viewProjection, f.viewProjection);
  // Moves clip space from -1..1 to 0..1 here once, rather than in the shader for each vertex.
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
  // In world units, so the offset follows the size of a shadow texel when the light's extent
  // changes.
  setUniform(s.normalOffset, f.shadowTexelWorld * kNormalOffsetTexels);
  setUniform(s.shade, f.shade);
}

// Expects use() to have activated the item's program.
void SceneRenderer::drawItem(const Item& item, GLuint& boundTexture) {
  const Shading& s = *shadings_[item.variant];
  const Material& m = item.renderer->material;
  setUniform(s.model, item.model);
  // The inverse transpose keeps normals perpendicular under uneven scaling: a scale of 2 along x
  // halves a normal's x instead of doubling it. The shader restores the length.
  if (item.variant & kLit) setUniform(s.normalMatrix, glm::inverseTranspose(glm::mat3(item.model)));
  if (item.variant & kSpecular) {
    setUniform(s.specular, m.specular);
    setUniform(s.shininess, m.shininess);
  }
  if (item.variant & kFringe) setUniform(s.fringeRadius, m.fringeRadius);
  setUniform(s.color, m.color);
  // boundTexture carries over from item to item, so neighbours sharing a texture bind it once. An
  // untextured item leaves the old one bound, which its shader does not sample.
  if (item.texture && item.texture != boundTexture) {
    glBindTexture(GL_TEXTURE_2D, item.texture);
    boundTexture = item.texture;
  }
  item.mesh->draw();
}

}  // namespace engine::gl
