// TrueType fonts baked into glyph atlases per pixel size (stb_truetype), for the HUD.
// The regular and bold faces; sizes are baked on first use. Needs the GL context.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/backend/TextureStore.h"

namespace halvaro::render {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct GlyphQuad {
  glm::vec2 min, max;      // pixels, y down
  glm::vec2 uvMin, uvMax;
};

class FontLibrary {
 public:
  // Reads both font files; null and *error naming the file if one is missing or not a font.
  static std::unique_ptr<FontLibrary> create(TextureStore& textures, const std::string& regularPath,
                                             const std::string& boldPath, std::string* error);
  ~FontLibrary();

  // Line metrics at a pixel size (rounded to whole pixels, 6..200).
  float lineHeight(float pixelSize, bool bold);
  float ascent(float pixelSize, bool bold);
  // Width of one line of UTF-8 text, pixels.
  float lineWidth(std::string_view line, float pixelSize, bool bold);
  // Quads of one line with its pen starting at (x, baseline); returns the atlas texture.
  TextureId layoutLine(std::string_view line, float pixelSize, bool bold, glm::vec2 pen, std::vector<GlyphQuad>* out);

 private:
  struct Face;
  struct Baked;
  explicit FontLibrary(TextureStore& textures);
  Baked& baked(float pixelSize, bool bold);
  TextureStore& textures_;
  std::unique_ptr<Face> faces_[2];
  std::map<int, std::unique_ptr<Baked>> baked_[2];  // by whole pixel size
};

// Decodes one code point from UTF-8 at *i and advances *i (U+FFFD on bad bytes).
uint32_t nextCodepoint(std::string_view s, size_t* i);

}  // namespace halvaro::render
