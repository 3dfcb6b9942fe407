#pragma once
// A small float raster with anti-aliased signed-distance shapes: every generated picture is
// painted with it. Drawing coordinates have y up, matching the texture's bottom-to-top rows.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/maths.h"
#include "scene/content/shaping.h"
#include "scene/content/staged.h"

namespace content {

using engine::Vec2;

// sRGB components 0..1, straight (not premultiplied) alpha.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

Colour rgb(uint32_t hex, float alpha = 1.0f);
Colour mix(const Colour& a, const Colour& b, float t);
Colour scaled(const Colour& c, float brightness);  // rgb only
Colour withAlpha(const Colour& c, float alpha);

struct Box {
  Vec2 min, max;
};

// A region given by its signed distance (negative inside) and a box that holds it.
struct Shape {
  std::function<float(Vec2)> distance;
  Box bounds;
};

Shape circle(Vec2 centre, float radius);
Shape ellipse(Vec2 centre, Vec2 radii);  // approximate distance, fine for antialiasing
Shape ring(Vec2 centre, float radius, float width);
Shape capsule(Vec2 a, Vec2 b, float halfWidth);
Shape roundBox(Vec2 centre, Vec2 halfSize, float cornerRadius);
Shape polygon(std::vector<Vec2> points);
// Band of `width` along a circle of `radius`, from angle `from` to `to` (radians, ccw), round ends.
Shape arc(Vec2 centre, float radius, float width, float from, float to);
Shape star(Vec2 centre, float outer, float inner, int points, float rotation = 0.0f);
// A shaft from `from` to `to` with a head of two strokes at `to`.
Shape arrow(Vec2 from, Vec2 to, float halfWidth, float headLength);
Shape unite(const Shape& a, const Shape& b);
Shape uniteAll(const std::vector<Shape>& shapes);  // at least one
Shape subtract(const Shape& a, const Shape& cut);
Shape intersect(const Shape& a, const Shape& b);
Shape outline(const Shape& s, float width);  // band of `width` centred on the edge
Shape grown(const Shape& s, float amount);

using Paint = std::function<Colour(Vec2)>;

class Image {
 public:
  Image(int width, int height, Colour fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  Colour& at(int x, int y) { return pixels_[size_t(y) * width_ + x]; }
  const Colour& at(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  // Transparent pixels take their neighbours' colour, so filtering shows no dark fringe.
  engine::Texture toTexture(std::string path, bool repeat = false) const;

  // fill, draw and modulate paint only rows [begin, end) of the window (all rows unless set),
  // so a picture can be painted a band of rows at a time.
  struct Rows {
    int begin, end;
  };
  void setWindow(Rows rows) { window_ = rows; }
  Rows window() const { return window_; }

 private:
  int width_, height_;
  std::vector<Colour> pixels_;
  Rows window_{0, height_};
};

// Pixel centre (x, y) sits at origin + (x + 0.5, y + 0.5) * unitsPerPixel.
struct View {
  Vec2 origin;
  float unitsPerPixel;
  Vec2 at(int x, int y) const;
};

// Square pixels; the image spans `area` (its aspect should match the image's).
View viewOf(const Image& image, const Box& area);
// The image spans -1..1 across its width (centred), the usual frame for sprites.
View unitView(const Image& image);

// Composites `paint` over the image inside the shape; the edge fades over one pixel, or over
// `feather` drawing units when that is wider.
void draw(Image& image, const View& view, const Shape& shape, const Paint& paint,
          float feather = 0.0f);
void draw(Image& image, const View& view, const Shape& shape, const Colour& colour,
          float feather = 0.0f);
// Multiplies every pixel's colour by `brightness`.
void modulate(Image& image, const View& view, const std::function<float(Vec2)>& brightness);
// Replaces every pixel by `paint`, averaged over samples x samples points for hard patterns.
void fill(Image& image, const View& view, const Paint& paint, int samples = 1);

// A picture painted only with fill, draw and modulate, which keep to the image's window.
struct Picture {
  int width, height;
  std::function<void(Image&)> paint;
  std::string path;
  bool repeat = false;
  Colour background{};
};
engine::Texture painted(const Picture& picture);
// The same picture a band of rows per step (about bandPixels each), then made a texture.
Staged<engine::Texture> paintedInBands(const Picture& picture, int bandPixels = 1 << 15);

}  // namespace content
