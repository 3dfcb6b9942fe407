/*
 * Turns a font name into a file, the file into a FreeType face, and the face into measurements and
 * glyph bitmaps. FontLibrary::open tries its by-name cache, then matchFont, which asks fontconfig
 * or, with CARROM_EMBEDDED_FONTS defined, a fixed table; openFile then loads the path or returns
 * the Font already held for it. Failed lookups come back as error text and are not cached, so a
 * later call tries again. Measuring reads unscaled font units, so the pixel size that renderGlyph
 * sets on the shared face does not disturb it.
 */
#include "platform/ui/font.h"

#ifndef CARROM_EMBEDDED_FONTS
#include <fontconfig/fontconfig.h>
#endif
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "platform/ui/utf8.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::ui {

namespace {

#ifdef CARROM_EMBEDDED_FONTS
// A browser has no fontconfig: the page carries the game's two faces in one folder.
FontFile matchFont(const std::string& name) {
  struct Embedded {
    const char *name, *file, *family;
  };
  static constexpr Embedded kFaces[] = {
      {FontLibrary::kDefaultFamily, "DejaVuSans.ttf", FontLibrary::kDefaultFamily},
      {FontLibrary::kDisplayFamily, "LeagueSpartan-Bold.otf", FontLibrary::kDisplayName}};
  // The whole name must match exactly, style suffix and case included: "League Spartan:bold" is
  // found, "League Spartan" is not.
  for (const Embedded& face : kFaces)
    if (name == face.name)
      return {std::string(CARROM_EMBEDDED_FONTS "/") + face.file, face.family, {}};
  return {{},
          {},
          "font '" + name + "' is not in the page, only " + FontLibrary::kDefaultFamily + " and " +
              FontLibrary::kDisplayFamily};
}
#else
// Folds byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which UTF-8 bytes can be in a plain char.
std::string lowercase(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Copies the value out, since the string fontconfig returns belongs to the pattern. A missing
// value gives an empty string, which hasFamily takes as the end of the list.
std::string fcString(FcPattern* pattern, const char* object, int index) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(value);
}

// A font may carry several family names (localised ones); any may match.
bool hasFamily(FcPattern* pattern, const std::string& wanted) {
  for (int i = 0;; ++i) {
    const std::string name = fcString(pattern, FC_FAMILY, i);
    if (name.empty()) return false;
    if (lowercase(name) == lowercase(wanted)) return true;
  }
}

// fontconfig leaks a few bytes once while parsing its XML configuration; loading it up front
// keeps that out of leak reports while our own patterns stay checked.
bool loadFontconfig() {
#ifdef __SANITIZE_ADDRESS__
  // Lasts until the function returns, so it covers the FcInit call below.
  __lsan::ScopedDisabler ignoreLibraryLeak;
#endif
  return FcInit() == FcTrue;
}

// Which Debian package installs the game's own faces.
std::string packageHint(const std::string& family) {
  // Callers pass the family parsed out of the name, without ":bold", hence kDisplayName here and
  // not kDisplayFamily.
  if (lowercase(family) == lowercase(FontLibrary::kDisplayName))
    return " (the package fonts-league-spartan provides it)";
  if (lowercase(family) == lowercase(FontLibrary::kDefaultFamily))
    return " (the package fonts-dejavu-core provides it)";
  return "";
}

FontFile matchFont(const std::string& name) {
  // Runs on the first call only; a failure is remembered too and reported by each later call.
  static const bool configured = loadFontconfig();
  if (!configured) return {{}, {}, "fontconfig could not load its configuration"};
  using Pattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
  Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())), &FcPatternDestroy);
  if (!pattern) return {{}, {}, "font name '" + name + "' cannot be parsed"};
  // Read before the substitutions below, which may add other families to the pattern. For "League
  // Spartan:bold" this is "League Spartan".
  const std::string family = fcString(pattern.get(), FC_FAMILY, 0);
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result), &FcPatternDestroy);
  const std::string hint = packageHint(family);
  if (!match || result != FcResultMatch) return {{}, {}, "no font matches '" + name + "'" + hint};
  // FcFontMatch offers its closest font even when the family is not installed, so the answer is
  // checked against the request. A name without a family, such as ":bold", accepts whatever
  // matched and reports that font's own family below.
  if (!family.empty() && !hasFamily(match.get(), family))
    return {{}, {}, "font '" + family + "' is not installed" + hint};
  const std::string path = fcString(match.get(), FC_FILE, 0);
  if (path.empty() || !std::filesystem::is_regular_file(path))
    return {{}, {}, "font file '" + path + "' for '" + name + "' does not exist"};
  return {path, family.empty() ? fcString(match.get(), FC_FAMILY, 0) : family, {}};
}
#endif

}  // namespace

// ---- Font ------------------------------------------------------------------

struct Font::Impl {
  FT_Face face = nullptr;
  std::string path, family;
  // Divisor for all metrics; openFile rejects a face where it would be 0.
  float unitsPerEm = 1.0f;
  struct Glyph {
    FT_UInt index;
    float advance;  // em fractions
  };
  // Filled on first use, from const methods. Advances are stored per em, so one entry serves all
  // sizes: 1024 units in a 2048-unit em is 0.5, or 12 at size 24.
  mutable std::unordered_map<char32_t, Glyph> glyphs;

