/*
 * Draws a HudBatch by uploading its vertices and indices once, then issuing a draw call per
 * visible command. create compiles the shader and records the vertex layout in a vertex array,
 * which draw only has to bind. draw sets the blend state for the whole batch, then scissor,
 * texture and encoding for each command in order.
 */
#include "engine/render/backend/HudPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace halvaro::render {

namespace {
// Maps pixels to clip space and flips y: on a screen 800 wide, x 200 becomes -0.5, and y 0 becomes
// 1, the top.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;  // framebuffer pixels
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";
// Sampling an sRGB texture yields linear values, so the power brings them roughly back to display
// values before they meet the sRGB vertex colour. Alpha is not encoded.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform float u_encode;  // 1 for sRGB textures: the HUD blends in display space
out vec4 o_color;
void main() {
  vec4 t = texture(u_tex, v_uv);
  if (u_encode > 0.5) t.rgb = pow(t.rgb, vec3(1.0 / 2.2));
  o_color = t * v_color;
}
)";
}  // namespace

HudPass::HudPass(TextureStore& textures)
    : textures_(textures), vbo_(GL_ARRAY_BUFFER), ibo_(GL_ELEMENT_ARRAY_BUFFER) {}

std::unique_ptr<HudPass> HudPass::create(TextureStore& textures, std::string* error) {
  std::unique_ptr<HudPass> p(new HudPass(textures));
  p->program_ = ShaderProgram::create("hud", kVertex, kFragment, error);
  // vao_ is still 0 here, and the destructor's delete call ignores 0.
  if (!p->program_) return nullptr;
  p->uScreen_ = p->program_->location("u_screen");
  p->uTex_ = p->program_->location("u_tex");
  p->uEncode_ = p->program_->location("u_encode");
  glGenVertexArrays(1, &p->vao_);
  glBindVertexArray(p->vao_);
  glBindBuffer(GL_ARRAY_BUFFER, p->vbo_.name());
  // The vertex array remembers the element buffer binding, so this must happen while vao_ is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p->ibo_.name());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(HudVertex), reinterpret_cast<void*>(offsetof(HudVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(HudVertex), reinterpret_cast<void*>(offsetof(HudVertex, uv)));
  glEnableVertexAttribArray(2);
  // GL_TRUE scales the bytes from 0..255 to 0..1 for the shader.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(HudVertex), reinterpret_cast<void*>(offsetof(HudVertex, color)));
  glBindVertexArray(0);
  return p;
}

HudPass::~HudPass() { glDeleteVertexArrays(1, &vao_); }

// Depth test, depth writes and culling are left off on return, so a later pass that needs them
// must turn them on again.
void HudPass::draw(const HudBatch& batch, glm::ivec2 size) {
  if (batch.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_->use();
  glUniform2f(uScreen_, static_cast<float>(size.x), static_cast<float>(size.y));
  glUniform1i(uTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  vbo_.upload(batch.vertices().data(), batch.vertices().size() * sizeof(HudVertex));
  ibo_.upload(batch.indices().data(), batch.indices().size() * sizeof(uint32_t));
  for (const HudCommand& c : batch.commands()) {
    if (c.indexCount == 0) continue;
    // The clip is limited to the framebuffer and rounded outwards, so partly covered pixels stay:
    // 10.4 to 20.2 becomes 10 to 21.
    if (c.clipped) {
      // Scissor counts from the bottom-left.
      const int x0 = static_cast<int>(std::floor(std::max(c.clip.x, 0.0f)));
      const int y0 = static_cast<int>(std::floor(std::max(c.clip.y, 0.0f)));
      const int x1 = static_cast<int>(std::ceil(std::min(c.clip.x + c.clip.width, float(size.x))));
      const int y1 = static_cast<int>(std::ceil(std::min(c.clip.y + c.clip.height, float(size.y))));
      // Nothing of the clip is on screen; a negative size would also be a GL error.
      if (x1 <= x0 || y1 <= y0) continue;
      glEnable(GL_SCISSOR_TEST);
      // With height 600, rows 100 to 150 from the top start at 600 - 150 = 450 from the bottom.
      glScissor(x0, size.y - y1, x1 - x0, y1 - y0);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, textures_.glName(c.texture));
    glUniform1f(uEncode_, textures_.isSrgb(c.texture) ? 1.0f : 0.0f);
    // GL takes the start as a byte offset into the index buffer: firstIndex 6 is byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(c.firstIndex) * sizeof(uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace halvaro::render
