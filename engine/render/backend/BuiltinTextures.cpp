/*
 * Computes small square RGBA images from formulas alone, so a name gives the same picture on each
 * call. Surface patterns mix tiled noise with per-pixel grain and go through paint, which writes
 * opaque colour; shapes are yes-or-no tests that mask samples into alpha. makeBuiltinTexture looks
 * a name up in two lists and passes it to patternFor or maskFor, so the lists and the branches of
 * those functions must be kept in step.
 */
#include "engine/render/backend/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace halvaro::render {

namespace {

// Mixes in unsigned arithmetic, where overflow wraps by definition; the same sums on signed ints
// would be undefined.
uint32_t hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
// ends possible.
float rand01(int x, int y, uint32_t seed) { return (hash(x, y, seed) & 0xffffff) / float(0xffffff); }

// Value noise that repeats every `period` lattice cells, 0..1: a table of lattice
// values per period, smoothly interpolated; sampled at the pixel centres of a square
// image of `size` pixels that spans one repeat.
class TiledNoise {
 public:
  TiledNoise(int period, uint32_t seed) : period_(period), values_(static_cast<size_t>(period) * period) {
    for (int y = 0; y < period; ++y)
      for (int x = 0; x < period; ++x) values_[static_cast<size_t>(y) * period + x] = rand01(x, y, seed);
  }
  // Row after row. The lattice cells and weights of each column and row are found
  // once, not once a pixel.
  std::vector<float> image(int size) const {
    std::vector<Axis> axis(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i) {
      // For size 256 and period 8, pixel 0 gives t = 0.5 / 256 * 8 = 0.0156 and pixel 255 gives
      // 7.984. The last one lies between cells 7 and 8, and 8 wraps to 0, so the right edge blends
      // into the left one without a seam.
      const float t = (i + 0.5f) / size * period_;
      const int t0 = static_cast<int>(std::floor(t));
      const float f = t - t0;
      // The weight curve is flat at both ends, which hides the lattice lines that a straight blend
      // would show: f = 0.25 becomes 0.0625 * 2.5 = 0.156.
      axis[i] = {wrap(t0), wrap(t0 + 1), f * f * (3 - 2 * f)};
    }
    std::vector<float> out(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y) {
      const Axis& ay = axis[y];
      const float* rowA = &values_[static_cast<size_t>(ay.a) * period_];
      const float* rowB = &values_[static_cast<size_t>(ay.b) * period_];
      float* o = &out[static_cast<size_t>(y) * size];
      for (int x = 0; x < size; ++x) {
        const Axis& ax = axis[x];
        const float a = rowA[ax.a], b = rowA[ax.b], c = rowB[ax.a], d = rowB[ax.b];
        // Blends along x in the two lattice rows, then between the rows along y. The weights lie
        // in 0..1, so the result stays within the table's range.
        o[x] = (a + (b - a) * ax.s) * (1 - ay.s) + (c + (d - c) * ax.s) * ay.s;
      }
    }
    return out;
  }

 private:
  struct Axis {
    int a, b;  // lattice columns (or rows) either side
    float s;   // smoothed weight of b
  };
  // The second modulo brings negative indices into range too: with period 8, -1 gives 7 and 8
  // gives 0.
  int wrap(int i) const { return ((i % period_) + period_) % period_; }
  int period_;
  std::vector<float> values_;
};

// Octaves of tiled noise, each twice as fine and half as strong, 0..1.
class Fbm {
 public:
  Fbm(int basePeriod, int octaves, uint32_t seed) {
    // Periods double from a whole number, so each layer still repeats exactly at the image edge:
    // base 8 with five octaves gives 8, 16, 32, 64 and 128. Each layer gets its own seed, or the
    // octaves would share lattice values.
    for (int o = 0; o < octaves; ++o) layers_.emplace_back(basePeriod << o, seed + o);
  }
  std::vector<float> image(int size) const {
    std::vector<float> sum(static_cast<size_t>(size) * size, 0.0f);
    float amp = 0.5f, norm = 0;
    for (const TiledNoise& n : layers_) {
      const std::vector<float> layer = n.image(size);
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += amp * layer[i];
      norm += amp;
      amp *= 0.5f;
    }
    // Dividing by the summed strengths restores the 0..1 range; five octaves add up to 0.96875,
    // not 1.
    for (float& v : sum) v /= norm;
    return sum;
  }