  ~Impl() {
    if (face) FT_Done_Face(face);
  }

  // A character the face lacks gets index 0, FreeType's missing glyph, and is cached like the
  // rest; hasGlyph tests for that 0. The returned reference survives later insertions, as
  // unordered_map does not move its elements.
  const Glyph& glyph(char32_t c) const {
    auto it = glyphs.find(c);
    if (it != glyphs.end()) return it->second;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    FT_Fixed units = 0;
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &units) != 0) units = 0;
    return glyphs.emplace(c, Glyph{index, float(units) / unitsPerEm}).first->second;
  }
  float em(FT_Short units, float size) const { return float(units) / unitsPerEm * size; }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

const std::string& Font::path() const { return impl_->path; }
const std::string& Font::family() const { return impl_->family; }
bool Font::hasGlyph(char32_t c) const { return impl_->glyph(c).index != 0; }
float Font::advance(char32_t c, float size) const { return impl_->glyph(c).advance * size; }
float Font::lineHeight(float size) const { return impl_->em(impl_->face->height, size); }
float Font::ascender(float size) const { return impl_->em(impl_->face->ascender, size); }
float Font::descender(float size) const { return impl_->em(impl_->face->descender, size); }

// A plain sum of advances with no kerning, so a string is as wide as its characters measured one
// by one.
float Font::measure(std::string_view utf8, float size) const {
  float width = 0.0f;
  for (char32_t c : decodeUtf8(utf8)) width += advance(c, size);
  return width;
}

// On failure the bitmap comes back with zero size and zero advance. A space normally has no pixels
// either, but still carries its advance.
GlyphBitmap Font::renderGlyph(char32_t c, int pixelSize) const {
  GlyphBitmap out;
  FT_Face face = impl_->face;
  if (pixelSize <= 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return out;
  if (FT_Load_Glyph(face, impl_->glyph(c).index, FT_LOAD_DEFAULT) != 0) return out;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  out.width = int(bitmap.width);
  out.height = int(bitmap.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  // linearHoriAdvance is 16.16 fixed point: 786432 / 65536 is 12 pixels.
  out.advance = float(face->glyph->linearHoriAdvance) / 65536.0f;
  out.coverage.resize(size_t(out.width) * size_t(out.height));
  for (int row = 0; row < out.height; ++row) {
    // Rows in FreeType's buffer are pitch bytes apart, which can exceed the width, so each row is
    // copied alone to leave the padding out.
    const unsigned char* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
    std::copy(src, src + out.width, out.coverage.begin() + ptrdiff_t(row) * out.width);
  }
  return out;
}

// ---- FontLibrary -----------------------------------------------------------

struct FontLibrary::Impl {
  FT_Library library = nullptr;
  std::string initError;
  std::map<std::string, std::unique_ptr<Font>> byPath;
  // Borrowed pointers into byPath; several names may lead to the same Font.
  std::map<std::string, Font*> byFamily;

  ~Impl() {
    byPath.clear();  // faces before the library that made them
    if (library) FT_Done_FreeType(library);
  }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
  // The constructor does not throw on this failure: the message is kept and openFile returns it.
  if (FT_Init_FreeType(&impl_->library) != 0) {
    impl_->library = nullptr;
    impl_->initError = "FreeType could not be initialised";
  }
}

FontLibrary::~FontLibrary() = default;

FontFile FontLibrary::findFont(const std::string& family) { return matchFont(family); }

FontResult FontLibrary::open(const std::string& family) {
  if (auto it = impl_->byFamily.find(family); it != impl_->byFamily.end()) return {it->second, {}};
  const FontFile file = findFont(family);
  if (!file) return {nullptr, file.error};
  FontResult result = openFile(file.path);
  if (result) impl_->byFamily[family] = result.font;
  return result;
}

FontResult FontLibrary::openFile(const std::string& path) {
  if (!impl_->library) return {nullptr, impl_->initError};
  // Paths are compared as text, so two spellings of one file load two faces.
  if (auto it = impl_->byPath.find(path); it != impl_->byPath.end()) return {it->second.get(), {}};
  auto impl = std::make_unique<Font::Impl>();
  impl->path = path;
  if (FT_New_Face(impl_->library, path.c_str(), 0, &impl->face) != 0) {
    // Keeps ~Impl from calling FT_Done_Face on a face that was not opened. The return below, for
    // unscalable fonts, relies on ~Impl to close the face.
    impl->face = nullptr;
    return {nullptr, "font file '" + path + "' cannot be opened by FreeType"};
  }
  if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0)
    return {nullptr, "font file '" + path + "' is not a scalable font"};
  // FreeType may give no family name, and a std::string must not be built from null.
  impl->family = impl->face->family_name ? impl->face->family_name : "";
  impl->unitsPerEm = float(impl->face->units_per_EM);
  // Font's constructor is private and open to FontLibrary as a friend, which std::make_unique is
  // not.
  auto font = std::unique_ptr<Font>(new Font(std::move(impl)));
  Font* raw = font.get();
  impl_->byPath.emplace(path, std::move(font));
  return {raw, {}};
}

}  // namespace engine::ui
