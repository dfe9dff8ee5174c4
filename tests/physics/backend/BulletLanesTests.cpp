/*
 * Compares the lane versions of matrix product, point transform and quaternion-to-matrix
 * conversion with Bullet's own, bit for bit. transforms() supplies the inputs, and sameBits judges
 * each result after it is converted back to Bullet's types.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "engine/physics/backend/BulletLanes.h"

namespace halvaro::physics::test {
namespace {

// memcmp tells -0 from +0, which == would not. Only x, y and z are compared; the fourth float is
// left out.
bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(float)) == 0; }
bool sameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
  return sameBits(a[0], b[0]) && sameBits(a[1], b[1]) && sameBits(a[2], b[2]);
}

// Rotations of every kind the wheels meet (signed zeros of axis-aligned ones, tiny and
// large angles) and random ones, with origins near and far.
std::vector<btTransform> transforms() {
  std::vector<btTransform> out;
  const float zero = 0.0f, negativeZero = -0.0f;
  for (float angle : {zero, negativeZero, 1e-7f, 0.5f, 1.5707964f, 3.1415927f, -2.0f, 100.0f})
    for (const btVector3& axis : {btVector3(1, 0, 0), btVector3(0, 1, 0), btVector3(0, 0, -1), btVector3(1, 2, 3).normalized()})
      out.emplace_back(btQuaternion(axis, angle), btVector3(angle, -2 * angle, 1e4f * angle));
  // The fixed seed gives the same cases on every run, so a failing case number can be looked up
  // again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> u(-1, 1);
  for (int i = 0; i < 200; ++i)
    out.emplace_back(btQuaternion(u(random), u(random), u(random), u(random)).normalized(),
                     btVector3(100 * u(random), 100 * u(random), 100 * u(random)));
  out.emplace_back(btMatrix3x3(negativeZero, 1, 0, -1, negativeZero, 0, 0, 0, -1), btVector3(negativeZero, 0, 0));
  return out;
}

TEST(BulletLanes, ProductsPointsAndRotationsHaveBulletsOwnBits) {
  const std::vector<btTransform> all = transforms();
  for (size_t i = 0; i < all.size(); ++i) {
    const btTransform& a = all[i];
    // Pairs each transform with another one: 8 * 4 + 200 + 1 = 233 cases, and 7 shares no factor
    // with 233, so each also serves once as b.
    const btTransform& b = all[(i * 7 + 3) % all.size()];
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_TRUE(sameBits(matrixOf(rowsOf(a.getBasis()) * rowsOf(b.getBasis())), a.getBasis() * b.getBasis()));
    const Lanes p = transformed(columnsOf(rowsOf(a.getBasis())), lanesOf(a.getOrigin()), lanesOf(b.getOrigin()));
    EXPECT_TRUE(sameBits(vectorOf(p), a(b.getOrigin())));
    // Both conversions start from the same q, so rounding in getRotation cannot cause a
    // difference.
    const btQuaternion q = a.getRotation();
    EXPECT_TRUE(sameBits(matrixOf(rowsOf(q)), btMatrix3x3(q)));
  }
}

}  // namespace
}  // namespace halvaro::physics::test
