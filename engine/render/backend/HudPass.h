// Draws a HudBatch over the current framebuffer with alpha blending. Needs the GL context.
#pragma once

#include <memory>
#include <string>

#include "engine/render/backend/HudBatch.h"
#include "engine/render/backend/ShaderProgram.h"
#include "engine/render/backend/StreamBuffer.h"

namespace halvaro::render {

class HudPass {
 public:
  static std::unique_ptr<HudPass> create(TextureStore& textures, std::string* error);
  ~HudPass();
  // `size` is the framebuffer in pixels; the batch's coordinates are in the same pixels.
  void draw(const HudBatch& batch, glm::ivec2 size);

 private:
  explicit HudPass(TextureStore& textures);
  TextureStore& textures_;
  std::unique_ptr<ShaderProgram> program_;
  int uScreen_ = -1, uTex_ = -1, uEncode_ = -1;
  unsigned vao_ = 0;
  StreamBuffer vbo_, ibo_;
};

}  // namespace halvaro::render
