/*
 * Creates the headless context and renderer once for all render tests, and gives those tests their
 * way to draw a frame and measure it. SetUp makes the pair on first use and remembers a failure,
 * so later tests do not try again. As the objects are shared, the framebuffer size and other
 * renderer state carry over from one test to the next.
 */
#include "RenderFixture.h"

#include <algorithm>
#include <cstdlib>
#include "tests/NoDevice.h"

namespace halvaro::render::test {

std::unique_ptr<GpuContext> RenderFixture::context_;
// Statics are destroyed in reverse order of definition, so the renderer goes while its context
// still exists. Keep this line below the context's.
std::unique_ptr<Renderer> RenderFixture::renderer_;
std::string RenderFixture::skipReason_;

void RenderFixture::SetUp() {
  if (!context_ && skipReason_.empty()) {
    std::string error;
    context_ = GpuContext::createHeadless(kSize, 0, &error);
    if (!context_) {
      skipReason_ = "no headless GL: " + error;
    } else {
      renderer_ = Renderer::create({}, &error);
      if (!renderer_) {
        ADD_FAILURE() << "renderer: " << error;
        skipReason_ = error;
      }
    }
  }
  if (!renderer_) HALVARO_NO_DEVICE(skipReason_);
  // Drops errors left by earlier work, so that draw reports only those of the current test.
  renderer_->takeGlErrors();
}

ImageData RenderFixture::draw(const Frame& frame, glm::ivec2 size) {
  if (context_->framebufferSize() != size) context_->resize(size);
  renderer_->render(frame, context_->beginFrame());
  // Pixels are read before present, because a swap may leave the back buffer's contents undefined.
  ImageData img = context_->readPixels();
  context_->present();
  std::string errors;
  EXPECT_EQ(renderer_->takeGlErrors(&errors), 0) << errors;
  // HALVARO_RENDER_TEST_PNGS=<dir> keeps every drawn frame for a look.
  if (const char* dir = std::getenv("HALVARO_RENDER_TEST_PNGS")) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The counter runs on across tests, so frames drawn by one test in the same process get
    // different names.
    static int n = 0;
    std::string ignored;
    writePng(std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + "." + std::to_string(n++) + ".png",
             img, &ignored);
  }
  return img;
}

glm::vec2 RenderFixture::project(const CameraView& camera, glm::vec3 p, glm::ivec2 size) {
  const glm::mat4 vp = Renderer::projectionMatrix(camera, float(size.x) / size.y) * Renderer::viewMatrix(camera);
  const glm::vec4 c = vp * glm::vec4(p, 1);
  const glm::vec2 ndc = glm::vec2(c) / c.w;
  // NDC y points up and pixel rows count down, hence the flip: the centre of a 320 x 180 target
  // maps to (160, 90). The point must lie in front of the camera for the division by w to make
  // sense.
  return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y};
}

glm::vec3 meanColor(const ImageData& img, int x, int y, int half) {
  glm::vec3 sum(0);
  int n = 0;
  for (int j = y - half; j <= y + half; ++j)
    for (int i = x - half; i <= x + half; ++i) {
      // Pixels beyond the image are left out of the mean, and a square wholly outside gives black.
      if (i < 0 || j < 0 || i >= img.width || j >= img.height) continue;
      const glm::u8vec4 p = img.at(i, j);
      sum += glm::vec3(p.x, p.y, p.z);
      ++n;
    }
  return n ? sum / float(n) : sum;
}

float luminance(glm::vec3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

CameraView lookAt(glm::vec3 position, glm::vec3 target, float fov) {
  CameraView c;
  c.position = position;
  // The direction is not normalized; its length is the distance to the target.
  c.forward = target - position;
  c.fovDegrees = fov;
  return c;
}

}  // namespace halvaro::render::test
