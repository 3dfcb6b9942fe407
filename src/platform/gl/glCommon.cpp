/*
 * Wraps raw GL calls in owning objects, so that shaders, buffers, textures and fences are deleted
 * when their C++ owners go. A name made by one of the make functions carries its own deleter, and
 * the program, vertex array and texture cache classes are built on that. Several classes mirror GL
 * state on the CPU (buffer capacity, culling on or off, which pixels were uploaded) to skip
 * redundant calls, so they hold true only while other code leaves that state alone. Everything
 * here, destructors included, needs the context current.
 */
#include "platform/gl/glCommon.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace engine::gl {

namespace {

const char* errorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM:
      return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE:
      return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION:
      return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
      return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY:
      return "GL_OUT_OF_MEMORY";
    default:
      return "unknown GL error";
  }
}

// The info log of a shader or program, without the trailing newline drivers add.
template <class GetIv, class GetLog>
std::string infoLog(GLuint id, GetIv getIv, GetLog getLog) {
  GLint length = 0;
  getIv(id, GL_INFO_LOG_LENGTH, &length);
  // GL's length counts the terminating null, so the string has room for it and the loop below
  // trims it off again.
  std::string log(size_t(length > 0 ? length : 0), '\0');
  if (length > 0) getLog(id, length, nullptr, log.data());
  while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
  return log.empty() ? "no log" : log;
}

// Writes `error` only on failure and then returns an empty name, which tests false; the failed
// shader object is deleted as `shader` goes out of scope.
GlName compile(GLenum stage, const char* source, std::string& error) {
  GlName shader(glCreateShader(stage), [](GLuint id) { glDeleteShader(id); });
  glShaderSource(shader.id(), 1, &source, nullptr);
  glCompileShader(shader.id());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
          infoLog(shader.id(), glGetShaderiv, glGetShaderInfoLog);
  return {};
}

}  // namespace

// Loops because GL may hold several flags at once, and one left behind would be blamed on a later
// check. Two flags at "draw" give "draw: GL_INVALID_ENUM, GL_INVALID_VALUE".
std::optional<std::string> glError(std::string_view where) {
  std::string text;
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
    text += (text.empty() ? "" : ", ") + std::string(errorName(e));
  if (text.empty()) return std::nullopt;
  return std::string(where) + ": " + text;
}

// `old` takes the name held so far and deletes it on return, after this object has taken over the
// other's. `other` is left empty, so its destructor deletes nothing.
GlName& GlName::operator=(GlName&& other) noexcept {
  GlName old(std::move(*this));
  swap(other);
  return *this;
}

GlName::~GlName() {
  if (id_ && deleter_) deleter_(id_);
}

// The deleter travels with the id: a buffer's name must not end up with a texture's delete call.
void GlName::swap(GlName& other) noexcept {
  std::swap(id_, other.id_);
  std::swap(deleter_, other.deleter_);
}

// GL's delete calls for these kinds take a count and an array, so a captureless lambda adapts them
// to the one-id Deleter.
GlName makeBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return {id, [](GLuint n) { glDeleteBuffers(1, &n); }};
}

GlName makeVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return {id, [](GLuint n) { glDeleteVertexArrays(1, &n); }};
}

GlName makeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return {id, [](GLuint n) { glDeleteTextures(1, &n); }};
}

GlName makeFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return {id, [](GLuint n) { glDeleteFramebuffers(1, &n); }};
}

GlName makeRenderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return {id, [](GLuint n) { glDeleteRenderbuffers(1, &n); }};
}

std::optional<Program> Program::build(std::string_view name, const char* vertexSource,
                                      const char* fragmentSource, std::string& error) {
  const std::string prefix = std::string(name) + ": ";
  GlName vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
  // Skipped when the vertex stage failed, so `error` keeps the first stage's log.
  GlName fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragmentSource, error) : GlName();
  if (!vertex || !fragment) {
    error = prefix + error;
    return std::nullopt;
  }

  GlName program(glCreateProgram(), [](GLuint id) { glDeleteProgram(id); });
  glAttachShader(program.id(), vertex.id());
  glAttachShader(program.id(), fragment.id());
  glLinkProgram(program.id());
  GLint ok = GL_FALSE;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    error = prefix + "link: " + infoLog(program.id(), glGetProgramiv, glGetProgramInfoLog);
    return std::nullopt;
  }
  // Both shader names are deleted on return. GL only flags a shader that is still attached and
  // frees it along with the program.
  return Program(std::move(program));
}

