// The sun's shadow map: a depth texture seen from the sun, fitted to the part of the
// camera's view within `distance` metres. Needs the GL context current.
#pragma once

#include "engine/render/backend/FrameTypes.h"

namespace halvaro::render {

class ShadowMap {
 public:
  // The side for a screen: the power of two nearest its larger side, so that a texel
  // covers about a pixel; 1024 texels at least (or `largest`), `largest` at most.
  static int sideFor(glm::ivec2 screen, int largest);

  explicit ShadowMap(int size);  // texels per side
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Places the sun's view over the camera's near `distance` metres. `aspect` is width / height.
  void fit(const CameraView& camera, float aspect, glm::vec3 sunDirection, float distance);
  // Binds the depth target and clears it; the caller draws the casters with lightViewProj().
  void begin();
  void end();

  const glm::mat4& lightViewProj() const { return viewProj_; }
  // World to shadow texture coordinates and depth, 0..1.
  glm::mat4 textureMatrix() const;
  // Is a sphere inside the sun's box (so it can cast into the map)?
  bool covers(glm::vec3 center, float radius) const;
  unsigned texture() const { return depth_; }
  int size() const { return size_; }
  float texelMetres() const { return texelMetres_; }

 private:
  int size_;
  unsigned depth_ = 0, fbo_ = 0;
  glm::mat4 view_{1}, viewProj_{1};
  glm::vec2 half_{1, 1};    // half width and height of the sun's box, metres
  glm::vec2 texel_{0.05f};  // metres per texel
  float zNear_ = 0, depthRange_ = 1;
  float texelMetres_ = 0.05f;
};

}  // namespace halvaro::render