 private:
  std::vector<TiledNoise> layers_;
};

// Clamps before the cast, since converting an out-of-range float to a byte is undefined, and adds
// a half to round: 0.5 gives 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Calls colour once a pixel with the pixel centre as 0..1 coordinates and with the whole-number
// column and row. Patterns use the latter to index their noise images, which must therefore have
// the same size as the painted one.
template <class Colour>
ImageData paint(int size, Colour colour) {
  ImageData img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const glm::vec3 c = colour((x + 0.5f) / size, (y + 0.5f) / size, x, y);
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = toByte(c.x);
      p[1] = toByte(c.y);
      p[2] = toByte(c.z);
      p[3] = 255;
    }
  return img;
}

// White with alpha = how much of each pixel lies inside the shape (4 x 4 samples);
// shape coordinates -1..1, y up.
template <class Inside>
ImageData mask(int size, Inside inside) {
  // All bytes start at 255, so only alpha is written below and the colour stays white even where
  // alpha is 0; filtering then brings no dark fringe into the edges.
  ImageData img{size, size, std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255)};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          const float px = (x + (sx + 0.5f) / 4) / size * 2 - 1;
          // Row 0 is the top of the shape, hence the flip: for size 64 the first sample is at y =
          // 1 - 0.125 / 64 * 2 = 0.996.
          const float py = 1 - (y + (sy + 0.5f) / 4) / size * 2;
          hits += inside(px, py);
        }
      // All 16 hits give 255, 8 hits give 127.
      img.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(hits * 255 / 16);
    }
  return img;
}

