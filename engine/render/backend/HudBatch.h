// The 2D list drawn over the 3D frame: rectangles (solid, textured or rounded),
// text and raw triangles (the immediate-mode GUI). Pixels from the top-left of the
// framebuffer, y down; rotations in degrees, counter-clockwise on screen, about the
// rectangle's centre. Colours sRGB 0..1. Build it during the frame; the renderer
// draws it in order, later items on top.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/backend/FontLibrary.h"
#include "engine/render/backend/FrameTypes.h"

namespace halvaro::render {

struct HudVertex {  // the layout of ImGui's ImDrawVert
  glm::vec2 position;
  glm::vec2 uv;
  uint32_t color;  // RGBA bytes, red in the lowest
};

struct HudCommand {
  TextureId texture = 0;
  bool clipped = false;
  PixelRect clip;
  uint32_t firstIndex = 0, indexCount = 0;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 18;                   // pixel height of the font
  glm::vec4 color{1, 1, 1, 1};
  bool bold = false;
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Top;
  bool wrap = false;                 // break lines at spaces to fit the rectangle's width
  glm::vec4 shadowColor{0, 0, 0, 0}; // a drop shadow for contrast (alpha 0: none)
};

class HudBatch {
 public:
  HudBatch(FontLibrary& fonts, TextureStore& textures) : fonts_(fonts), textures_(textures) {}

  void clear();
  void rect(const PixelRect& r, glm::vec4 color, float rotation = 0, TextureId texture = 0,
            glm::vec4 uv = {0, 0, 1, 1});
  // Corners rounded by `radius` pixels (anti-aliased).
  void roundedRect(const PixelRect& r, float radius, glm::vec4 color, float rotation = 0);
  void text(const PixelRect& r, std::string_view utf8, const TextStyle& style, float rotation = 0);
  // The size the text takes (width of its longest line, height of its lines).
  glm::vec2 measureText(std::string_view utf8, const TextStyle& style, float wrapWidth = 0);
  void triangles(TextureId texture, const HudVertex* vertices, size_t vertexCount, const uint32_t* indices,
                 size_t indexCount, const PixelRect* clip = nullptr);
  // Shared vertices for several textured runs (the GUI): returns the index of the first.
  uint32_t addVertices(const HudVertex* vertices, size_t count);
  // Triangles over vertices added before, indices counted from `base`.
  void addTriangles(TextureId texture, uint32_t base, const uint32_t* indices, size_t count, const PixelRect* clip);

  // Later items are cut to this rectangle until popClip.
  void pushClip(const PixelRect& r);
  void popClip();

  const std::vector<HudVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<HudCommand>& commands() const { return commands_; }
  bool empty() const { return commands_.empty(); }
  FontLibrary& fonts() { return fonts_; }
  TextureStore& textures() { return textures_; }

  static uint32_t packColor(glm::vec4 c);

 private:
  struct Spin {  // rotation about a centre
    glm::vec2 centre;
    float c = 1, s = 0;
    glm::vec2 operator()(glm::vec2 p) const;
  };
  void quad(const glm::vec2 (&corners)[4], glm::vec4 uv, uint32_t color, TextureId texture, const Spin& spin);
  HudCommand& commandFor(TextureId texture, uint32_t newIndices);
  // The text's lines, wrapped to `width`, into lines_ (valid until the next call).
  const std::vector<std::string_view>& lines(std::string_view text, const TextStyle& style, float width);

  FontLibrary& fonts_;
  TextureStore& textures_;
  std::vector<HudVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<HudCommand> commands_;
  std::vector<PixelRect> clips_;
  std::vector<GlyphQuad> glyphs_;  // scratch
  std::vector<std::string_view> lines_;  // scratch
};

}  // namespace halvaro::render
