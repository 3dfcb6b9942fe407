/*
 * Writes a clip as a 44-byte header followed by its samples, with put laying out each number byte
 * by byte.
 */
#include "scene/content/wavFile.h"

#include <cstdint>
#include <fstream>

namespace content {

namespace {

// WAV is little-endian whatever the machine.
void put(std::ofstream& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(char((value >> (8 * i)) & 0xff));
}

}  // namespace

bool writeWav(const std::string& path, const engine::AudioClip& clip) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  const uint32_t data = uint32_t(clip.samples.size() * 2);
  const uint32_t channels = uint32_t(clip.channels), rate = uint32_t(clip.sampleRate);
  out.write("RIFF", 4);
  // The size leaves out the first 8 bytes: 44 - 8 = 36, plus the samples.
  put(out, 36 + data, 4);
  out.write("WAVEfmt ", 8);
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, channels, 2);
  put(out, rate, 4);
  put(out, rate * channels * 2, 4);
  put(out, channels * 2, 2);
  put(out, 16, 2);
  out.write("data", 4);
  put(out, data, 4);
  for (int16_t s : clip.samples) put(out, uint16_t(s), 2);
  // Stream errors persist, so one check covers all the writes.
  return bool(out);
}

}  // namespace content
