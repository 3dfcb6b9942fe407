/*
 * Paints pictures from signed distances. A shape pairs a distance function, negative inside, with
 * a box that must enclose it, since draw visits only pixels near that box; the combining functions
 * capture copies of their inputs. draw turns distance into coverage and blends paint over float
 * pixels with unpremultiplied alpha. draw, fill and modulate all keep to the image's row window,
 * which lets paintedInBands run one painter over successive bands. toTexture comes last: it
 * spreads colour into transparent pixels and rounds to bytes.
 */
#include "scene/content/raster.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace content {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

Box expanded(const Box& b, float by) { return {b.min - Vec2(by), b.max + Vec2(by)}; }

Box boxAround(Vec2 centre, Vec2 half) { return {centre - half, centre + half}; }

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 pa = p - a, ba = b - a;
  const float len2 = glm::dot(ba, ba);
  // A segment of zero length counts as a point, which also avoids dividing by zero.
  const float h = len2 > 0 ? std::clamp(glm::dot(pa, ba) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(pa - ba * h);
}

// Exact distance to a closed polygon, negative inside (crossing-number sign).
float polygonDistance(const std::vector<Vec2>& v, Vec2 p) {
  // Distances stay squared until the return, so only one square root is needed.
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  // j trails i and starts at the last vertex, so the closing edge is included. Neighbouring points
  // must differ, because the projection divides by the squared edge length.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const Vec2 e = v[j] - v[i], w = p - v[i];
    const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    // An edge counts only when its ends lie on different sides of p.y. A vertex exactly at that
    // height is therefore not counted twice by a crossing outline, and the division never meets a
    // level edge.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x) {
      inside = !inside;
    }
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

// Rounds half away from zero like std::round, without its library call (a million pixels).
float toByte(float v) {
  const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
  const int whole = int(x);
  return float(whole + (x - float(whole) >= 0.5f ? 1 : 0));
}

Colour over(const Colour& dst, const Colour& src, float alpha) {
  const float sa = src.a * alpha;
  const float outA = sa + dst.a * (1.0f - sa);
  // Nothing covers the pixel, so keep the source colour at zero alpha instead of dividing by zero.
  if (outA <= 0.0f) return {src.r, src.g, src.b, 0.0f};
  const float k = dst.a * (1.0f - sa);
  return {(src.r * sa + dst.r * k) / outA, (src.g * sa + dst.g * k) / outA,
          (src.b * sa + dst.b * k) / outA, outA};
}

Colour scaledAll(const Colour& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }

// Uses the export rounding, so an alpha below about 0.002 counts as empty just as it will in the
// bytes.
bool empty(const Colour& c) { return toByte(c.a) == 0.0f; }

// One pass of growing colour into transparent pixels from their 4-neighbours.
bool bleedOnce(std::vector<Colour>& px, std::vector<bool>& known, int w, int h) {
  // Pixels filled in this pass become known only after the scan. Marking them at once would let
  // colour run right and down across the image in a single pass.
  std::vector<size_t> grown;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t i = size_t(y) * w + x;
      if (known[i]) continue;
      Colour sum;
      int n = 0;
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= w || ny[k] >= h) continue;
        const size_t j = size_t(ny[k]) * w + nx[k];
        if (!known[j]) continue;
        sum.r += px[j].r, sum.g += px[j].g, sum.b += px[j].b, ++n;
      }
      if (n == 0) continue;
      // Alpha stays zero: only the hidden colour changes, for filters that blend neighbouring
      // texels.
      px[i] = {sum.r / n, sum.g / n, sum.b / n, 0.0f};
      grown.push_back(i);
    }
  }
  for (size_t i : grown) known[i] = true;
  return !grown.empty();
}

}  // namespace

Colour rgb(uint32_t hex, float alpha) {
  return {float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f,
          float(hex & 0xff) / 255.0f, alpha};
}

