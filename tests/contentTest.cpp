/*
 * Checks the generated pictures, sounds and meshes by measuring them: pixel statistics, probes at
 * known board points, loudness, zero crossings and byte comparisons. Most tests read one shared
 * result through generated(), and the small helpers above the tests look items up by path and turn
 * pixels or samples into numbers to compare. The later tests run the generator again, paint
 * pictures in bands, install the content into a scene, round-trip files and compare the undrawn
 * variant with the shared result. Thresholds are tolerances on what would be seen or heard, while
 * repeatability is checked byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/imageFile.h"
#include "scene/content/boardTextures.h"
#include "scene/content/content.h"
#include "scene/content/raster.h"
#include "scene/content/resourcePaths.h"
#include "scene/content/sounds.h"
#include "scene/content/wavFile.h"
#include "support/headlessWorld.h"

namespace paths = content::paths;
using engine::AudioClip;
using engine::Texture;

namespace {

// Generated once for the whole suite: it is the slow part.
const content::GeneratedContent& generated() {
  // A local static is built on the first call and kept until the program ends, so the references
  // handed out by texture() and clip() stay valid across tests.
  static const content::GeneratedContent all = content::generateAll();
  return all;
}

// Finds a picture by linear search. A missing path throws, so the calling test fails with that
// path in the message instead of reading a bad reference.
const Texture& texture(const std::string& path) {
  for (const Texture& t : generated().textures) {
    if (t.path == path) return t;
  }
  throw std::runtime_error("no texture " + path);
}

// Same contract as texture(): the reference points into the shared content, and an unknown path
// throws.
const AudioClip& clip(const std::string& path) {
  for (const AudioClip& c : generated().clips) {
    if (c.path == path) return c;
  }
  throw std::runtime_error("no clip " + path);
}

// Calls the path function for 0 to count - 1, so a count of 3 gives name(0), name(1) and name(2).
// A count of 0 gives an empty list.
std::vector<std::string> numberedPaths(std::string (*name)(int), int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(name(i));
  return out;
}

// The full list of pictures, kept by hand apart from the numbered families. A new fixed path has
// to be added here too, because the tests compare the size of this list with the number of
// distinct generated paths.
std::vector<std::string> expectedTexturePaths() {
  std::vector<std::string> out = {
      paths::kBoard,        paths::kFrame,     paths::kPocketNet, paths::kCoinWhite,
      paths::kCoinBlack,    paths::kQueen,     paths::kShadow,    paths::kRoom0Floor,
      paths::kRoom1Floor,   paths::kRoom1Rug,  paths::kRoom1Wall, paths::kLock,
      paths::kPanel,        paths::kButton,    paths::kCircle,    paths::kSliderTrack,
      paths::kSliderHandle, paths::kToggleBox, paths::kCheck,     paths::kBackArrow,
      paths::kPause,        paths::kGear,      paths::kStar,      paths::kRing,
      paths::kPlayIcon,     paths::kRulesIcon, paths::kStatsIcon, paths::kLogoPlaque,
      paths::kGuidePalette};
  using Name = std::string (*)(int);
  // The first entry spells out the pair type so that the bare braces after it can convert to it.
  // Each family takes its length from its own count constant, so raising a constant extends the
  // list without a change here.
  for (auto [name, count] : {std::pair<Name, int>{paths::striker, paths::kStrikerCount},
                             {paths::strikerSprite, paths::kStrikerCount},
                             {paths::cue, paths::kCueCount},
                             {paths::guiBall, paths::kGuiBallCount},
                             {paths::avatar, paths::kAvatarCount},
                             {paths::guide, paths::kGuideCount},
                             {paths::control, paths::kControlCount}}) {
    const auto more = numberedPaths(name, count);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

// The counterpart for sounds: fixed paths first, then the numbered families. It is compared by
// count as well, so an unlisted clip fails the test.
std::vector<std::string> expectedClipPaths() {
  std::vector<std::string> out = {paths::kBallHit1,    paths::kBallHit2, paths::kRailHit,
                                  paths::kButtonClick, paths::kWin,      paths::kMusic};
  using Name = std::string (*)(int);
  for (auto [name, count] : {std::pair<Name, int>{paths::strikeSound, paths::kStrikeSoundCount},
                             {paths::pocketSound, paths::kPocketSoundCount}}) {
    const auto more = numberedPaths(name, count);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

struct Rgba {
  float r, g, b, a;
  // The weights add up to 1, so white gives 1 and pure red 0.3. Alpha plays no part, so a
  // transparent pixel still reports the brightness of its stored colour.
  float luminance() const { return 0.3f * r + 0.59f * g + 0.11f * b; }
};

Rgba pixel(const Texture& t, int x, int y) {
  // Clamping lets callers pass a coordinate just outside the picture, such as x == width from a uv
  // of exactly 1, and get the edge pixel.
  x = std::clamp(x, 0, t.width - 1), y = std::clamp(y, 0, t.height - 1);
  // Rows are stored one after another with four bytes a pixel. In a picture 8 wide, pixel (2, 1)
  // starts at byte (1 * 8 + 2) * 4 = 40.
  const uint8_t* p = &t.rgba[(size_t(y) * t.width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// A power of two has a single bit set, which v - 1 clears: 64 & 63 is 0, but 48 & 47 is 32. The v
// > 0 test keeps out zero, which would otherwise pass.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

// Largest standard deviation of one channel over the picture, in 0..255 levels.
double largestChannelSpread(const Texture& t) {
  double best = 0;
  // Alpha counts as a channel, so a plain white shape on a transparent ground is not taken for a
  // uniform picture.
  for (int c = 0; c < 4; ++c) {
    double sum = 0, sum2 = 0;
    for (size_t i = c; i < t.rgba.size(); i += 4)
      sum += t.rgba[i], sum2 += double(t.rgba[i]) * t.rgba[i];
    const double n = double(t.rgba.size() / 4), mean = sum / n;
    // Variance is the mean of the squares less the square of the mean. For a flat channel rounding
    // can push that slightly below zero, and the inner max keeps the square root from returning
    // NaN.
    best = std::max(best, std::sqrt(std::max(0.0, sum2 / n - mean * mean)));
  }
  return best;
}

// 16x16 box-filtered thumbnail, rgb 0..1: what a player sees on a selection screen.
std::vector<float> thumbnail(const Texture& t) {
  // Both sides must be multiples of 16. At 256 wide a cell spans 16 pixels and x / bw stops at 15;
  // at 20 wide bw would be 1 and x / bw would run up to 19, past the end of the row.
  const int n = 16, bw = t.width / n, bh = t.height / n;
  std::vector<float> out(size_t(n * n * 3), 0.0f);
  for (int y = 0; y < t.height; ++y) {
    for (int x = 0; x < t.width; ++x) {
      const Rgba p = pixel(t, x, y);
      float* cell = &out[size_t(((y / bh) * n + x / bw) * 3)];
      cell[0] += p.r, cell[1] += p.g, cell[2] += p.b;
    }
  }
  // Each cell has summed bw * bh pixels, so this division turns the sums into averages in 0..1.
  for (float& v : out) v /= float(bw * bh);
  return out;
}

// Pixel of the board texture under a world point on the board plane.
Rgba boardAt(float x, float z) {
  const Texture& board = texture(paths::kBoard);
  // Uses the content's own mapping from world to texture, so the probes follow the board if that
  // mapping changes.
  const engine::Vec2 uv = content::boardUvMapping().uv(x, z);
  return pixel(board, int(uv.x * float(board.width)), int(uv.y * float(board.height)));
}

// Darkest luminance within a texel or two of a world point: thin lines survive sampling.
float darkestNear(float x, float z) {
  float best = 1.0f;
  const float step = 0.02f;
  // Samples a 5 by 5 grid reaching 0.04 world units each way. Taking the minimum means one dark
  // sample is enough, so this can show that a line is present but not that an area is light.
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j)
      best = std::min(best, boardAt(x + i * step, z + j * step).luminance());
  }
  return best;
}

// Each turn maps (x, y) to (-y, x): (1, 0) goes to (0, 1), then (-1, 0), then (0, -1). Swapping
// components keeps the coordinates exact, with no sine or cosine rounding.
engine::Vec2 quarterTurns(engine::Vec2 p, int q) {
  for (int i = 0; i < q; ++i) p = {-p.y, p.x};
  return p;
}

std::vector<float> asFloats(const AudioClip& c) {
  std::vector<float> out;
  // Dividing by 32768 puts samples in -1 up to just under 1: -32768 becomes -1 and 32767 about
  // 0.99997.
  for (int16_t s : c.samples) out.push_back(float(s) / 32768.0f);
  return out;
}

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  // The input must not be empty: 0 / 0 gives NaN, which fails the greater-than checks made on the
  // result.
  return std::sqrt(sum / double(s.size()));
}

// Sign changes per second: a rough measure of how bright a sound is.
double zeroCrossingRate(const AudioClip& c) {
  int crossings = 0;
  for (size_t i = 1; i < c.samples.size(); ++i)
    crossings += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  return crossings / double(c.length());
}

// Largest normalised correlation over shifts of up to 2 ms: near 1 for the same sound.
double similarity(const AudioClip& a, const AudioClip& b) {
  const std::vector<float> x = asFloats(a), y = asFloats(b);
  // A five-hundredth of a second is 2 ms, or 88 samples at 44100 Hz. The shift is counted in
  // samples of the first clip, so both clips should share a sample rate.
  const size_t n = std::min(x.size(), y.size()), shifts = size_t(a.sampleRate / 500);
  double best = 0;
  for (size_t shift = 0; shift <= shifts; ++shift) {
    // The two passes swap which sound is delayed, so it does not matter which of them starts
    // later.
    for (int way = 0; way < 2; ++way) {
      const std::vector<float>& p = way ? x : y;
      const std::vector<float>& q = way ? y : x;
      double pq = 0, pp = 0, qq = 0;
      for (size_t i = 0; i + shift < n; ++i) {
        pq += double(p[i + shift]) * q[i], pp += double(p[i + shift]) * p[i + shift],
            qq += double(q[i]) * q[i];
      }
      // Dividing by the energy of the overlapping parts removes loudness from the comparison, and
      // the absolute value makes an inverted copy count as the same sound.
      best = std::max(best, std::abs(pq) / std::sqrt(pp * qq));
    }
  }
  return best;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // Takes the sorted value at the rounded-down rank: with 5 values, p = 0.5 picks index 2 and p =
  // 0.9 picks index 3. The list must not be empty and p must lie in 0..1. The vector is passed by
  // value, so sorting leaves the caller's order alone.
  return v[size_t(p * double(v.size() - 1))];
}

}  // namespace

TEST(ContentTextures, EveryExpectedPathOnceWithSaneSize) {
  std::map<std::string, int> seen;
  for (const Texture& t : generated().textures) {
    ++seen[t.path];
    if (t.smooth) {  // one read texel by texel (the guide's palette) has no smaller levels
      EXPECT_TRUE(isPowerOfTwo(t.width) && isPowerOfTwo(t.height)) << t.path;
      EXPECT_GE(std::min(t.width, t.height), 16) << t.path;
    }
    EXPECT_LE(std::max(t.width, t.height), 1024) << t.path;
    EXPECT_EQ(t.rgba.size(), size_t(t.width) * t.height * 4) << t.path;
  }
  // Looking up an absent path inserts it with count 0, so a missing picture fails here, as does a
  // duplicate with count 2. The size check after it then catches generated paths that are not on
  // the list.
  for (const std::string& path : expectedTexturePaths()) EXPECT_EQ(seen[path], 1) << path;
  EXPECT_EQ(seen.size(), expectedTexturePaths().size());
}

TEST(ContentTextures, NoneIsBlankOrUniform) {
  for (const Texture& t : generated().textures) {
    // The limit is 4 levels out of 255 in the most varied channel, so faint noise on a flat colour
    // does not pass for content.
    EXPECT_GT(largestChannelSpread(t), 4.0) << t.path;
  }
}

TEST(ContentTextures, TenStrikersAreClearlyDifferentAsThumbnails) {
  std::vector<std::vector<float>> thumbs;
  for (int i = 0; i < paths::kStrikerCount; ++i)
    thumbs.push_back(thumbnail(texture(paths::striker(i))));
  for (int i = 0; i < paths::kStrikerCount; ++i) {
    // Starting j at i + 1 compares each pair once and never a striker with itself; ten strikers
    // make 45 pairs.
    for (int j = i + 1; j < paths::kStrikerCount; ++j) {
      double distance = 0;  // mean absolute difference per channel
      for (size_t k = 0; k < thumbs[0].size(); ++k)
        distance += std::abs(thumbs[size_t(i)][k] - thumbs[size_t(j)][k]);
      // An average gap of 0.06 is about 15 of 255 levels over the whole thumbnail, so a small
      // differing detail is not enough.
      EXPECT_GT(distance / double(thumbs[0].size()), 0.06) << "strikers " << i << " and " << j;
    }
  }
}

TEST(ContentTextures, BoardMarkingsSitOnTheLayout) {
  const content::BoardLayout b;
  const float outerLine = b.baseline + b.stripHalfWidth, innerLine = b.baseline - b.stripHalfWidth;
  for (int side = 0; side < 4; ++side) {
    SCOPED_TRACE("side " + std::to_string(side));
    // Places a point z units out from the centre on side 0, towards negative z, then turns it to
    // the side under test, so one set of coordinates checks all four sides.
    const auto at = [&](float x, float z) { return quarterTurns({x, -z}, side); };
    for (float x : {-6.0f, 0.0f, 3.3f}) {
      const engine::Vec2 outer = at(x, outerLine), inner = at(x, innerLine);
      // The probes between the two lines and 0.6 beyond the outer one must be light. Without them
      // an entirely dark board would satisfy the line checks.
      const engine::Vec2 middle = at(x, b.baseline), outside = at(x, outerLine + 0.6f);
      EXPECT_LT(darkestNear(outer.x, outer.y), 0.3f);
      EXPECT_LT(darkestNear(inner.x, inner.y), 0.3f);
      EXPECT_GT(boardAt(middle.x, middle.y).luminance(), 0.5f);
      EXPECT_GT(boardAt(outside.x, outside.y).luminance(), 0.5f);
    }
    // The strip's ends carry red marks. Red less green is tested because light wood or white is
    // also high in red, but has plenty of green as well.
    for (float end : {-b.baselineHalfLength, b.baselineHalfLength}) {
      const engine::Vec2 c = at(end, b.baseline);
      const Rgba red = boardAt(c.x, c.y);
      EXPECT_GT(red.r - red.g, 0.3f);
    }
    // This point lies on the diagonal 10 units from the centre, about (7.07, 7.07). The point (8,
    // 6) is also 10 units out but off the diagonal, so the pair tells the arrow from a ring at
    // that radius.
    const engine::Vec2 arrow = quarterTurns(engine::Vec2(10.0f) / std::sqrt(2.0f), side);
    const engine::Vec2 beside = quarterTurns({8.0f, 6.0f}, side);
    EXPECT_LT(darkestNear(arrow.x, arrow.y), 0.3f);
    EXPECT_GT(boardAt(beside.x, beside.y).luminance(), 0.5f);
  }
  // Three angles away from the axes and diagonals sample both circles, and radius 2.5 must be
  // light.
  for (float angle : {0.3f, 1.9f, 4.0f}) {
    const engine::Vec2 d{std::cos(angle), std::sin(angle)};
    EXPECT_LT(darkestNear(d.x * b.centreRadius, d.y * b.centreRadius), 0.3f);
    EXPECT_LT(darkestNear(d.x * b.outerRadius, d.y * b.outerRadius), 0.3f);
    EXPECT_GT(boardAt(d.x * 2.5f, d.y * 2.5f).luminance(), 0.5f);
  }
}

TEST(ContentTextures, RoundSpritesHaveClearCornersAndSolidMiddles) {
  std::vector<std::string> round = {paths::kCircle, paths::kSliderHandle, paths::kLock};
  // The last guiBall index is left out, so that picture is not held to the transparent corners.
  for (int i = 0; i < paths::kGuiBallCount - 1; ++i) round.push_back(paths::guiBall(i));
  for (int i = 0; i < paths::kAvatarCount; ++i) round.push_back(paths::avatar(i));
  for (const std::string& path : round) {
    const Texture& t = texture(path);
    for (auto [x, y] :
         {std::pair{0, 0}, {t.width - 1, 0}, {0, t.height - 1}, {t.width - 1, t.height - 1}}) {
      // Exact comparison is sound here, since a stored byte of 0 divides to exactly 0. Even a
      // faint feathered edge reaching the corner fails.
      EXPECT_EQ(pixel(t, x, y).a, 0.0f) << path << " corner " << x << "," << y;
    }
    EXPECT_GT(pixel(t, t.width / 2, t.height / 2).a, 0.9f) << path;
  }
}

TEST(ContentTextures, RepeatingTexturesHaveNoSeam) {
  for (const Texture& t : generated().textures) {
    if (!t.repeat) continue;
    // The step across the wrap should look like any step between neighbouring columns/rows.
    const auto step = [&](int x0, int y0, int x1, int y1) {
      double sum = 0;
      const int n = x0 == x1 ? t.height : t.width;
      for (int i = 0; i < n; ++i) {
        const bool columns = x0 != x1;
        const Rgba a = columns ? pixel(t, x0, i) : pixel(t, i, y0);
        const Rgba b = columns ? pixel(t, x1, i) : pixel(t, i, y1);
        // Alpha is added to the brightness step so that a jump in transparency alone also counts
        // as a seam.
        sum += std::abs(a.luminance() - b.luminance()) + std::abs(a.a - b.a);
      }
      return sum / n;
    };
    const double inside = std::max(step(t.width / 2 - 1, 0, t.width / 2, 0),
                                   step(0, t.height / 2 - 1, 0, t.height / 2));
    // The allowance scales with the picture's own contrast, measured at its middle. The extra 0.01
    // leaves room for rounding where that middle step is zero.
    EXPECT_LT(step(t.width - 1, 0, 0, 0), 2.0 * inside + 0.01) << t.path << " across u";
    EXPECT_LT(step(0, t.height - 1, 0, 0), 2.0 * inside + 0.01) << t.path << " across v";
  }
}

TEST(ContentClips, EveryExpectedPathOnceWithSaneFormat) {
  std::map<std::string, int> seen;
  for (const AudioClip& c : generated().clips) {
    ++seen[c.path];
    // The other checks read samples as a single stream, which holds only for mono: interleaved
    // channels would distort crossings and steps.
    EXPECT_EQ(c.channels, 1) << c.path;
    EXPECT_TRUE(c.sampleRate == 22050 || c.sampleRate == 44100) << c.path;
    if (c.path == paths::kMusic) {
      EXPECT_GE(c.length(), 50.0f);
      EXPECT_LE(c.length(), 70.0f);
    } else {
      EXPECT_GE(c.length(), 0.05f) << c.path;
      EXPECT_LE(c.length(), 3.0f) << c.path;
    }
  }
  for (const std::string& path : expectedClipPaths()) EXPECT_EQ(seen[path], 1) << path;
  EXPECT_EQ(seen.size(), expectedClipPaths().size());
}

TEST(ContentClips, AudibleUnclippedAndCentred) {
  for (const AudioClip& c : generated().clips) {
    const std::vector<float> s = asFloats(c);
    float peak = 0;
    double sum = 0;
    for (float v : s) peak = std::max(peak, std::abs(v)), sum += v;
    EXPECT_GT(rms(s), 0.01) << c.path;
    EXPECT_LT(peak, 0.99f) << c.path;
    // A mean away from zero is a constant offset, which wastes headroom and can click when
    // playback starts or stops.
    EXPECT_LT(std::abs(sum / double(s.size())), 0.002) << c.path;
  }
}

TEST(ContentClips, EffectsStartAndEndSilently) {
  for (const AudioClip& c : generated().clips) {
    if (c.path == paths::kMusic) continue;
    // 100 of 32768 is about 0.3 percent of full scale. A larger first or last sample would be a
    // sudden jump from or to silence, heard as a click.
    EXPECT_LT(std::abs(c.samples.front()), 100) << c.path;
    EXPECT_LT(std::abs(c.samples.back()), 100) << c.path;
  }
}

TEST(ContentClips, MusicLoopsWithoutAClick) {
  const std::vector<float> s = asFloats(clip(paths::kMusic));
  std::vector<double> steps, bends;
  // Collects first differences (steps) and second differences (bends), starting at 2 because a
  // bend needs two earlier samples. Samples 0, 1, 3 give a step of 2 and a bend of 3 - 2 + 0 = 1.
  for (size_t i = 2; i < s.size(); ++i) {
    steps.push_back(std::abs(s[i] - s[i - 1]));
    bends.push_back(std::abs(s[i] - 2 * s[i - 1] + s[i - 2]));
  }
  const size_t n = s.size();
  // Across the join the wave moves and bends no more than it does anywhere in the track.
  EXPECT_LE(std::abs(s[0] - s[n - 1]), percentile(steps, 0.999));
  // Two bends straddle the join, one centred on the last sample and one on the first. They catch a
  // kink in the wave even where the levels meet. The 99.9th percentile is the limit so that a few
  // extreme moments in the track cannot loosen it.
  EXPECT_LE(std::abs(s[0] - 2 * s[n - 1] + s[n - 2]), percentile(bends, 0.999));
  EXPECT_LE(std::abs(s[1] - 2 * s[0] + s[n - 1]), percentile(bends, 0.999));
  // And it is quiet nowhere for long: music, not a sound followed by silence.
  const size_t second = size_t(clip(paths::kMusic).sampleRate);
  // Tests whole seconds only; a shorter remainder at the end is not measured.
  for (size_t at = 0; at + second <= n; at += second) {
    EXPECT_GT(rms({s.begin() + long(at), s.begin() + long(at + second)}), 0.02)
        << "second " << at / second;
  }
}

TEST(ContentClips, ContactSoundsDifferInCharacter) {
  const double railZcr = zeroCrossingRate(clip(paths::kRailHit));
  const double hit1 = zeroCrossingRate(clip(paths::kBallHit1));
  const double hit2 = zeroCrossingRate(clip(paths::kBallHit2));
  // The crossing rate stands in for brightness: the rail must cross zero less than half as often
  // as the duller of the two ball hits.
  EXPECT_LT(railZcr * 2.0, std::min(hit1, hit2)) << "the rail should sound duller";
  EXPECT_LT(similarity(clip(paths::kBallHit1), clip(paths::kBallHit2)), 0.5)
      << "two distinct clicks";
  // Compares neighbouring variants 0 with 1 and 1 with 2, so each family needs at least three
  // sounds.
  for (auto name : {&paths::strikeSound, &paths::pocketSound}) {
    EXPECT_NE(clip(name(0)).samples, clip(name(1)).samples);
    EXPECT_NE(clip(name(1)).samples, clip(name(2)).samples);
  }
}

TEST(ContentGeneration, SameBytesEveryRunAndOnAnyThread) {
  content::GeneratedContent again;
  // Runs the generator on another thread than the shared result, so dependence on per-thread or
  // leftover state would show up as different bytes. The join must come before again is read.
  std::thread worker([&] { again = content::generateAll(); });
  worker.join();
  // The sizes are asserted, not just expected, because the loops below index both results by the
  // same i.
  ASSERT_EQ(again.textures.size(), generated().textures.size());
  ASSERT_EQ(again.clips.size(), generated().clips.size());
  for (size_t i = 0; i < again.textures.size(); ++i) {
    EXPECT_EQ(again.textures[i].path, generated().textures[i].path);
    EXPECT_TRUE(again.textures[i].rgba == generated().textures[i].rgba) << again.textures[i].path;
  }
  for (size_t i = 0; i < again.clips.size(); ++i) {
    EXPECT_TRUE(again.clips[i].samples == generated().clips[i].samples) << again.clips[i].path;
  }
  ASSERT_EQ(again.meshes.size(), generated().meshes.size());
  for (size_t i = 0; i < again.meshes.size(); ++i) {
    // Each run builds its own mesh objects, so the vertex and index data are compared instead of
    // the pointers.
    const engine::Mesh &a = *again.meshes[i].mesh, &b = *generated().meshes[i].mesh;
    EXPECT_EQ(again.meshes[i].path, generated().meshes[i].path);
    EXPECT_TRUE(a.positions == b.positions && a.normals == b.normals && a.uvs == b.uvs &&
                a.indices == b.indices)
        << again.meshes[i].path;
  }
}

// Loading paints large pictures a band of rows per frame: every band must paint its own rows
// once, including shapes and feathered edges that cross from one band into the next.
TEST(ContentGeneration, APicturePaintedInBandsOfAnyHeightIsThePicturePaintedAtOnce) {
  using namespace content;
  // The shapes are half transparent on purpose: a row painted twice would blend twice, and one
  // skipped would stay clear. The last step scales colour by position, so it also shows whether a
  // band keeps the whole picture's coordinates.
  const Picture spots{24,
                      20,
                      [](Image& img) {
                        const View view = unitView(img);
                        draw(img, view, circle({-0.2f, 0.1f}, 0.55f), rgb(0xc04020, 0.6f), 0.2f);
                        draw(img, view, ring({0.3f, -0.2f}, 0.4f, 0.1f),
                             [](Vec2 p) { return rgb(0x2040c0, 0.5f + 0.4f * p.y); });
                        modulate(img, view, [](Vec2 p) { return 0.8f + 0.2f * p.x; });
                      },
                      "spots",
                      false,
                      rgb(0xffffff, 0.0f)};
  const engine::Texture once = painted(spots);
  // The picture is 20 rows high: 3 and 7 leave short last bands of 2 and 6 rows, 19 leaves a
  // single row, 20 is one exact band and 64 exceeds the height. The band size is passed in pixels,
  // hence the multiplication by width.
  for (const int rows : {1, 3, 7, 19, 20, 64}) {
    const engine::Texture banded = paintedInBands(spots, rows * spots.width).run();
    EXPECT_EQ(banded.path, once.path);
    EXPECT_TRUE(banded.rgba == once.rgba) << rows << " rows a band";
  }
  const Picture board = boardSurfacePicture();
  // Repeats the check on the real board with the default band size.
  EXPECT_TRUE(paintedInBands(board).run().rgba == painted(board).rgba);
}

// The loader keeps a scene's steps for the whole session and may load the scene again: what
// the steps build must not pile onto the last run (nor stay held between runs).
TEST(ContentGeneration, AStagedPictureOrSoundRunAgainMakesTheSameAgain) {
  using namespace content;
  // The half-transparent disc reveals leftovers: painting over the previous run's pixels would
  // make it denser the second time.
  const Picture veiled{16,
                       12,
                       [](Image& img) {
                         draw(img, unitView(img), circle({0.1f, 0.0f}, 0.6f), rgb(0xc04020, 0.5f));
                       },
                       "veiled",
                       false,
                       rgb(0xffffff, 0.0f)};
  // Four rows a band splits the 12 rows into three steps, so state has to be carried between steps
  // and then dropped between runs.
  const Staged<engine::Texture> picture = paintedInBands(veiled, 4 * veiled.width);
  const engine::Texture first = picture.run();
  EXPECT_TRUE(picture.run().rgba == first.rgba);
  EXPECT_TRUE(first.rgba == painted(veiled).rgba);

  const Staged<engine::AudioClip> music = musicLoopSteps();
  const engine::AudioClip once = music.run();
  EXPECT_TRUE(music.run().samples == once.samples);
}

TEST(ContentGeneration, InstallRegistersEveryPath) {
  testing_support::HeadlessWorld w;
  content::install(generated(), w.scene);
  const engine::Textures& textures = w.scene.textures();
  const engine::AudioClips& clips = w.scene.clips();
  for (const std::string& path : expectedTexturePaths()) {
    const Texture* t = textures.find(path);
    ASSERT_NE(t, nullptr) << path;
    // Finding the path is not enough; the pixels must match too, so a picture registered under
    // another's path fails.
    EXPECT_EQ(t->rgba, texture(path).rgba);
  }
  for (const std::string& path : expectedClipPaths()) {
    const AudioClip* c = clips.find(path);
    ASSERT_NE(c, nullptr) << path;
    EXPECT_EQ(c->samples, clip(path).samples);
  }
  // Without this an empty mesh list would let the loop below pass without checking anything.
  ASSERT_FALSE(generated().meshes.empty());
  // Compares with the generated pointer itself, so the scene must hand back the same mesh object
  // and not a copy.
  for (const engine::NamedMesh& m : generated().meshes)
    EXPECT_EQ(w.scene.meshes().find(m.path), m.mesh) << m.path;
}

TEST(ContentFiles, PngRoundTripKeepsPixels) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string file = (dir / "contentTestRoundTrip.png").string();
  const Texture& avatar = texture(paths::avatar(1));
  ASSERT_TRUE(engine::writePng(file, avatar));
  const std::optional<Texture> back = engine::readPng(file);
  // Removed before the assertions, so a failed check does not leave the file in the temporary
  // directory.
  std::filesystem::remove(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, avatar.width);
  EXPECT_EQ(back->height, avatar.height);
  EXPECT_TRUE(back->rgba == avatar.rgba);
  EXPECT_FALSE(engine::readPng((dir / "contentTestMissing.png").string()).has_value());
  // A 4 by 4 picture needs 64 bytes, so a buffer of 10 must be refused instead of read past its
  // end.
  EXPECT_FALSE(engine::writePng(file, 4, 4, std::vector<uint8_t>(10)));
}

TEST(ContentFiles, WavHoldsTheSamplesAfterAHeader) {
  const std::string file = (std::filesystem::temp_directory_path() / "contentTest.wav").string();
  const AudioClip& c = clip(paths::kRailHit);
  ASSERT_TRUE(content::writeWav(file, c));
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  // 44 bytes of header, then two for each mono sample. The assertion also guards the fixed offsets
  // read below.
  ASSERT_EQ(bytes.size(), 44 + 2 * c.samples.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
  // WAV numbers are little-endian, so the loop starts from the highest byte: 44 AC 00 00 in hex
  // becomes 0xAC44, which is 44100.
  const auto u32 = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[at + size_t(i)]);
    return v;
  };
  EXPECT_EQ(u32(24), uint32_t(c.sampleRate));
  // Looks a third of the way in, because effects are nearly silent at both ends and a zero there
  // would prove little.
  const size_t mid = c.samples.size() / 3;
  // Going through uint8_t stops a negative char from filling the upper bits with ones when the two
  // bytes are joined.
  EXPECT_EQ(int16_t(uint16_t(uint8_t(bytes[44 + 2 * mid]) | uint8_t(bytes[45 + 2 * mid]) << 8)),
            c.samples[mid]);
}

// Undrawn means unheard too: silence as long as each sound, whose length times the rules.
TEST(ContentUndrawn, EverySoundAsSilenceOfItsLengthNoPixelsAndThePicturesTheRulesNameByPath) {
  const content::GeneratedContent undrawn = content::generateUndrawn();
  ASSERT_EQ(undrawn.clips.size(), generated().clips.size());
  for (const AudioClip& heard : generated().clips) {
    SCOPED_TRACE(heard.path);
    // Matches by path, so the two lists may be in different orders. With equal sizes already
    // asserted, a clip absent from the undrawn set stops the test here, before silent is
    // dereferenced.
    const auto silent = std::find_if(undrawn.clips.begin(), undrawn.clips.end(),
                                     [&](const AudioClip& c) { return c.path == heard.path; });
    ASSERT_NE(silent, undrawn.clips.end());
    EXPECT_EQ(silent->sampleRate, heard.sampleRate);
    EXPECT_EQ(silent->channels, heard.channels);
    EXPECT_EQ(silent->samples.size(), heard.samples.size());
    EXPECT_TRUE(std::all_of(silent->samples.begin(), silent->samples.end(),
                            [](int16_t v) { return v == 0; }));
  }
  EXPECT_TRUE(undrawn.meshes.empty());
  std::set<std::string> names;
  for (const Texture& t : undrawn.textures) {
    // The entries keep their path but carry no pixels, so code that looks a picture up by name
    // still finds one.
    EXPECT_TRUE(t.rgba.empty()) << t.path;
    names.insert(t.path);
  }
  for (int i = 0; i < paths::kGuiBallCount; ++i) EXPECT_TRUE(names.count(paths::guiBall(i)));
  for (int i = 0; i < paths::kAvatarCount; ++i) EXPECT_TRUE(names.count(paths::avatar(i)));
}
