// One headless context and renderer shared by the render tests (made on first use),
// and helpers to draw a frame and read its pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/backend/Backend.h"

namespace halvaro::render::test {

class RenderFixture : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{320, 180};

  void SetUp() override;
  // Draws the frame (and whatever is in the HUD batch) at `size`, checks for GL errors,
  // and returns the pixels.
  ImageData draw(const Frame& frame, glm::ivec2 size = kSize);
  Renderer& renderer() { return *renderer_; }
  // Where a world point lands on a target of `size` (pixels from the top-left).
  static glm::vec2 project(const CameraView& camera, glm::vec3 p, glm::ivec2 size = kSize);

  static std::unique_ptr<GpuContext> context_;
  static std::unique_ptr<Renderer> renderer_;
  static std::string skipReason_;
};

// Mean colour of the pixels in a square of side 2 * half + 1 around (x, y), 0..255.
glm::vec3 meanColor(const ImageData& img, int x, int y, int half = 2);
float luminance(glm::vec3 c);
// A camera at `position` looking at `target`.
CameraView lookAt(glm::vec3 position, glm::vec3 target, float fov = 60);

}  // namespace halvaro::render::test
