/*
 * Rasterises glyphs once and packs them on shelves in CPU-side pages, which are copied to GL
 * textures separately. pages_ holds the texels and states_ the packing and upload state, index for
 * index, so both grow together in openPage. Each change raises a page's version, and upload()
 * sends the pages whose version differs from the one last sent. It passes over pages without a
 * texture, so the order is glyph(), then texture(), then upload(), then drawing.
 */
#include "platform/gl/glyphAtlas.h"

#include <algorithm>

#include "platform/ui/font.h"

namespace engine::gl {

namespace {

// Empty texels around every glyph, so linear filtering never picks up a neighbour.
constexpr int kPadding = 1;

void setUpCoverageTexture() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int firstPageSize, int maxPageSize)
    : firstPageSize_(firstPageSize), maxPageSize_(std::max(firstPageSize, maxPageSize)) {
  openPage();
}

const AtlasGlyph& GlyphAtlas::glyph(const ui::Font& font, int pixelSize, char32_t c) {
  // Fonts are told apart by address. The reference returned stays valid as more glyphs come in,
  // since neither map moves its elements.
  auto& cache = glyphs_[{&font, pixelSize}];
  auto it = cache.find(c);
  if (it == cache.end()) it = cache.emplace(c, add(font, pixelSize, c)).first;
  return it->second;
}

AtlasGlyph GlyphAtlas::add(const ui::Font& font, int pixelSize, char32_t c) {
  const ui::GlyphBitmap bitmap = font.renderGlyph(c, pixelSize);
  AtlasGlyph g;
  g.left = bitmap.left;
  g.top = bitmap.top;
  // A blank glyph such as a space takes no room in a page, but is cached like the others, as
  // empty.
  if (bitmap.width == 0 || bitmap.height == 0) return g;
  // A glyph too large for the largest page is cached as empty as well, so it is not rasterised
  // again.
  if (!allocate(bitmap.width, bitmap.height, g.page, g.x, g.y)) return g;
  g.width = bitmap.width;
  g.height = bitmap.height;
  Page& page = pages_[g.page];
  // The bitmap runs top to bottom; the page bottom to top.
  for (int row = 0; row < g.height; ++row) {
    const auto src = bitmap.coverage.begin() + ptrdiff_t(row) * g.width;
    // A glyph 10 rows high at y = 1 puts its row 0 in page row 10 and its row 9 in page row 1.
    const size_t dst = size_t(g.y + g.height - 1 - row) * size_t(page.width) + size_t(g.x);
    std::copy(src, src + g.width, page.coverage.begin() + ptrdiff_t(dst));
  }
  ++page.version;
  return g;
}

bool GlyphAtlas::allocate(int width, int height, size_t& page, int& x, int& y) {
  // This check is what lets the loop below end: whatever passes it fits an empty page of the
  // largest size.
  if (width + 2 * kPadding > maxPageSize_ || height + 2 * kPadding > maxPageSize_) return false;
  for (page = 0; page < pages_.size(); ++page)
    if (placeIn(page, width, height, x, y)) return true;
  // Only the newest page grows; the older ones have reached the limit.
  page = pages_.size() - 1;
  // With sizes 256 and 2048 the page goes through 512, 1024 and 2048; after that a new page opens
  // at 256 and grows in turn if needed.
  for (;;) {
    if (!grow(page)) {
      openPage();
      page = pages_.size() - 1;
    }
    if (placeIn(page, width, height, x, y)) return true;
  }
}

bool GlyphAtlas::placeIn(size_t page, int width, int height, int& x, int& y) {
  const Page& p = pages_[page];
  std::vector<Shelf>& shelves = states_[page].shelves;
  // Padding is added to the right and above; the left and bottom gaps come from the neighbour or
  // the page's edge. A 10x12 glyph takes 11x13, so after one at (1, 1) the next on that shelf
  // starts at x = 12.
  const int w = width + kPadding, h = height + kPadding;
  Shelf* best = nullptr;
  // The lowest shelf that is tall enough wins, as it wastes the least height. A new shelf opens
  // above the last one when none has room.
  for (Shelf& s : shelves)
    if (s.height >= h && s.x + w <= p.width && (!best || s.height < best->height)) best = &s;
  if (!best) {
    const int top = shelves.empty() ? kPadding : shelves.back().y + shelves.back().height;
    if (top + h > p.height || kPadding + w > p.width) return false;
    best = &shelves.emplace_back(Shelf{top, h, kPadding});
  }
  x = best->x;
  y = best->y;
  best->x += w;
  return true;
}

bool GlyphAtlas::grow(size_t page) {
  Page& p = pages_[page];
  // Checking the width is enough: pages open square and both sides grow alike.
  if (p.width >= maxPageSize_) return false;
  const int width = std::min(p.width * 2, maxPageSize_),
            height = std::min(p.height * 2, maxPageSize_);
  std::vector<uint8_t> coverage(size_t(width) * size_t(height), 0);
  // Rows keep their index, so every glyph keeps its texel coordinates.
  for (int row = 0; row < p.height; ++row) {
    const auto src = p.coverage.begin() + ptrdiff_t(row) * p.width;
    std::copy(src, src + p.width, coverage.begin() + ptrdiff_t(row) * width);
  }
  p.width = width;
  p.height = height;
  p.coverage = std::move(coverage);
  ++p.version;
  return true;
}

void GlyphAtlas::openPage() {
  const int size = firstPageSize_;
  // Version 1 against an `uploaded` of 0 marks the new page as changed from the start.
  pages_.push_back({size, size, std::vector<uint8_t>(size_t(size) * size_t(size), 0), 1});
  states_.emplace_back();
}

// Makes the name and its filtering; the texels arrive with upload().
GLuint GlyphAtlas::texture(size_t page) {
  PageState& s = states_[page];
  if (!s.texture) {
    s.texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, s.texture.id());
    setUpCoverageTexture();
  }
  return s.texture.id();
}

void GlyphAtlas::upload() {
  for (size_t page = 0; page < pages_.size(); ++page)
    if (states_[page].texture && states_[page].uploaded != pages_[page].version) uploadPage(page);
}

void GlyphAtlas::uploadPage(size_t page) {
  const Page& p = pages_[page];
  PageState& s = states_[page];
  glBindTexture(GL_TEXTURE_2D, s.texture.id());
  // Rows are tightly packed bytes. GL's default alignment of 4 would misread a page whose width is
  // not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // A page that kept its size reuses its storage. The first upload and the one after growing
  // allocate it anew under the same texture name.
  if (s.uploadedWidth == p.width && s.uploadedHeight == p.height) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.width, p.height, GL_RED, GL_UNSIGNED_BYTE,
                    p.coverage.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, p.width, p.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 p.coverage.data());
  }
  s.uploaded = p.version;
  s.uploadedWidth = p.width;
  s.uploadedHeight = p.height;
}

}  // namespace engine::gl
