#include "engine/render/backend/TextureStore.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/backend/BuiltinTextures.h"
#include "engine/base/Check.h"

namespace halvaro::render {

namespace {
// The next smaller mipmap level: 2 x 2 box filter, colour averaged in linear light
// for sRGB data. (Done here because glGenerateMipmap costs ~100 ms on llvmpipe.) Tables
// stand in for the power curves: a level costs a few table reads per texel.
struct SrgbTables {
  std::array<float, 256> toLinear{};
  std::array<float, 256> above{};  // linear value from which a byte rounds to b or more
  SrgbTables() {
    for (int i = 0; i < 256; ++i) toLinear[i] = std::pow(i / 255.0f, 2.2f);
    for (int b = 1; b < 256; ++b) above[b] = std::pow((b - 0.5f) / 255.0f, 2.2f);
  }
  // The byte nearest to `linear` in display space: round(255 * linear^(1 / 2.2)).
  uint8_t encode(float linear) const {
    return static_cast<uint8_t>(std::upper_bound(above.begin() + 1, above.end(), linear) - above.begin() - 1);
  }
};

ImageData halve(const ImageData& src, bool srgb) {
  static const SrgbTables tables;
  ImageData dst{std::max(src.width / 2, 1), std::max(src.height / 2, 1), {}};
  dst.rgba.resize(static_cast<size_t>(dst.width) * dst.height * 4);
  for (int y = 0; y < dst.height; ++y) {
    const uint8_t* row0 = &src.rgba[static_cast<size_t>(std::min(y * 2, src.height - 1)) * src.width * 4];
    const uint8_t* row1 = &src.rgba[static_cast<size_t>(std::min(y * 2 + 1, src.height - 1)) * src.width * 4];
    uint8_t* out = &dst.rgba[static_cast<size_t>(y) * dst.width * 4];
    for (int x = 0; x < dst.width; ++x, out += 4) {
      const size_t a = static_cast<size_t>(std::min(x * 2, src.width - 1)) * 4;
      const size_t b = static_cast<size_t>(std::min(x * 2 + 1, src.width - 1)) * 4;
      for (int c = 0; c < 4; ++c) {
        if (srgb && c < 3) {
          const auto& lin = tables.toLinear;
          out[c] = tables.encode((lin[row0[a + c]] + lin[row0[b + c]] + lin[row1[a + c]] + lin[row1[b + c]]) * 0.25f);
        } else {
          out[c] = static_cast<uint8_t>((row0[a + c] + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
        }
      }
    }
  }
  return dst;
}
}  // namespace

TextureStore::TextureStore() {
  // 2 x 2 with a mipmap, so that it samples with the same compiled shader as the others.
  glGenTextures(1, &white_);
  Entry e;
  e.gl = white_;
  upload(e, ImageData{2, 2, std::vector<uint8_t>(16, 255)});
}

TextureStore::~TextureStore() {
  for (const Entry& e : entries_)
    if (e.gl) glDeleteTextures(1, &e.gl);
  glDeleteTextures(1, &white_);
}

void TextureStore::upload(Entry& e, const ImageData& image) {
  HALVARO_CHECK(image.width > 0 && image.height > 0, "createTexture: an image needs width and height");
  HALVARO_CHECK(image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4, "createTexture: the pixels are not width x height RGBA");
  int levels = 1;
  if (e.options.mipmaps)
    for (int side = std::max(image.width, image.height); side > 1; side /= 2) ++levels;
  // Storage of exactly these levels, made once: the driver neither guesses a mipmap
  // chain nor copies the images into a complete texture later. A new size takes a new
  // texture object.
  const glm::ivec2 size{image.width, image.height};
  if (e.size != size) {
    if (e.size != glm::ivec2(0)) {
      glDeleteTextures(1, &e.gl);
      glGenTextures(1, &e.gl);
    }
    glBindTexture(GL_TEXTURE_2D, e.gl);
    glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, image.width, image.height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    const GLint wrap = e.options.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Always the trilinear filter (a texture without mipmaps stops at level 0): llvmpipe
    // compiles a shader variant per sampler state, and each costs tens of milliseconds.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    e.size = size;
  } else {
    glBindTexture(GL_TEXTURE_2D, e.gl);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
  if (levels > 1) {
    ImageData level = halve(image, e.options.srgb);
    for (int l = 1; l < levels; ++l) {
      glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
      if (l + 1 < levels) level = halve(level, e.options.srgb);
    }
  }
}

TextureId TextureStore::create(const ImageData& image, const TextureOptions& options) {
  TextureId id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    entries_.emplace_back();
    id = static_cast<TextureId>(entries_.size());
  }
  Entry& e = entries_[id - 1];
  e.options = options;
  glGenTextures(1, &e.gl);
  upload(e, image);
  return id;
}

void TextureStore::update(TextureId id, const ImageData& image) {
  HALVARO_CHECK(id > 0 && id <= entries_.size() && entries_[id - 1].gl, "update of a texture that does not exist");
  upload(entries_[id - 1], image);
}

void TextureStore::destroy(TextureId id) {
  if (id == 0 || id > entries_.size() || !entries_[id - 1].gl) return;
  glDeleteTextures(1, &entries_[id - 1].gl);
  entries_[id - 1] = Entry{};
  free_.push_back(id);
  for (auto it = builtins_.begin(); it != builtins_.end(); ++it)
    if (it->second == id) {
      builtins_.erase(it);
      break;
    }
}

TextureId TextureStore::builtin(std::string_view name, const BuiltinTexture* made) {
  if (auto it = builtins_.find(name); it != builtins_.end()) return it->second;
  BuiltinTexture t;
  if (!made && !makeBuiltinTexture(name, &t)) return 0;
  if (!made) made = &t;
  const TextureId id = create(made->image, {made->srgb, made->repeat, true});
  builtins_.emplace(std::string(name), id);
  return id;
}

unsigned TextureStore::glName(TextureId id) const {
  if (id == 0 || id > entries_.size() || !entries_[id - 1].gl) return white_;
  return entries_[id - 1].gl;
}

glm::ivec2 TextureStore::size(TextureId id) const {
  if (id == 0 || id > entries_.size()) return {1, 1};
  return entries_[id - 1].size;
}

bool TextureStore::isSrgb(TextureId id) const {
  return id > 0 && id <= entries_.size() && entries_[id - 1].gl && entries_[id - 1].options.srgb;
}

}  // namespace halvaro::render
