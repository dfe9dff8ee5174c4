// Bullet's products of rotations and transforms worked a row at a time in four float
// lanes, for the wheel visuals of every frame. Each entry is the same products added in
// the same order as Bullet's own (a[i][0]·b[0][j] + a[i][1]·b[1][j] + a[i][2]·b[2][j]),
// so the bits are Bullet's; the values stay in registers, where Bullet's scalar results
// would go through memory and be read back in other widths, which stalls.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstring>

namespace halvaro::physics {

using Lanes = float __attribute__((vector_size(16)));  // x, y, z and a 0
using LaneMask = int __attribute__((vector_size(16)));

inline Lanes lanesOf(const btVector3& v) {
  Lanes l;
  std::memcpy(&l, v.m_floats, sizeof l);
  return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(l) & LaneMask{-1, -1, -1, 0});
}
inline Lanes lanesOf(float x, float y, float z) { return Lanes{x, y, z, 0}; }
inline btVector3 vectorOf(Lanes l) { return btVector3(l[0], l[1], l[2]); }

// A 3×3 matrix by rows.
struct LaneRows {
  Lanes row[3];
};

inline LaneRows rowsOf(const btMatrix3x3& m) { return {{lanesOf(m[0]), lanesOf(m[1]), lanesOf(m[2])}}; }
inline btMatrix3x3 matrixOf(const LaneRows& m) {
  btMatrix3x3 out;
  for (int i = 0; i < 3; ++i) std::memcpy(out[i].m_floats, &m.row[i], sizeof(Lanes));
  return out;
}

inline Lanes splat(Lanes v, int i) { return Lanes{v[i], v[i], v[i], v[i]}; }

// a * b, as btMatrix3x3's operator*.
inline LaneRows operator*(const LaneRows& a, const LaneRows& b) {
  LaneRows out;
  for (int i = 0; i < 3; ++i)
    out.row[i] = b.row[0] * splat(a.row[i], 0) + b.row[1] * splat(a.row[i], 1) + b.row[2] * splat(a.row[i], 2);
  return out;
}

// The columns of m (its transpose by rows).
inline LaneRows columnsOf(const LaneRows& m) {
  const Lanes& r0 = m.row[0];
  const Lanes& r1 = m.row[1];
  const Lanes& r2 = m.row[2];
  return {{Lanes{r0[0], r1[0], r2[0], 0}, Lanes{r0[1], r1[1], r2[1], 0}, Lanes{r0[2], r1[2], r2[2], 0}}};
}

// basis * x + origin, as btTransform's operator() (each row's dot product, then the origin).
inline Lanes transformed(const LaneRows& columns, Lanes origin, Lanes x) {
  return columns.row[0] * splat(x, 0) + columns.row[1] * splat(x, 1) + columns.row[2] * splat(x, 2) + origin;
}

// The rotation of a unit quaternion, as btMatrix3x3's setRotation.
inline LaneRows rowsOf(const btQuaternion& q) {
  const float d = q.length2();
  const float s = 2.0f / d;
  const float xs = q.x() * s, ys = q.y() * s, zs = q.z() * s;
  const float wx = q.w() * xs, wy = q.w() * ys, wz = q.w() * zs;
  const float xx = q.x() * xs, xy = q.x() * ys, xz = q.x() * zs;
  const float yy = q.y() * ys, yz = q.y() * zs, zz = q.z() * zs;
  return {{lanesOf(1.0f - (yy + zz), xy - wz, xz + wy), lanesOf(xy + wz, 1.0f - (xx + zz), yz - wx),
           lanesOf(xz - wy, yz + wx, 1.0f - (xx + yy))}};
}

}  // namespace halvaro::physics
