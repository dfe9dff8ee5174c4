/*
 * Turns 2D shapes, text and raw triangles into one vertex list, one index list and a list of
 * commands, each a run of indices sharing a texture and a clip. Rectangles and glyphs end in quad,
 * while raw triangles are written to the lists directly. Both paths call commandFor before they
 * append indices, because a new command starts at the current index count. The top of the clip
 * stack is copied into a command, so a clip must be pushed before the items it cuts.
 */
#include "engine/render/backend/HudBatch.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace halvaro::render {

uint32_t HudBatch::packColor(glm::vec4 c) {
  // Clamping first keeps a channel from spilling into its neighbour's byte, and adding 0.5 rounds
  // to nearest: 0.5 gives 127.5 + 0.5 = 128, 1.0 gives 255.
  auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

glm::vec2 HudBatch::Spin::operator()(glm::vec2 p) const {
  const glm::vec2 d = p - centre;  // y down: counter-clockwise on screen
  // With a 90 degree turn (c 0, s 1) a point one pixel right of the centre lands one pixel above
  // it.
  return {centre.x + d.x * c + d.y * s, centre.y - d.x * s + d.y * c};
}

void HudBatch::clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
  clips_.clear();
}

// Extends the last command if texture and clip match, else starts a new one. Looking only at the
// last command keeps the drawing order. The caller must then append exactly newIndices indices,
// and the reference holds only until the next command is added.
HudCommand& HudBatch::commandFor(TextureId texture, uint32_t newIndices) {
  const bool clipped = !clips_.empty();
  const PixelRect clip = clipped ? clips_.back() : PixelRect{};
  if (!commands_.empty()) {
    HudCommand& last = commands_.back();
    const bool sameClip = last.clipped == clipped && (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                                                   last.clip.width == clip.width &&
                                                                   last.clip.height == clip.height));
    if (last.texture == texture && sameClip) {
      last.indexCount += newIndices;
      return last;
    }
  }
  commands_.push_back({texture, clipped, clip, static_cast<uint32_t>(indices_.size()), newIndices});
  return commands_.back();
}

void HudBatch::quad(const glm::vec2 (&corners)[4], glm::vec4 uv, uint32_t color, TextureId texture, const Spin& spin) {
  commandFor(texture, 6);
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  // Corners come as top-left, top-right, bottom-right, bottom-left, and uv holds the top-left
  // pair, then the bottom-right one. With base 8 the triangles are 8 9 10 and 8 10 11.
  const glm::vec2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
  for (int i = 0; i < 4; ++i) vertices_.push_back({spin(corners[i]), uvs[i], color});
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void HudBatch::rect(const PixelRect& r, glm::vec4 color, float rotation, TextureId texture, glm::vec4 uv) {
  const float a = glm::radians(rotation);
  const Spin spin{r.center(), std::cos(a), std::sin(a)};
  const glm::vec2 c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  quad(c, uv, packColor(color), texture, spin);
}

void HudBatch::roundedRect(const PixelRect& r, float radius, glm::vec4 color, float rotation) {
  // The radius stops at half the shorter side, so opposite corners cannot overlap: a 100 x 20
  // rectangle asked for 30 gets 10.
  const float rad = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  if (rad < 0.5f) return rect(r, color, rotation);
  // Nine pieces: the corners are quarters of a disc, the rest its solid middle.
  const TextureId disc = textures_.builtin("disc");
  const float a = glm::radians(rotation);
  const Spin spin{r.center(), std::cos(a), std::sin(a)};
  const uint32_t col = packColor(color);
  // Cuts along each axis: x 0, width 100 and radius 10 give 0, 10, 90, 100. The two middle texture
  // coordinates are both 0.5, so the middle strips stretch the disc's centre line and only the
  // corners show its curve.
  const float xs[4] = {r.x, r.x + rad, r.x + r.width - rad, r.x + r.width};
  const float ys[4] = {r.y, r.y + rad, r.y + r.height - rad, r.y + r.height};
  const float us[4] = {0, 0.5f, 0.5f, 1};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // At full radius a middle strip has no size (height 20, radius 10 gives rows 0, 10, 10, 20),
      // so its pieces are left out.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      const glm::vec2 c[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
      quad(c, {us[i], us[j], us[i + 1], us[j + 1]}, col, disc, spin);
    }
}

