#pragma once
// Small helpers shared by the GL renderers: owned GL names, shader programs, vertex arrays,
// uploaded textures and error checks. Needs a current OpenGL ES 3.0 context.
#include <GLES3/gl3.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/graphics.h"
#include "platform/maths.h"

namespace engine::gl {

// Drains GL's error flags: nothing when there were none, else "where: GL_INVALID_ENUM ...".
std::optional<std::string> glError(std::string_view where);
// Mesa's llvmpipe or softpipe, or SwiftShader: every sample is shaded on the CPU, so
// multisampling there costs about as much as the whole frame.
bool softwareRasterizer();

// One GL object name and the call that deletes it; move-only.
class GlName {
 public:
  using Deleter = void (*)(GLuint);
  GlName() = default;
  GlName(GLuint id, Deleter deleter) : id_(id), deleter_(deleter) {}
  GlName(GlName&& other) noexcept { swap(other); }
  GlName& operator=(GlName&& other) noexcept;
  GlName(const GlName&) = delete;
  GlName& operator=(const GlName&) = delete;
  ~GlName();

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  void swap(GlName& other) noexcept;
  GLuint id_ = 0;
  Deleter deleter_ = nullptr;
};

GlName makeBuffer();
GlName makeVertexArray();
GlName makeTexture();
GlName makeFramebuffer();
GlName makeRenderbuffer();

// A linked vertex and fragment shader pair.
class Program {
 public:
  // Nothing when a stage does not compile or the pair does not link; `error` then holds
  // "<name>: <stage>: <driver log>". Sources are complete, "#version 300 es" first.
  static std::optional<Program> build(std::string_view name, const char* vertexSource,
                                      const char* fragmentSource, std::string& error);

  GLuint id() const { return name_.id(); }
  void use() const { glUseProgram(name_.id()); }
  // -1 when the program has no such active uniform; look locations up once, not per frame.
  GLint uniform(const char* uniformName) const;

 private:
  explicit Program(GlName name) : name_(std::move(name)) {}
  GlName name_;
};

// Uniform setters for the current program; a location of -1 is ignored, as GL does.
void setUniform(GLint location, int value);
void setUniform(GLint location, float value);
void setUniform(GLint location, const Vec2& value);
void setUniform(GLint location, const Vec3& value);
void setUniform(GLint location, const Vec4& value);
void setUniform(GLint location, const glm::mat3& value);
void setUniform(GLint location, const Mat4& value);

// Switches back-face culling only when a draw wants it otherwise than the last; starts off.
// Which faces are front is glFrontFace's, set by the caller.
class BackFaceCulling {
 public:
  BackFaceCulling();
  ~BackFaceCulling();  // leaves culling off
  BackFaceCulling(const BackFaceCulling&) = delete;
  BackFaceCulling& operator=(const BackFaceCulling&) = delete;
  void set(bool cull);

 private:
  bool on_ = false;
};

// One vertex input of an interleaved buffer: `components` values of `type` at `offset` bytes.
struct VertexAttribute {
  GLuint location;  // as the shader's layout(location = N)
  GLint components;
  GLenum type = GL_FLOAT;
  bool normalized = false;
  size_t offset = 0;
};

// A vertex array over one interleaved vertex buffer and, when indexed, one index buffer.
class VertexArray {
 public:
  VertexArray(const std::vector<VertexAttribute>& attributes, GLsizei stride, bool indexed);

  void bind() const { glBindVertexArray(array_.id()); }
  // Replaces the contents; storage grows when needed and is reused otherwise, so a buffer
  // refilled every frame does not reallocate. Leaves this array bound.
  void setVertices(const void* data, size_t bytes, GLenum usage = GL_STATIC_DRAW);
  void setIndices(const void* data, size_t bytes, GLenum usage = GL_STATIC_DRAW);

 private:
  static void fill(GLenum target, const void* data, size_t bytes, GLenum usage, size_t& capacity);

  GlName array_, vertices_, indices_;
  size_t vertexCapacity_ = 0, indexCapacity_ = 0;
};

// The end of a frame's GL work. Waited for before the next frame's first call, it keeps at
// most one frame queued: a software rasteriser slower than the loop would otherwise pile up
// frames for the next texture upload to wait through. (WebGL cannot wait: the page paces.)
class FrameFence {
 public:
  FrameFence() = default;
  FrameFence(const FrameFence&) = delete;
  FrameFence& operator=(const FrameFence&) = delete;
  ~FrameFence();
  void mark();  // after the frame's last call
  void wait();  // before the next frame's first

 private:
  GLsync sync_ = nullptr;
};

// One mipmap level of RGBA8 pixels, rows in order.
struct MipLevel {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};
// The next smaller level of `width` x `height` RGBA8 pixels: half the size (at least 1), each
// texel the rounded mean of the 2x2 it covers (a side of one texel counts it twice, an odd
// side leaves its last texel out).
MipLevel halved(const uint8_t* rgba, int width, int height);

// How a smooth texture seen smaller than its pixels mixes its mipmap levels: between the two
// nearest, or from the nearer alone (half the texel reads).
enum class MipmapBlend { Blended, Nearest };

// GL textures of engine textures, uploaded on first use. A texture replaced in place (same
// address, see Textures::add) is noticed by its new pixel buffer or size and uploaded again.
class TextureCache {
 public:
  explicit TextureCache(MipmapBlend mipmaps = MipmapBlend::Blended) : mipmaps_(mipmaps) {}
  // 0 for a texture without pixels, unless they were let go after upload.
  GLuint get(const Texture& texture);
  // A 1x1 opaque white texture, for materials without one.
  GLuint white();
  // The textures uploaded since the last call, each once.
  std::vector<const Texture*> takeUploaded();
  // Their pixels were freed after upload: what was uploaded stays in use.
  void markReleased(const Texture& texture);

 private:
  struct Entry {
    GlName name;
    const uint8_t* pixels = nullptr;  // what was uploaded, to notice replacements
    int width = 0, height = 0;
    bool repeat = false, smooth = false;
    bool released = false;
  };
  static bool current(const Entry& entry, const Texture& texture);
  void upload(Entry& entry, const Texture& texture) const;

  MipmapBlend mipmaps_;
  std::unordered_map<const Texture*, Entry> entries_;
  std::vector<const Texture*> uploaded_;
  GlName white_;
};

}  // namespace engine::gl