Colour mix(const Colour& a, const Colour& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Alpha is untouched, and results above 1 are kept until toByte clamps them.
Colour scaled(const Colour& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

Colour withAlpha(const Colour& c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Shape circle(Vec2 c, float r) {
  return {[=](Vec2 p) { return glm::length(p - c) - r; }, boxAround(c, Vec2(r))};
}

Shape ellipse(Vec2 c, Vec2 r) {
  return {[=](Vec2 p) {
            const Vec2 q = p - c;
            const float k0 = glm::length(q / r), k1 = glm::length(q / (r * r));
            // An estimate that is zero exactly on the edge. For radii (2, 1) and a point 3 along
            // x, k0 is 1.5 and k1 0.75, giving the true distance 1. At the centre k1 is zero, so
            // the smaller radius is used.
            return k1 > 0 ? k0 * (k0 - 1.0f) / k1 : -std::min(r.x, r.y);
          },
          boxAround(c, r)};
}

Shape ring(Vec2 c, float r, float width) {
  return {[=](Vec2 p) { return std::abs(glm::length(p - c) - r) - width * 0.5f; },
          boxAround(c, Vec2(r + width))};
}

Shape capsule(Vec2 a, Vec2 b, float hw) {
  return {[=](Vec2 p) { return segmentDistance(p, a, b) - hw; },
          expanded({glm::min(a, b), glm::max(a, b)}, hw)};
}

// half is the full half-size with the rounding included, so r must not exceed its smaller side.
// When they are equal the ends are semicircles.
Shape roundBox(Vec2 c, Vec2 half, float r) {
  return {[=](Vec2 p) {
            const Vec2 q = glm::abs(p - c) - half + Vec2(r);
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
          },
          boxAround(c, half)};
}

Shape polygon(std::vector<Vec2> points) {
  // The bounds are taken before the points move into the lambda. At least one point is required.
  Box b{points[0], points[0]};
  for (const Vec2& p : points) b = {glm::min(b.min, p), glm::max(b.max, p)};
  return {[v = std::move(points)](Vec2 p) { return polygonDistance(v, p); }, b};
}

Shape arc(Vec2 c, float r, float width, float from, float to) {
  const float span = to - from;
  const Vec2 e0 = c + r * Vec2(std::cos(from), std::sin(from));
  const Vec2 e1 = c + r * Vec2(std::cos(to), std::sin(to));
  return {[=](Vec2 p) {
            const Vec2 q = p - c;
            float a = std::atan2(q.y, q.x) - from;
            // Wraps the angle into one turn counted from the start. For an arc from 0 to pi, a
            // point straight below has -pi/2, which becomes 3pi/2; that is beyond the span, so the
            // distance to the nearer end applies and gives a round cap.
            a -= kTau * std::floor(a / kTau);
            const float band = a <= span ? std::abs(glm::length(q) - r)
                                         : std::min(glm::length(p - e0), glm::length(p - e1));
            return band - width * 0.5f;
          },
          boxAround(c, Vec2(r + width))};
}

Shape star(Vec2 c, float outer, float inner, int points, float rotation) {
  std::vector<Vec2> v;
  for (int i = 0; i < 2 * points; ++i) {
    const float a = rotation + std::numbers::pi_v<float> * float(i) / float(points);
    // With no rotation the first outer point lies towards +y, and outer and inner points then
    // alternate.
    v.push_back(c + (i % 2 ? inner : outer) * Vec2(-std::sin(a), std::cos(a)));
  }
  return polygon(std::move(v));
}

Shape arrow(Vec2 from, Vec2 to, float halfWidth, float headLength) {
  const Vec2 d = glm::normalize(to - from), side{-d.y, d.x};
  // Going back 0.8 and sideways 0.6 of headLength makes each head stroke exactly headLength long.
  // The two ends must differ, or the direction cannot be normalised.
  const Vec2 back = to - d * (headLength * 0.8f);
  return uniteAll({capsule(from, to, halfWidth),
                   capsule(to, back + side * (headLength * 0.6f), halfWidth),
                   capsule(to, back - side * (headLength * 0.6f), halfWidth)});
}

Shape unite(const Shape& a, const Shape& b) {
  return {[=](Vec2 p) { return std::min(a.distance(p), b.distance(p)); },
          {glm::min(a.bounds.min, b.bounds.min), glm::max(a.bounds.max, b.bounds.max)}};
}

Shape uniteAll(const std::vector<Shape>& shapes) {
  // The list must not be empty.
  Box b = shapes.front().bounds;
  for (const Shape& s : shapes) b = {glm::min(b.min, s.bounds.min), glm::max(b.max, s.bounds.max)};
  return {[=](Vec2 p) {
            float d = shapes.front().distance(p);
            for (const Shape& s : shapes) d = std::min(d, s.distance(p));
            return d;
          },
          b};
}

Shape subtract(const Shape& a, const Shape& cut) {
  return {[=](Vec2 p) { return std::max(a.distance(p), -cut.distance(p)); }, a.bounds};
}

Shape intersect(const Shape& a, const Shape& b) {
  return {[=](Vec2 p) { return std::max(a.distance(p), b.distance(p)); },
          {glm::max(a.bounds.min, b.bounds.min), glm::min(a.bounds.max, b.bounds.max)}};
}

Shape outline(const Shape& s, float width) {
  return {[=](Vec2 p) { return std::abs(s.distance(p)) - width * 0.5f; },
          expanded(s.bounds, width)};
}

Shape grown(const Shape& s, float amount) {
  return {[=](Vec2 p) { return s.distance(p) - amount; }, expanded(s.bounds, amount)};
}

Image::Image(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

engine::Texture Image::toTexture(std::string path, bool repeat) const {
  // Most pictures cover every pixel: those skip the copy the bleeding needs.
  std::vector<Colour> bled;
  // Bleeding works on a copy, so the image itself keeps its pixels.
  if (std::any_of(pixels_.begin(), pixels_.end(), empty)) {
    bled = pixels_;
    std::vector<bool> known(bled.size());
    for (size_t i = 0; i < bled.size(); ++i) known[i] = !empty(bled[i]);
    // A few pixels of bleed cover bilinear filtering and the first mip levels.
    for (int pass = 0; pass < 8; ++pass) {
      if (!bleedOnce(bled, known, width_, height_)) break;
    }
  }
  const std::vector<Colour>& px = bled.empty() ? pixels_ : bled;
  engine::Texture t;
  t.path = std::move(path);
  t.width = width_;
  t.height = height_;
  t.repeat = repeat;
  t.rgba.resize(px.size() * 4);
  uint8_t* out = t.rgba.data();
  for (const Colour& c : px) {
    for (float v : {c.r, c.g, c.b, c.a}) *out++ = uint8_t(toByte(v));
  }
  return t;
}

Vec2 View::at(int x, int y) const {
  return origin + Vec2(float(x) + 0.5f, float(y) + 0.5f) * unitsPerPixel;
}

View viewOf(const Image& image, const Box& area) {
  return {area.min, (area.max.x - area.min.x) / float(image.width())};
}

View unitView(const Image& image) {
  // One scale serves both axes so that circles stay round: x spans -1..1 and y is centred. A
  // 512x64 image gets 1/256 per pixel and y from -0.125 to 0.125.
  const float upp = 2.0f / float(image.width());
  return {Vec2(-1.0f, -0.5f * upp * float(image.height())), upp};
}

void draw(Image& image, const View& view, const Shape& shape, const Paint& paint, float feather) {
  // The soft edge is at least one pixel wide and centred on the outline: coverage is 0.5 at
  // distance 0 and reaches 1 half an edge inside. The box grows by the same amount so the soft
  // side is not cut off.
  const float edge = std::max(view.unitsPerPixel, feather);
  const Box b = expanded(shape.bounds, edge);
  // The inverse of View::at, including its half-pixel offset to the pixel centre.
  const auto toPixel = [&](float v, float o) { return (v - o) / view.unitsPerPixel - 0.5f; };
  const int x0 = std::max(0, int(std::floor(toPixel(b.min.x, view.origin.x))));
  const int y0 = std::max(image.window().begin, int(std::floor(toPixel(b.min.y, view.origin.y))));
  const int x1 = std::min(image.width() - 1, int(std::ceil(toPixel(b.max.x, view.origin.x))));
  const int y1 = std::min(image.window().end - 1, int(std::ceil(toPixel(b.max.y, view.origin.y))));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p = view.at(x, y);
      const float coverage = std::clamp(0.5f - shape.distance(p) / edge, 0.0f, 1.0f);
      // The paint runs only where something shows, which matters when it is costly.
      if (coverage > 0.0f) image.at(x, y) = over(image.at(x, y), paint(p), coverage);
    }
  }
}

void draw(Image& image, const View& view, const Shape& shape, const Colour& colour, float feather) {
  draw(
      image, view, shape, [&](Vec2) { return colour; }, feather);
}

void modulate(Image& image, const View& view, const std::function<float(Vec2)>& brightness) {
  for (int y = image.window().begin; y < image.window().end; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      image.at(x, y) = scaled(image.at(x, y), brightness(view.at(x, y)));
    }
  }
}

void fill(Image& image, const View& view, const Paint& paint, int samples) {
  const float step = view.unitsPerPixel / float(samples);
  // Centres the sample grid on the pixel: with 2 samples the offsets are a quarter pixel either
  // way. The average replaces the old pixel rather than blending over it.
  const Vec2 first = Vec2(step * 0.5f - view.unitsPerPixel * 0.5f);
  for (int y = image.window().begin; y < image.window().end; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      Colour sum;
      for (int j = 0; j < samples; ++j) {
        for (int i = 0; i < samples; ++i) {
          const Colour c = paint(view.at(x, y) + first + Vec2(float(i), float(j)) * step);
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      }
      image.at(x, y) = scaledAll(sum, 1.0f / float(samples * samples));
    }
  }
}

engine::Texture painted(const Picture& picture) {
  Image img(picture.width, picture.height, picture.background);
  picture.paint(img);
  return img.toTexture(picture.path, picture.repeat);
}

// Splits the painting into steps of whole rows, at least one each: 65536 pixels at width 512 make
// bands of 128 rows. The painter runs in full for every band, so it must give a pixel the same
// result whichever window is set and must not count on running once.
Staged<engine::Texture> paintedInBands(const Picture& picture, int bandPixels) {
  const StagedWork<Image> img(
      [picture] { return Image(picture.width, picture.height, picture.background); });
  const int rows = std::max(1, bandPixels / std::max(1, picture.width));
  Staged<engine::Texture> out;
  for (int begin = 0; begin < picture.height; begin += rows)
    out.steps.push_back([img, picture, begin, end = std::min(picture.height, begin + rows)] {
      img->setWindow({begin, end});
      picture.paint(*img);
    });
  out.finish = [img, picture] {
    // Needs every band done, because the bleed reads across their borders. The image is dropped
    // only after the texture has been built.
    engine::Texture t = img->toTexture(picture.path, picture.repeat);
    img.drop();
    return t;
  };
  return out;
}

}  // namespace content
