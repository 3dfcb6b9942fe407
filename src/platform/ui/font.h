#pragma once
// Fonts for the UI: found through fontconfig, loaded and measured with FreeType.
// Measurements are unhinted design metrics scaled linearly, so text measured in canvas units at a
// font size keeps its proportions at any screen scale; the renderer rasterises at the pixel size.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct GlyphBitmap {
  int width = 0, height = 0;  // pixels
  int left = 0, top = 0;      // from the pen on the baseline to the left column and top row, y up
  float advance = 0.0f;       // pixels to the next pen position (unhinted, matches measuring)
  std::vector<unsigned char> coverage;  // width * height, rows top to bottom, 0..255
};

// One face. Sizes are the em height in whatever unit the caller measures in.
class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const;
  const std::string& family() const;
  bool hasGlyph(char32_t c) const;
  float advance(char32_t c, float size) const;
  float measure(std::string_view utf8, float size) const;  // one line, no breaks
  float lineHeight(float size) const;                      // baseline to baseline
  float ascender(float size) const;
  float descender(float size) const;  // below the baseline: negative
  // Anti-aliased coverage of one glyph at a pixel em size, for the renderer's glyph atlas.
  GlyphBitmap renderGlyph(char32_t c, int pixelSize) const;

 private:
  friend class FontLibrary;
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

struct FontFile {
  std::string path, family;
  std::string error;  // empty when found
  explicit operator bool() const { return error.empty(); }
};

struct FontResult {
  Font* font = nullptr;  // owned by the library
  std::string error;     // one line for the user when there is no font
  explicit operator bool() const { return font != nullptr; }
};

// Owns FreeType and every face it opened; faces live as long as the library.
class FontLibrary {
 public:
  static constexpr const char* kDefaultFamily = "DejaVu Sans";
  // The face of titles and button captions: a heavy geometric sans.
  static constexpr const char* kDisplayFamily = "League Spartan:bold";
  static constexpr const char* kDisplayName = "League Spartan";

  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Asks fontconfig for a family; another family offered as a fallback counts as not found.
  static FontFile findFont(const std::string& family);
  // The face of a family, opened once and then shared.
  FontResult open(const std::string& family = kDefaultFamily);
  FontResult openFile(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::ui