GLint Program::uniform(const char* uniformName) const {
  return glGetUniformLocation(name_.id(), uniformName);
}

void setUniform(GLint location, int value) { glUniform1i(location, value); }
void setUniform(GLint location, float value) { glUniform1f(location, value); }
void setUniform(GLint location, const Vec2& v) { glUniform2fv(location, 1, glm::value_ptr(v)); }
void setUniform(GLint location, const Vec3& v) { glUniform3fv(location, 1, glm::value_ptr(v)); }
void setUniform(GLint location, const Vec4& v) { glUniform4fv(location, 1, glm::value_ptr(v)); }
void setUniform(GLint location, const glm::mat3& m) {
  // No transpose: glm stores matrices by column, as GL reads them.
  glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(m));
}
void setUniform(GLint location, const Mat4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

VertexArray::VertexArray(const std::vector<VertexAttribute>& attributes, GLsizei stride,
                         bool indexed)
    : array_(makeVertexArray()), vertices_(makeBuffer()) {
  bind();
  // Must precede the attribute pointers: each one records the buffer bound to GL_ARRAY_BUFFER at
  // the time of its call.
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  for (const VertexAttribute& a : attributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                          stride, reinterpret_cast<const void*>(a.offset));
  }
  if (indexed) {
    indices_ = makeBuffer();
    // The element binding is part of the vertex array's state.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  }
  // Unbound so that a later element buffer binding elsewhere does not land in this array.
  glBindVertexArray(0);
}

// `capacity` is the largest size allocated so far. Filling 100, then 60, then 120 bytes allocates,
// overwrites the first 60, and allocates again. `usage` counts only when allocating, and zero
// bytes leave the old contents in place.
void VertexArray::fill(GLenum target, const void* data, size_t bytes, GLenum usage,
                       size_t& capacity) {
  if (bytes > capacity) {
    glBufferData(target, GLsizeiptr(bytes), data, usage);
    capacity = bytes;
  } else if (bytes > 0) {
    glBufferSubData(target, 0, GLsizeiptr(bytes), data);
  }
}

void VertexArray::setVertices(const void* data, size_t bytes, GLenum usage) {
  bind();
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  fill(GL_ARRAY_BUFFER, data, bytes, usage, vertexCapacity_);
}

void VertexArray::setIndices(const void* data, size_t bytes, GLenum usage) {
  // Binding the array also binds its index buffer, so no separate element binding is needed; this
  // relies on the array having been built as indexed.
  bind();
  fill(GL_ELEMENT_ARRAY_BUFFER, data, bytes, usage, indexCapacity_);
}

BackFaceCulling::BackFaceCulling() {
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
}

BackFaceCulling::~BackFaceCulling() { glDisable(GL_CULL_FACE); }

// Compares with the last value set here, not with GL, so nothing else may toggle culling during
// this object's life.
void BackFaceCulling::set(bool cull) {
  if (cull == on_) return;
  (cull ? glEnable : glDisable)(GL_CULL_FACE);
  on_ = cull;
}

// Pixels are compared by buffer address, not content: an edit within the same buffer keeps the
// earlier upload. An empty buffer matches only once markReleased() has flagged the entry.
bool TextureCache::current(const Entry& e, const Texture& t) {
  const bool samePixels = t.rgba.empty() ? e.released : e.pixels == t.rgba.data();
  return samePixels && e.width == t.width && e.height == t.height && e.repeat == t.repeat &&
         e.smooth == t.smooth;
}

MipLevel halved(const uint8_t* rgba, int width, int height) {
  MipLevel next;
  next.width = std::max(width / 2, 1);
  next.height = std::max(height / 2, 1);
  next.rgba.resize(size_t(next.width) * size_t(next.height) * 4);
  const auto texel = [&](int x, int y, int c) {
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    return unsigned(rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + size_t(c)]);
  };
  for (int y = 0; y < next.height; ++y)
    for (int x = 0; x < next.width; ++x)
      for (int c = 0; c < 4; ++c) {
        // Adding 2 before dividing by 4 rounds to nearest: 0, 0, 1, 1 sum to 2 and give 1, where
        // plain division gives 0. Four times 255 gives 1022 / 4 = 255, so the byte cannot
        // overflow.
        const unsigned sum = texel(2 * x, 2 * y, c) + texel(2 * x + 1, 2 * y, c) +
                             texel(2 * x, 2 * y + 1, c) + texel(2 * x + 1, 2 * y + 1, c);
        next.rgba[(size_t(y) * size_t(next.width) + size_t(x)) * 4 + size_t(c)] =
            uint8_t((sum + 2) / 4);
      }
  return next;
}