// A point is inside when it lies on the same side of all three edges. Both signs are accepted, so
// the corners may be given in either winding, and points on an edge count as inside.
bool inTriangle(float x, float y, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
  auto side = [&](glm::vec2 p, glm::vec2 q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
  const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
  return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
}

ImageData patternFor(std::string_view name) {
  if (name == "gravel") {
    const std::vector<float> fbm = Fbm(8, 5, 11).image(256), pebbles = TiledNoise(96, 7).image(256);
    return paint(256, [&](float, float, int x, int y) {
      const float n = fbm[y * 256 + x];
      const float stones = pebbles[y * 256 + x];
      // Only the extremes of the fine noise become light or dark stones; the middle range is left
      // to the broad noise.
      const float spot = stones > 0.78f ? 0.12f : stones < 0.18f ? -0.1f : 0.0f;
      const float g = 0.6f + (n - 0.5f) * 0.35f + spot + (rand01(x, y, 3) - 0.5f) * 0.14f;
      return glm::vec3(g * 1.02f, g * 0.97f, g * 0.9f);
    });
  }
  if (name == "asphalt") {
    const std::vector<float> fbm = Fbm(4, 4, 21).image(256);
    return paint(256, [&](float, float, int x, int y) {
      const float n = fbm[y * 256 + x];
      const float g = 0.23f + (n - 0.5f) * 0.12f + (rand01(x, y, 5) - 0.5f) * 0.1f;
      return glm::vec3(g, g, g * 1.04f);
    });
  }
  if (name == "concrete") {
    const std::vector<float> fbm = Fbm(4, 5, 31).image(256);
    return paint(256, [&](float, float, int x, int y) {
      const float n = fbm[y * 256 + x];
      // Two pixels along the left and top edges are enough, since the neighbouring repeat supplies
      // the joint on the other sides.
      const bool seam = x < 2 || y < 2;  // one slab per repeat
      const float g = (seam ? 0.45f : 0.72f) + (n - 0.5f) * 0.16f + (rand01(x, y, 9) - 0.5f) * 0.05f;
      return glm::vec3(g, g * 0.99f, g * 0.96f);
    });
  }
  if (name == "wood") {
    const std::vector<float> wobble = TiledNoise(16, 43).image(256);
    return paint(256, [&](float u, float v, int x, int y) {
      const int plank = static_cast<int>(u * 8);               // eight planks across
      const float edge = std::fmod(u * 8, 1.0f);
      // The row passed is fixed at 0, so the tone varies from plank to plank but not along one.
      const float tone = 0.85f + 0.3f * rand01(plank, 0, 41);
      // v * 40 half-waves make 20 full waves a repeat, a whole number, so the grain meets itself
      // at the top and bottom edges. The wobble shifts it by up to three waves.
      const float grain = 0.5f + 0.5f * std::sin((v * 40 + wobble[y * 256 + x] * 6) * 3.14159f);
      float g = tone * (0.8f + 0.2f * grain);
      // A plank is 32 pixels wide, so just its first and last pixel centres (0.016 and 0.984) pass
      // the test, making joints two pixels wide.
      if (edge < 0.04f || edge > 0.96f) g *= 0.45f;
      return glm::vec3(0.55f, 0.38f, 0.22f) * g;
    });
  }
  if (name == "grass") {
    const std::vector<float> fbm = Fbm(8, 5, 51).image(256);
    return paint(256, [&](float, float, int x, int y) {
      const float n = fbm[y * 256 + x];
      const float g = 0.75f + (n - 0.5f) * 0.5f + (rand01(x, y, 13) - 0.5f) * 0.2f;
      return glm::vec3(0.28f, 0.45f, 0.17f) * g;
    });
  }
  if (name == "hazard")
    return paint(128, [](float u, float v, int, int) {
      // Crossing a repeat changes u + v by exactly 1, which fmod drops, so the stripes run on
      // across the edges.
      const bool black = std::fmod(u + v + 2.0f, 1.0f) < 0.5f;  // two diagonal stripes per repeat
      return black ? glm::vec3(0.05f, 0.05f, 0.05f) : glm::vec3(0.98f, 0.78f, 0.05f);
    });
  if (name == "checker")
    return paint(64, [](float u, float v, int, int) {
      const bool dark = (u < 0.5f) != (v < 0.5f);
      return dark ? glm::vec3(0.35f) : glm::vec3(0.85f);
    });
  return {};
}

ImageData maskFor(std::string_view name) {
  // At this size the 0.97 limit used below leaves 0.03 * 64, about 1.9 pixels, clear on each side.
  const int n = 128;
  if (name == "circle") return mask(n, [](float x, float y) { return x * x + y * y <= 0.97f * 0.97f; });
  if (name == "disc") return mask(64, [](float x, float y) { return x * x + y * y <= 1; });  // edge to edge, for rounded corners
  if (name == "ring")
    return mask(n, [](float x, float y) {
      const float r = std::sqrt(x * x + y * y);
      return r <= 0.97f && r >= 0.75f;
    });
  if (name == "square") return mask(n, [](float x, float y) { return std::abs(x) <= 0.97f && std::abs(y) <= 0.97f; });
  if (name == "frame")
    return mask(n, [](float x, float y) {
      const float m = std::max(std::abs(x), std::abs(y));
      return m <= 0.97f && m >= 0.8f;
    });
  if (name == "roundedSquare")
    return mask(n, [](float x, float y) {
      // Measures the distance to an inner square of half-size 0.62 and allows 0.35 around it. At
      // (0.9, 0.9) both offsets are 0.28 and 0.157 exceeds 0.1225, so the corner is cut; at (0.9,
      // 0) it is 0.078, inside.
      const float r = 0.35f, qx = std::max(std::abs(x) - (0.97f - r), 0.0f), qy = std::max(std::abs(y) - (0.97f - r), 0.0f);
      return qx * qx + qy * qy <= r * r;
    });
  if (name == "triangle")
    return mask(n, [](float x, float y) { return inTriangle(x, y, {0, 0.9f}, {-0.9f, -0.75f}, {0.9f, -0.75f}); });
  if (name == "arrow")  // pointing up
    return mask(n, [](float x, float y) {
      // The shaft reaches up to 0.1 while the head starts at 0.05; the overlap keeps a gap from
      // opening between them.
      return inTriangle(x, y, {0, 0.95f}, {-0.8f, 0.05f}, {0.8f, 0.05f}) || (std::abs(x) <= 0.3f && y <= 0.1f && y >= -0.95f);
    });
  return {};
}

// A name listed here or below needs its branch in patternFor or maskFor: without one the lookup
// would succeed with an empty image, and a branch whose name is not listed is never reached.
constexpr const char* kPatterns[] = {"gravel", "asphalt", "concrete", "wood", "grass", "hazard", "checker"};
constexpr const char* kMasks[] = {"disc", "circle", "ring", "square", "roundedSquare", "frame", "triangle", "arrow"};

}  // namespace

// Leaves out untouched when it returns false.
bool makeBuiltinTexture(std::string_view name, BuiltinTexture* out) {
  for (const char* p : kPatterns)
    if (name == p) {
      *out = {patternFor(name), true, true};
      return true;
    }
  for (const char* m : kMasks)
    if (name == m) {
      *out = {maskFor(name), true, true};
      return true;
    }
  return false;
}

const std::vector<std::string>& builtinTextureNames() {
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out(std::begin(kPatterns), std::end(kPatterns));
    out.insert(out.end(), std::begin(kMasks), std::end(kMasks));
    return out;
  }();
  return names;
}

}  // namespace halvaro::render
