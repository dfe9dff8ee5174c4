/*
 * Bakes two TrueType faces into glyph atlases and lays out single lines of UTF-8 text as textured
 * quads. create loads both faces or returns nothing. Measuring and layout both go through baked,
 * which rounds the size to a whole pixel and either returns the atlas kept for that size and
 * weight or packs the code points of kRanges into a new texture. nextCodepoint then walks the
 * bytes and Baked::find gives each glyph's packed box, with '?' standing in for code points
 * outside the ranges. lineWidth and layoutLine add up the same advances, so both agree on where a
 * line ends.
 */
#include "engine/render/backend/FontLibrary.h"
#include "engine/base/InputFile.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace halvaro::render {

namespace {
// Latin-1 for the Spanish words of the game, dashes, ellipsis, arrows and a few shapes.
struct Range {
  int first, count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2026, 1}, {0x2190, 4}, {0x25B2, 1}, {0x25B6, 1}, {0x25BC, 1}, {0x25C0, 1}, {0x25CF, 1}, {0x2605, 2}};
}  // namespace

// The font info keeps pointers into bytes, so bytes must stay unchanged for as long as info is
// used.
struct FontLibrary::Face {
  std::vector<unsigned char> bytes;
  stbtt_fontinfo info;
};

struct FontLibrary::Baked {
  TextureId texture = 0;
  glm::ivec2 atlas{0};
  float ascent = 0, descent = 0, lineGap = 0;  // pixels
  std::vector<stbtt_packedchar> chars[std::size(kRanges)];
  // The offset into a range is also the index into its chars: 0x2014 lies in {0x2013, 2} and gives
  // chars[2][1]. Null means that no range covers the code point.
  const stbtt_packedchar* find(uint32_t cp) const {
    for (size_t r = 0; r < std::size(kRanges); ++r)
      if (cp >= static_cast<uint32_t>(kRanges[r].first) && cp < static_cast<uint32_t>(kRanges[r].first + kRanges[r].count))
        return &chars[r][cp - kRanges[r].first];
    return nullptr;
  }
};

