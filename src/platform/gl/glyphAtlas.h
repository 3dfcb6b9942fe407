#pragma once
// Glyph coverage for UI text, rasterised at on-screen pixel sizes and packed into single-channel
// pages. A full page doubles in size up to a limit, then a new page opens. Packing needs no GL;
// textures() uploads the pages that changed and needs a current GLES 3 context.
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gl/glCommon.h"

namespace engine::ui {
class Font;
}

namespace engine::gl {

// One glyph's texels in its page and its place relative to the pen (pixels, y up).
struct AtlasGlyph {
  size_t page = 0;
  int x = 0, y = 0;  // bottom-left texel
  int width = 0, height = 0;
  int left = 0, top = 0;  // pen to the left column and to the top edge
  bool empty() const { return width == 0 || height == 0; }
};

class GlyphAtlas {
 public:
  // Coverage 0..255, rows bottom to top like every GL texture.
  struct Page {
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
    unsigned version = 0;  // bumped on every change
  };

  explicit GlyphAtlas(int firstPageSize = 256, int maxPageSize = 2048);

  // Rasterised on first use, then cached per font, pixel size and character.
  const AtlasGlyph& glyph(const ui::Font& font, int pixelSize, char32_t c);
  const std::vector<Page>& pages() const { return pages_; }
  // The GL texture of a page (its name stays the same as the page grows).
  GLuint texture(size_t page);
  // Uploads every page changed since its last upload; call before drawing with them.
  void upload();

 private:
  struct Shelf {
    int y, height, x;
  };
  struct PageState {
    std::vector<Shelf> shelves;
    GlName texture;
    unsigned uploaded = 0;
    int uploadedWidth = 0, uploadedHeight = 0;
  };

  AtlasGlyph add(const ui::Font& font, int pixelSize, char32_t c);
  bool allocate(int width, int height, size_t& page, int& x, int& y);
  bool placeIn(size_t page, int width, int height, int& x, int& y);
  bool grow(size_t page);
  void openPage();
  void uploadPage(size_t page);

  int firstPageSize_, maxPageSize_;
  std::vector<Page> pages_;
  std::vector<PageState> states_;
  std::map<std::pair<const ui::Font*, int>, std::unordered_map<char32_t, AtlasGlyph>> glyphs_;
};

}  // namespace engine::gl
