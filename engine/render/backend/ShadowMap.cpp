#include "engine/render/backend/ShadowMap.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace halvaro::render {

namespace {
constexpr float kCasterReach = 120;  // metres towards the sun that casters may stand beyond the view
}

int ShadowMap::sideFor(glm::ivec2 screen, int largest) {
  const int across = std::max(screen.x, screen.y);
  int side = std::min(1024, largest);  // below this, a pillar or a wheel loses its shadow in the filter
  while (side * 2 <= largest && side * 3 / 2 < across) side *= 2;
  return side;
}

ShadowMap::ShadowMap(int size) : size_(size) {
  assert(size >= 64);
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  // 16 bits resolve millimetres over the box's depth (a few hundred metres at most), far
  // finer than the normal bias of the lookup; half the memory of 24.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  assert(glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
}

void ShadowMap::fit(const CameraView& camera, float aspect, glm::vec3 sunDirection, float distance) {
  // The corners of the view between the near plane and `distance`, seen from the sun.
  const glm::vec3 fwd = glm::normalize(camera.forward);
  glm::vec3 up = std::abs(glm::dot(fwd, camera.up)) < 0.999f ? camera.up : glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::normalize(glm::cross(fwd, up));
  up = glm::cross(right, fwd);
  const float far = std::max(distance, camera.nearClip + 1.0f);
  const float tanY = std::tan(glm::radians(camera.fovDegrees) * 0.5f), tanX = tanY * aspect;
  const glm::vec3 dir = glm::normalize(sunDirection);
  const glm::vec3 sunUp = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 sunView = glm::lookAt(glm::vec3(0), dir, sunUp);
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (float d : {camera.nearClip, far})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        const glm::vec3 corner = camera.position + fwd * d + right * (sx * tanX * d) + up * (sy * tanY * d);
        const glm::vec3 p = glm::vec3(sunView * glm::vec4(corner, 1));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
  // Extents in whole steps and the centre on whole texels, so that shadow edges stay
  // put while the camera moves.
  constexpr float kStep = 4;  // metres
  half_ = glm::vec2(std::ceil((hi.x - lo.x) * 0.5f / kStep) * kStep, std::ceil((hi.y - lo.y) * 0.5f / kStep) * kStep);
  texel_ = 2.0f * half_ / static_cast<float>(size_);
  glm::vec2 c = (glm::vec2(lo) + glm::vec2(hi)) * 0.5f;
  c = glm::floor(c / texel_) * texel_;
  texelMetres_ = std::max(texel_.x, texel_.y);
  // The box runs from the view's far side (-z in sun space) back towards the sun,
  // far enough to catch casters outside the view.
  const float zNear = -hi.z - kCasterReach, zFar = -lo.z;
  depthRange_ = zFar - zNear;
  view_ = glm::translate(glm::mat4(1), glm::vec3(-c.x, -c.y, 0)) * sunView;
  const glm::mat4 proj = glm::ortho(-half_.x, half_.x, -half_.y, half_.y, zNear, zFar);
  viewProj_ = proj * view_;
  zNear_ = zNear;
}

glm::mat4 ShadowMap::textureMatrix() const {
  const glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
  return bias * viewProj_;
}

bool ShadowMap::covers(glm::vec3 center, float radius) const {
  const glm::vec3 p = glm::vec3(view_ * glm::vec4(center, 1));
  return std::abs(p.x) <= half_.x + radius && std::abs(p.y) <= half_.y + radius && -p.z + radius >= zNear_ &&
         -p.z - radius <= zNear_ + depthRange_;
}

void ShadowMap::begin() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.6f, 4.0f);
}

void ShadowMap::end() { glDisable(GL_POLYGON_OFFSET_FILL); }

}  // namespace halvaro::render