// Needs *i < s.size(). The lead byte gives the number of continuation bytes and its own low bits:
// E2 80 93 starts with 2, becomes 0x80, then 0x2013.
uint32_t nextCodepoint(std::string_view s, size_t* i) {
  const unsigned char c = static_cast<unsigned char>(s[(*i)++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  uint32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so the next call reads it as a new lead byte and one
    // broken sequence does not swallow the character after it.
    if (*i >= s.size() || (static_cast<unsigned char>(s[*i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[(*i)++]) & 0x3F);
  }
  return cp;
}

std::unique_ptr<FontLibrary> FontLibrary::create(TextureStore& textures, const std::string& regularPath,
                                                 const std::string& boldPath, std::string* error) {
  std::unique_ptr<FontLibrary> lib(new FontLibrary(textures));
  const std::string paths[2] = {regularPath, boldPath};
  for (int f = 0; f < 2; ++f) {
    auto face = std::make_unique<Face>();
    std::string bytes, unread;
    if (!InputFile::read(paths[f], &bytes, &unread, size_t(64) << 20)) {
      *error = paths[f] + ": cannot open font file";
      return nullptr;
    }
    face->bytes.assign(bytes.begin(), bytes.end());
    if (face->bytes.empty() || !stbtt_InitFont(&face->info, face->bytes.data(), stbtt_GetFontOffsetForIndex(face->bytes.data(), 0))) {
      *error = paths[f] + ": not a TrueType font";
      return nullptr;
    }
    lib->faces_[f] = std::move(face);
  }
  return lib;
}

FontLibrary::FontLibrary(TextureStore& textures) : textures_(textures) {}

// Gives the atlases back through textures_, so the texture store has to outlive this object.
FontLibrary::~FontLibrary() {
  for (auto& sizes : baked_)
    for (auto& [px, b] : sizes) textures_.destroy(b->texture);
}

FontLibrary::Baked& FontLibrary::baked(float pixelSize, bool bold) {
  // The whole size is the cache key: 13.6 and 14.2 share the atlas for 14, and 3 becomes 6.
  const int px = std::clamp(static_cast<int>(std::lround(pixelSize)), 6, 200);
  auto& sizes = baked_[bold ? 1 : 0];
  if (auto it = sizes.find(px); it != sizes.end()) return *it->second;

  const Face& face = *faces_[bold ? 1 : 0];
  auto b = std::make_unique<Baked>();
  const float scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(px));
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(&face.info, &asc, &desc, &gap);
  b->ascent = asc * scale;
  b->descent = desc * scale;
  b->lineGap = gap * scale;

  // The atlas: the smallest square of a power of two that the glyph boxes (with their
  // padding) fill to at most 85%, doubled until they pack; then cut to the rows in use.
  long area = 0;
  for (const Range& r : kRanges)
    for (int c = r.first; c < r.first + r.count; ++c) {
      int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      stbtt_GetCodepointBitmapBox(&face.info, c, scale, scale, &x0, &y0, &x1, &y1);
      // The extra 1 in each direction is the padding given to stbtt_PackBegin. An area of 10000
      // passes 64 (3481 usable) and settles on 128 (13926).
      area += static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1);
    }
  int side = 64;
  while (side * side * 0.85 < area) side *= 2;
  std::vector<unsigned char> coverage;
  for (;; side *= 2) {
    coverage.assign(static_cast<size_t>(side) * side, 0);
    stbtt_pack_context pc;
    stbtt_PackBegin(&pc, coverage.data(), side, side, 0, 1, nullptr);
    std::vector<stbtt_pack_range> ranges;
    for (size_t r = 0; r < std::size(kRanges); ++r) {
      // Each attempt starts with cleared boxes, since those of a smaller atlas no longer apply.
      b->chars[r].assign(kRanges[r].count, stbtt_packedchar{});
      ranges.push_back({static_cast<float>(px), kRanges[r].first, nullptr, kRanges[r].count, b->chars[r].data(), 0, 0});
    }
    const bool ok = stbtt_PackFontRanges(&pc, face.bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pc);
    if (ok || side >= 4096) break;
  }
  int rowsUsed = 1;
  for (const auto& chars : b->chars)
    for (const stbtt_packedchar& c : chars) rowsUsed = std::max(rowsUsed, c.y1 + 1);
  int height = 1;
  while (height < rowsUsed && height < side) height *= 2;
  ImageData img{side, height, std::vector<uint8_t>(static_cast<size_t>(side) * height * 4, 255)};
  // The cut keeps the full width, so pixel i of the image is still byte i of the coverage. Colour
  // stays white and only alpha carries the glyph.
  for (size_t i = 0; i < img.rgba.size() / 4; ++i) img.rgba[i * 4 + 3] = coverage[i];
  // Coverage, not colour: its mipmaps average plainly. They stay unused (glyphs are
  // drawn 1:1) but keep the HUD's textures alike for the rasteriser's compiled shaders.
  TextureOptions options;
  options.srgb = false;
  b->texture = textures_.create(img, options);
  b->atlas = {side, height};
  // Taken before the move empties b; the map owns the object by pointer, so the reference outlasts
  // later insertions.
  Baked& ref = *b;
  sizes.emplace(px, std::move(b));
  return ref;
}

float FontLibrary::lineHeight(float pixelSize, bool bold) {
  const Baked& b = baked(pixelSize, bold);
  // The font's descent is negative below the baseline, so subtracting it adds height: 11.1 + 2.8 +
  // 0 gives 14.
  return std::ceil(b.ascent - b.descent + b.lineGap);
}

float FontLibrary::ascent(float pixelSize, bool bold) { return std::round(baked(pixelSize, bold).ascent); }

float FontLibrary::lineWidth(std::string_view line, float pixelSize, bool bold) {
  const Baked& b = baked(pixelSize, bold);
  float w = 0;
  for (size_t i = 0; i < line.size();) {
    const stbtt_packedchar* pc = b.find(nextCodepoint(line, &i));
    if (!pc) pc = b.find('?');
    w += pc->xadvance;
  }
  return w;
}

TextureId FontLibrary::layoutLine(std::string_view line, float pixelSize, bool bold, glm::vec2 pen,
                                  std::vector<GlyphQuad>* out) {
  const Baked& b = baked(pixelSize, bold);
  float x = std::round(pen.x);
  const float y = std::round(pen.y);
  for (size_t i = 0; i < line.size();) {
    const stbtt_packedchar* pc = b.find(nextCodepoint(line, &i));
    if (!pc) pc = b.find('?');
    // Blank glyphs such as the space have no box; they only move the pen.
    if (pc->x1 > pc->x0) {
      GlyphQuad q;
      // x keeps its fraction and only the quad is rounded, so errors do not add up: advances of
      // 7.3 from 10 put glyphs at 10, 17 and 25 (with xoff 0).
      q.min = {std::round(x + pc->xoff), y + pc->yoff};
      q.max = {q.min.x + (pc->xoff2 - pc->xoff), y + pc->yoff2};
      q.uvMin = {pc->x0 / float(b.atlas.x), pc->y0 / float(b.atlas.y)};
      q.uvMax = {pc->x1 / float(b.atlas.x), pc->y1 / float(b.atlas.y)};
      out->push_back(q);
    }
    x += pc->xadvance;
  }
  return b.texture;
}

}  // namespace halvaro::render