// The lines are views into the caller's text, so that text must outlive their use.
const std::vector<std::string_view>& HudBatch::lines(std::string_view text, const TextStyle& style, float width) {
  std::vector<std::string_view>& out = lines_;
  out.clear();
  size_t start = 0;
  // The <= lets an empty text give one empty line, and a trailing newline give an empty last line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (style.wrap && width > 0) {
      // Greedy word wrap: the longest run of words that fits, a lone long word as it is.
      while (!line.empty() && fonts_.lineWidth(line, style.size, style.bold) > width) {
        size_t cut = std::string_view::npos;
        // Measures the whole prefix up to each space and keeps the last that fits. If "one two"
        // fits but "one two three" does not, the cut is at 7 and "three" carries on as the next
        // line.
        for (size_t sp = line.find(' '); sp != std::string_view::npos; sp = line.find(' ', sp + 1)) {
          if (fonts_.lineWidth(line.substr(0, sp), style.size, style.bold) > width) break;
          cut = sp;
        }
        if (cut == std::string_view::npos || cut == 0) break;
        out.push_back(line.substr(0, cut));
        // The space at the break is dropped, so it neither ends one line nor indents the next.
        line = line.substr(cut + 1);
      }
    }
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Wraps only if the style asks for it and wrapWidth is positive; otherwise only newlines break the
// text. Even an empty text is one line high.
glm::vec2 HudBatch::measureText(std::string_view utf8, const TextStyle& style, float wrapWidth) {
  const auto& ls = lines(utf8, style, wrapWidth);
  float w = 0;
  for (std::string_view l : ls) w = std::max(w, fonts_.lineWidth(l, style.size, style.bold));
  return {w, ls.size() * fonts_.lineHeight(style.size, style.bold)};
}

void HudBatch::text(const PixelRect& r, std::string_view utf8, const TextStyle& style, float rotation) {
  // A fully transparent text colour drops the shadow as well.
  if (utf8.empty() || style.color.w <= 0) return;
  const auto& ls = lines(utf8, style, r.width);
  const float lh = fonts_.lineHeight(style.size, style.bold);
  const float total = lh * ls.size();
  float y = r.y;
  // Text taller than the rectangle sticks out equally above and below, since the offset turns
  // negative.
  if (style.valign == TextVAlign::Middle) y = r.y + (r.height - total) * 0.5f;
  if (style.valign == TextVAlign::Bottom) y = r.y + r.height - total;
  const float a = glm::radians(rotation);
  const Spin spin{r.center(), std::cos(a), std::sin(a)};
  const float asc = fonts_.ascent(style.size, style.bold);
  // A soft lift, not a second copy: 1 px for small text, 2 px at most for big digits.
  const float shadowOffset = std::clamp(std::round(style.size / 24), 1.0f, 2.0f);
  for (std::string_view line : ls) {
    const float w = fonts_.lineWidth(line, style.size, style.bold);
    float x = r.x;
    if (style.align == TextAlign::Center) x = r.x + (r.width - w) * 0.5f;
    if (style.align == TextAlign::Right) x = r.x + r.width - w;
    glyphs_.clear();
    // y is the top of the line, and adding the ascent gives the baseline the glyphs stand on.
    const TextureId atlas = fonts_.layoutLine(line, style.size, style.bold, {x, y + asc}, &glyphs_);
    // Pass 0 is the shadow and pass 1 the text, so a line's shadow lies under its own glyphs.
    // Without a shadow the loop starts at 1.
    for (int pass = style.shadowColor.w > 0 ? 0 : 1; pass < 2; ++pass) {
      const uint32_t col = packColor(pass == 0 ? style.shadowColor : style.color);
      const glm::vec2 off = pass == 0 ? glm::vec2(shadowOffset) : glm::vec2(0);
      for (const GlyphQuad& g : glyphs_) {
        // The offset is added before the spin, so the shadow's direction turns with the text.
        const glm::vec2 c[4] = {g.min + off, {g.max.x + off.x, g.min.y + off.y}, g.max + off, {g.min.x + off.x, g.max.y + off.y}};
        quad(c, {g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y}, col, atlas, spin);
      }
    }
    y += lh;
  }
}

void HudBatch::triangles(TextureId texture, const HudVertex* vertices, size_t vertexCount, const uint32_t* indices,
                         size_t indexCount, const PixelRect* clip) {
  assert(indexCount % 3 == 0);
  // The clip goes on the stack before commandFor reads it and can come off afterwards, as the
  // command holds its own copy.
  if (clip) pushClip(*clip);
  commandFor(texture, static_cast<uint32_t>(indexCount));
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  for (size_t i = 0; i < indexCount; ++i) {
    assert(indices[i] < vertexCount);
    indices_.push_back(base + indices[i]);
  }
  if (clip) popClip();
}

// Adds no command, so these vertices draw nothing until addTriangles refers to them. The returned
// base is good until clear.
uint32_t HudBatch::addVertices(const HudVertex* vertices, size_t count) {
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + count);
  return base;
}

void HudBatch::addTriangles(TextureId texture, uint32_t base, const uint32_t* indices, size_t count,
                            const PixelRect* clip) {
  assert(count % 3 == 0);
  if (clip) pushClip(*clip);
  commandFor(texture, static_cast<uint32_t>(count));
  for (size_t i = 0; i < count; ++i) {
    assert(base + indices[i] < vertices_.size());
    // Indices are relative to the caller's block: base 100 and index 2 give 102.
    indices_.push_back(base + indices[i]);
  }
  if (clip) popClip();
}

// A nested clip replaces the outer one until it is popped; the two are not intersected.
void HudBatch::pushClip(const PixelRect& r) { clips_.push_back(r); }

void HudBatch::popClip() {
  assert(!clips_.empty() && "popClip without pushClip");
  clips_.pop_back();
}

}  // namespace halvaro::render