// Smooth textures get their smaller levels made here rather than by glGenerateMipmap: a
// software rasteriser compiles a shader for that on its first call, a frame of 150 to 370 ms.
// Storage of exactly the levels drawn, made once: through glTexImage2D a driver guesses a whole
// mipmap chain at the first level, and Mesa's keeps it for a texture never minified.
void TextureCache::upload(Entry& e, const Texture& t) const {
  // Counts levels down to 1x1: 5x3, 2x1, 1x1 makes three. The halving must match halved(), or the
  // sizes uploaded below would not fit the storage. Unsmoothed textures keep one level.
  GLsizei levels = 1;
  for (int w = t.width, h = t.height; t.smooth && (w > 1 || h > 1); ++levels)
    w = std::max(w / 2, 1), h = std::max(h / 2, 1);
  e.name = makeTexture();  // immutable storage: new pixels get a new texture
  glBindTexture(GL_TEXTURE_2D, e.name.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, t.width, t.height);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE,
                  t.rgba.data());
  MipLevel level{t.width, t.height, {}};
  const uint8_t* pixels = t.rgba.data();
  for (GLint index = 1; index < levels; ++index) {
    // `pixels` may point into `level` itself; halved() finishes its new buffer before the
    // assignment frees the old one, and only then is `pixels` moved on.
    level = halved(pixels, level.width, level.height);
    pixels = level.rgba.data();
    glTexSubImage2D(GL_TEXTURE_2D, index, 0, 0, level.width, level.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
  }
  const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  const GLint minify =
      mipmaps_ == MipmapBlend::Blended ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t.smooth ? minify : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
  e.pixels = t.rgba.data();
  e.width = t.width;
  e.height = t.height;
  e.repeat = t.repeat;
  e.smooth = t.smooth;
}

// An upload replaces the entry's GL texture and deletes the former one, so ask again for each use
// rather than keeping the id. Only an upload binds the texture; a cached hit binds nothing.
GLuint TextureCache::get(const Texture& texture) {
  auto it = entries_.find(&texture);
  if (it != entries_.end() && current(it->second, texture)) return it->second.name.id();
  const size_t expected = size_t(texture.width) * size_t(texture.height) * 4;
  // Too few pixels would make the upload read past the buffer, so nothing is uploaded and no entry
  // is made.
  if (texture.width <= 0 || texture.height <= 0 || texture.rgba.size() < expected) return 0;
  Entry& e = entries_[&texture];
  upload(e, texture);
  e.released = false;
  uploaded_.push_back(&texture);
  return e.name.id();
}

std::vector<const Texture*> TextureCache::takeUploaded() { return std::exchange(uploaded_, {}); }

// Call after emptying the pixels: while any remain this does nothing, as it does for a texture
// never uploaded.
void TextureCache::markReleased(const Texture& texture) {
  auto it = entries_.find(&texture);
  if (it != entries_.end() && texture.rgba.empty()) it->second.released = true;
}

// Made on first call and kept outside the entries, so takeUploaded() does not report it.
GLuint TextureCache::white() {
  if (!white_) {
    Texture t;
    t.width = t.height = 1;
    t.rgba = {255, 255, 255, 255};
    t.smooth = false;
    Entry e;
    upload(e, t);
    white_ = std::move(e.name);
  }
  return white_.id();
}

FrameFence::~FrameFence() {
  if (sync_) glDeleteSync(sync_);
}

// Under Emscripten no fence is made, so wait() returns at once.
void FrameFence::mark() {
#ifndef __EMSCRIPTEN__
  if (sync_) glDeleteSync(sync_);
  sync_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

void FrameFence::wait() {
  if (!sync_) return;
  constexpr GLuint64 kLongestWaitNs = 1'000'000'000;
  // The flush bit submits the fence itself, which might otherwise sit unsent while this waits for
  // it. The result is ignored: after one second the frame goes ahead regardless.
  glClientWaitSync(sync_, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
  glDeleteSync(sync_);
  // Cleared so that a second wait, or the destructor, does not delete it again.
  sync_ = nullptr;
}

// Matches by substring, since the renderer string carries more than the name. Without a string the
// answer is false.
bool softwareRasterizer() {
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!name) return false;
  const std::string renderer = name;
  for (const char* software : {"llvmpipe", "softpipe", "SwiftShader"})
    if (renderer.find(software) != std::string::npos) return true;
  return false;
}

}  // namespace engine::gl
