// Vector, rotation and colour types shared by the engine and the game.
// World units are metres, angles in the public API are degrees.
#pragma once

#include <cstdint>
#include <string>

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace halvaro {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// 8-bit RGBA, as UI images and indicators use it.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color32&) const = default;
};

// A rotation from Euler angles in degrees, turning about z first, then x, then y.
// So (0, 0, a) turns an image in the screen plane and (-68, 0, 0) tilts about local x.
Quat quatFromEuler(const Vec3& degrees);

// The Euler angles (degrees, each in [0, 360)) that quatFromEuler turns back into q.
Vec3 eulerFromQuat(const Quat& q);

// A rotation of `degrees` about `axis` (need not be unit length).
Quat quatAngleAxis(float degrees, const Vec3& axis);

// Readable forms for logs, --print and error messages: "(1, 2, 3)", "RGBA(1, 2, 3, 4)".
std::string toString(const Vec3& v);
std::string toString(const Color32& c);

}  // namespace halvaro
