#pragma once
// A hash of what a frame draws: two frames with the same signature show the same picture, so
// the second need not be drawn.
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace engine::gl {

class FrameSignature {
 public:
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    addBytes(&value, sizeof value);
  }
  // Eight bytes at a time: a frame's vertices are hashed every frame.
  void addBytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (; size >= 8; bytes += 8, size -= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes, 8);
      mix(word);
    }
    for (; size > 0; ++bytes, --size) mix(*bytes);
  }
  std::uint64_t value() const { return hash_; }

 private:
  void mix(std::uint64_t v) { hash_ = (hash_ ^ v) * 1099511628211ull; }
  std::uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace engine::gl
