// The GPU textures of a renderer, by TextureId. Needs the GL context current.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/backend/FrameTypes.h"

namespace halvaro::render {

struct BuiltinTexture;

// Keep the defaults where you can: every distinct format and sampler state costs a
// shader compile on software GL. Masks and font atlases are white with coverage in
// alpha, which sRGB leaves alone, so they use the defaults too.
struct TextureOptions {
  bool srgb = true;      // colour data, decoded to linear when sampled
  bool repeat = true;    // wraps; false clamps to the edge
  bool mipmaps = true;   // smaller copies for surfaces seen far away or at a slant
};

class TextureStore {
 public:
  TextureStore();
  ~TextureStore();
  TextureStore(const TextureStore&) = delete;
  TextureStore& operator=(const TextureStore&) = delete;

  TextureId create(const ImageData& image, const TextureOptions& options);
  // Replaces the pixels (the size may change).
  void update(TextureId id, const ImageData& image);
  void destroy(TextureId id);
  // A built-in texture (BuiltinTextures.h), made on first use (from `made`, its pixels
  // made beforehand, when given); 0 if the name is unknown.
  TextureId builtin(std::string_view name, const BuiltinTexture* made = nullptr);

  // The GL texture name to bind: plain white for 0 or a destroyed id.
  unsigned glName(TextureId id) const;
  glm::ivec2 size(TextureId id) const;
  bool isSrgb(TextureId id) const;

 private:
  struct Entry {
    unsigned gl = 0;
    glm::ivec2 size{0};
    TextureOptions options;
  };
  void upload(Entry& e, const ImageData& image);
  std::vector<Entry> entries_;  // index = id - 1
  std::vector<TextureId> free_;
  std::map<std::string, TextureId, std::less<>> builtins_;
  unsigned white_ = 0;
};

}  // namespace halvaro::render
