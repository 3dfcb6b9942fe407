// carrom-assets OUTDIR: writes every generated texture as PNG and every clip as WAV, under
// their resource paths ("OUTDIR/guiballs/0.png", "OUTDIR/Sounds/rail-hit.wav").
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/imageFile.h"
#include "scene/content/content.h"
#include "scene/content/wavFile.h"

namespace {

// Content is generated in full before anything is written, then textures and clips go out in turn,
// each to a path that fileFor prepares. The first failed write ends the run with exit code 1 and
// leaves the earlier files in place.
std::filesystem::path fileFor(const std::filesystem::path& dir, const std::string& path,
                              const char* extension) {
  // The path must be relative: joining an absolute one would discard dir.
  std::filesystem::path file = dir / (path + extension);
  std::filesystem::create_directories(file.parent_path());
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: carrom-assets OUTDIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const auto start = std::chrono::steady_clock::now();
  const content::GeneratedContent all = content::generateAll();
  // Read before the write loops, so the time covers generation alone.
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  size_t bytes = 0;
  for (const auto& t : all.textures) {
    if (!engine::writePng(fileFor(dir, t.path, ".png"), t)) return 1;
    std::printf("%-28s %4dx%-4d %7zu KiB\n", t.path.c_str(), t.width, t.height,
                t.rgba.size() / 1024);
    // Counts raw pixel bytes, not the size of the compressed PNG.
    bytes += t.rgba.size();
  }
  for (const auto& c : all.clips) {
    if (!content::writeWav(fileFor(dir, c.path, ".wav"), c)) return 1;
    std::printf("%-28s %5d Hz %6.2f s %7zu KiB\n", c.path.c_str(), c.sampleRate, c.length(),
                c.samples.size() * 2 / 1024);
    // Two bytes per sample: 44100 samples add 88200 bytes, printed above as 86 KiB.
    bytes += c.samples.size() * 2;
  }
  std::printf("%zu textures, %zu clips, %.1f MiB, generated in %.2f s\n", all.textures.size(),
              all.clips.size(), double(bytes) / (1024.0 * 1024.0), seconds);
  return 0;
}
