#pragma once
// Draws a scene's mesh renderers through its main camera: lit and unlit materials, one
// directional light with a shadow map, the three-band ambient light, transparent objects last.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/frameSignature.h"
#include "platform/gl/glCommon.h"
#include "platform/gl/gpuMesh.h"
#include "platform/gl/shadowMap.h"
#include "platform/graphics.h"

namespace engine {
class Scene;
class Camera;
}  // namespace engine

namespace engine::gl {

// How a pixel reads the shadow map: four filtered lookups around its place, which soften the
// edge over three texels, or one, over two.
enum class ShadowFilter { FourTaps, OneTap };

class SceneRenderer {
 public:
  // Null with the reason when the shaders do not build. Textures are uploaded through
  // `textures`, shared with the canvas renderer.
  static std::unique_ptr<SceneRenderer> create(TextureCache& textures, ShadowFilter shadows,
                                               std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Clears the bound framebuffer of `size` pixels and draws the scene into it. The main
  // camera's aspect follows `size`; its projection matrix is used as given.
  void render(Scene& scene, Vec2 size);

  // The two halves of render(): what to draw (no GL calls but first uploads of new meshes)
  // and the GL passes. Apart so that the CPU's share of a frame can be measured.
  void prepare(Scene& scene, Vec2 size);
  void draw() { draw(frameState_.size); }
  // Into `pixels` instead of the prepared size, of about the same shape.
  void draw(Vec2 pixels);
  // A colour laid over everything drawn from the next draw() on (straight, with its alpha as
  // its share): a shade the canvas would otherwise blend over the whole frame.
  void setShade(const Vec4& shade) { frameState_.shade = shade; }
  // Whether prepare() takes the rims' fringes (see Material::fringeRadius): only frames
  // without multisampling need them.
  void setFringes(bool on) { fringes_ = on; }
  // Of what the last prepare() would draw, but for the camera (see cameraMotionPixels).
  void sign(FrameSignature& signature) const;
  // World to clip space of the last prepare()'s camera.
  const Mat4& viewProjection() const { return frameState_.viewProjection; }
  // How many pixels, at most, the last prepare()'s picture moves on screen against the same
  // scene seen with `drawn`: judged at the corners of what it draws, and where rays through a
  // grid of screen points meet what reaches out of the view. Infinite when a point passes
  // behind either camera.
  float cameraMotionPixels(const Mat4& drawn) const;

  // Ahead of its first draw.
  void upload(const std::shared_ptr<const Mesh>& mesh) { meshOf(mesh); }
  size_t meshesUploaded() const { return meshes_.size(); }
  // Shader variants built so far: those drawn, and two that check the shaders build.
  size_t programsBuilt() const;
  // Objects drawn by the last prepare(), and how many of them cast shadows.
  size_t drawCount() const { return opaque_.size() + transparent_.size(); }
  size_t casterCount() const { return casters_.size(); }
  // Casters drawn into shadow maps by the last draw(): none while nothing moves.
  size_t shadowCastersDrawn() const;

 private:
  struct Shading;
  struct Item {
    const MeshRenderer* renderer;
    const GpuMesh* mesh;
    Mat4 model;
    float depth;  // view depth of the mesh's centre
    unsigned variant;
    GLuint texture;  // 0: untextured
  };
  struct FrameState {
    Vec3 clearColor{0.0f};
    AmbientLight ambient;
    bool hasCamera = false;
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec2 size{0.0f};
    // The light: travel direction and colour times intensity (black when there is none).
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};
    Vec3 lightColor{0.0f};
    bool shadows = false;
    Mat4 lightClip{1.0f};  // world to the light's clip space
    float shadowTexelWorld = 0.0f;
    Vec4 shade{0.0f};
  };
  static constexpr size_t kVariants = 32;

  SceneRenderer(TextureCache& textures, ShadowFilter shadows,
                std::array<std::unique_ptr<Shading>, kVariants> shadings,
                std::unique_ptr<ShadowMap> shadowMap);
  static std::unique_ptr<Shading> build(unsigned variant, ShadowFilter shadows, std::string& error);
  void collect(const GameObject& object, const Mat4& view);
  void addRenderer(const MeshRenderer& renderer, const Mat4& view);
  void setCamera(Camera& camera, Vec2 size);
  void setLight(const Light* light);
  void chooseShading();
  const GpuMesh* meshOf(const std::shared_ptr<const Mesh>& mesh);
  void dropExpiredMeshes();
  void sortItems();
  Bounds worldBounds(const Item& item) const;

  void drawMain();
  // False when the variant's program cannot be built (reported once).
  bool use(unsigned variant, unsigned& current, unsigned& prepared);
  void setFrameUniforms(const Shading& shading);
  void drawItem(const Item& item, GLuint& boundTexture);

  TextureCache& textures_;
  ShadowFilter shadowFilter_;
  // Built at a variant's first use: a scene needs about half of them, and on a software
  // rasteriser each program holds more than a megabyte.
  std::array<std::unique_ptr<Shading>, kVariants> shadings_;
  std::array<bool, kVariants> unbuildable_{};
  std::unique_ptr<ShadowMap> shadowMap_;
  GLuint shadowTexture_ = 0;  // the shadow map layer sampled this frame
  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  unsigned meshSerial_ = 0;
  unsigned frame_ = 0;
  bool fringes_ = true;

  FrameState frameState_;
  const Light* light_ = nullptr;
  std::vector<Item> opaque_, transparent_;
  std::vector<ShadowCaster> casters_;
};

}  // namespace engine::gl
