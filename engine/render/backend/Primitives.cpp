/*
 * Builds triangle meshes for simple solids from a kind, a size in metres and a few shape
 * parameters. Flat faces come from gridFace, which lays a grid over a face and lets a callback
 * bend it; round shapes come from revolve, which turns a profile of strips about the y axis. Both
 * append through a Builder to one MeshData, and the submesh that gives the index range is pushed
 * afterwards, once the index count is known. The wheel uses both and turns its result onto the x
 * axis. A shadow proxy takes the same path with a simpler description.
 */
#include "engine/render/backend/Primitives.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace halvaro::render {

namespace {

constexpr float kPi = 3.14159265358979f;

struct NamedKind {
  const char* name;
  PrimitiveKind kind;
};
// The spellings primitiveFromName accepts, compared exactly and with case; primitiveNames returns
// them in this order.
constexpr NamedKind kNames[] = {
    {"box", PrimitiveKind::Box},       {"roundedBox", PrimitiveKind::RoundedBox},
    {"cylinder", PrimitiveKind::Cylinder}, {"tube", PrimitiveKind::Tube},
    {"sphere", PrimitiveKind::Sphere}, {"capsule", PrimitiveKind::Capsule},
    {"cone", PrimitiveKind::Cone},     {"plane", PrimitiveKind::Plane},
    {"wheel", PrimitiveKind::Wheel},
};

// Adds triangles to the last submesh of a mesh.
class Builder {
 public:
  explicit Builder(MeshData& mesh) : m_(mesh) {}
  // Returns the index of the new vertex in the whole mesh, not in the current shape, so shapes can
  // be appended one after another.
  uint32_t vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m_.vertices.push_back({p, n, uv});
    return static_cast<uint32_t>(m_.vertices.size() - 1);
  }
  void triangle(uint32_t a, uint32_t b, uint32_t c) { m_.indices.insert(m_.indices.end(), {a, b, c}); }
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // counter-clockwise a b c d
    triangle(a, b, c);
    triangle(a, c, d);
  }
  MeshData& mesh() { return m_; }

 private:
  MeshData& m_;
};

// One face of a box as a grid; `shape` moves each grid point (rounded corners).
template <class Shape>
void gridFace(Builder& b, glm::vec3 n, glm::vec3 u, glm::vec3 v, glm::vec3 half, const std::vector<float>& tu,
              const std::vector<float>& tv, Shape shape) {
  // Half extents along the face's own axes; abs drops their sign. For half (1, 2, 3) and the -x
  // face (u along z, v along y) this gives hn 1, hu 3, hv 2.
  const float hn = glm::dot(glm::abs(n), half), hu = glm::dot(glm::abs(u), half), hv = glm::dot(glm::abs(v), half);
  const uint32_t base = static_cast<uint32_t>(b.mesh().vertices.size());
  const size_t cols = tu.size();
  for (float fv : tv)
    for (float fu : tu) {
      glm::vec3 p = n * hn + u * (fu * hu) + v * (fv * hv);
      glm::vec3 normal = n;
      shape(p, normal);
      // The uv is the distance in metres from the face's centre, taken from the flat grid, so a
      // texture keeps its density whatever the size of the box and shape does not disturb it.
      b.vertex(p, normal, {fu * hu, fv * hv});
    }
  for (size_t j = 0; j + 1 < tv.size(); ++j)
    for (size_t i = 0; i + 1 < cols; ++i) {
      // A row holds cols points, so the point one step along v is a + cols. With two columns the
      // single quad is 0, 1, 3, 2, counter-clockwise because u x v = n.
      const uint32_t a = base + static_cast<uint32_t>(j * cols + i);
      b.quad(a, a + 1, a + 1 + static_cast<uint32_t>(cols), a + static_cast<uint32_t>(cols));
    }
}

struct Face {
  glm::vec3 n, u, v;  // u x v = n, so the grid winds counter-clockwise seen from outside
};
constexpr Face kFaces[6] = {
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
};

// Four separate vertices per face, 24 in all: corners shared between faces could not carry three
// different flat normals.
void box(Builder& b, glm::vec3 size) {
  const glm::vec3 half = size * 0.5f;
  for (const Face& f : kFaces) gridFace(b, f.n, f.u, f.v, half, {-1, 1}, {-1, 1}, [](glm::vec3&, glm::vec3&) {});
}

void roundedBox(Builder& b, glm::vec3 size, float radius, int cornerSegments) {
  const glm::vec3 half = size * 0.5f;
  // The radius stops at the smallest half extent. Beyond that the lower bound of the clamp below
  // would pass its upper bound.
  const float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
  for (const Face& f : kFaces) {
    // Grid lines packed into the rounded band at each edge, one span across the middle.
    auto ticks = [&](glm::vec3 axis) {
      const float h = glm::dot(glm::abs(axis), half);
      // The rounded band as a fraction of the half extent, since ticks run from -1 to 1. With h 1,
      // r 0.1 and three corner segments the ticks are -1, -0.967, -0.933, -0.9, 0.9, 0.933, 0.967,
      // 1. cornerSegments divides here, so it must be at least 1.
      const float band = h > 0 ? r / h : 0;
      std::vector<float> t;
      for (int i = 0; i <= cornerSegments; ++i) t.push_back(-1 + band * i / cornerSegments);
      for (int i = 0; i <= cornerSegments; ++i) t.push_back(1 - band + band * i / cornerSegments);
      return t;
    };
    gridFace(b, f.n, f.u, f.v, half, ticks(f.u), ticks(f.v), [&](glm::vec3& p, glm::vec3& n) {
      // The nearest point of the box shrunk by r. Pushing out from it by r rounds edges and
      // corners, while in the middle of a face the point lands where it was and keeps the face
      // normal.
      const glm::vec3 inner = glm::clamp(p, -half + r, half - r);
      const glm::vec3 d = p - inner;
      // With radius 0 the point is its own nearest point and d has no direction, so the flat
      // normal stays.
      if (glm::length(d) > 1e-6f) n = glm::normalize(d);
      p = inner + n * r;
    });
  }
}

// A profile in (radius, height) revolved about +y. Each strip is smooth; strips
// meet at hard edges. Points run so that the outside lies to the right of the
// direction of travel in the (radius, height) plane.
struct Strip {
  std::vector<glm::vec2> p;
  std::vector<glm::vec2> n;  // exact normals (arcs); empty: from the direction of travel
  Strip(std::initializer_list<glm::vec2> points) : p(points) {}
  Strip() = default;
};

// Lays every strip out as segments + 1 columns of its profile points, then joins neighbouring
// columns. Strips share no vertices, which is what keeps the edges between them hard.
void revolve(Builder& b, const std::vector<Strip>& strips, int segments) {
  for (const Strip& strip : strips) {
    const std::vector<glm::vec2>& s = strip.p;
    assert(s.size() >= 2);
    std::vector<glm::vec2> normals(s.size());
    std::vector<float> along(s.size(), 0);
    for (size_t i = 0; i < s.size(); ++i) {
      // The travel through a point runs from its predecessor to its successor, or along the one
      // neighbouring span at an end. Turned right it gives the normal: upwards (0, 1) becomes (1,
      // 0), away from the axis. A strip of zero length has no direction and takes (1, 0).
      const glm::vec2 d = s[std::min(i + 1, s.size() - 1)] - s[i > 0 ? i - 1 : 0];
      normals[i] = !strip.n.empty() ? strip.n[i]
                   : glm::length(d) > 0 ? glm::normalize(glm::vec2(d.y, -d.x))
                                        : glm::vec2(1, 0);
      if (i > 0) along[i] = along[i - 1] + glm::length(s[i] - s[i - 1]);
    }
    float uvRadius = 0;
    // The u coordinate is arc length at the strip's widest point, so the texture is true to size
    // there and squeezed nearer the axis.
    for (const glm::vec2& p : s) uvRadius = std::max(uvRadius, p.x);
    const uint32_t base = static_cast<uint32_t>(b.mesh().vertices.size());
    const uint32_t rows = static_cast<uint32_t>(s.size());
    // The last column lies on the first but has u for a full turn. Sharing the vertices would run
    // the whole texture backwards through the last segment.
    for (int j = 0; j <= segments; ++j) {
      const float a = 2 * kPi * j / segments;
      const float c = std::cos(a), sn = std::sin(a);
      for (size_t i = 0; i < s.size(); ++i)
        b.vertex({s[i].x * c, s[i].y, s[i].x * sn}, {normals[i].x * c, normals[i].y, normals[i].x * sn},
                 {a * uvRadius, along[i]});
    }
    for (int j = 0; j < segments; ++j)
      for (uint32_t i = 0; i + 1 < rows; ++i) {
        const uint32_t a = base + j * rows + i, bb = a + rows;
        b.triangle(a, a + 1, bb);
        b.triangle(bb, a + 1, bb + 1);
      }
  }
}

// Angles are measured from the outward radius towards +y, so -90 is the bottom and 90 the top.
// They must rise for the outside to lie to the right of travel, as revolve expects.
Strip arc(glm::vec2 centre, float radius, float fromDeg, float toDeg, int steps) {
  Strip s;
  for (int i = 0; i <= steps; ++i) {
    const float a = glm::radians(fromDeg + (toDeg - fromDeg) * i / steps);
    glm::vec2 dir(std::cos(a), std::sin(a));
    // In floats cos(-90 degrees) is a tiny non-zero number, which would leave a pinhole ring at
    // the pole.
    if (std::abs(dir.x) < 1e-6f) dir = {0, dir.y > 0 ? 1.0f : -1.0f};  // exactly on the axis at the poles
    s.p.push_back(centre + radius * dir);
    s.n.push_back(dir);
  }
  return s;
}

// Round primitives are built circular with radius size.x / 2 and stretched to size.z.
glm::mat4 ellipse(glm::vec3 size) {
  return glm::scale(glm::mat4(1), {1, 1, size.x > 0 ? size.z / size.x : 1});
}

// Expects an empty mesh: the rim's submesh starts at index 0 and the last transform turns all
// vertices.
void wheel(MeshData& mesh, const PrimitiveDesc& desc) {
  const float width = desc.size.x, R = desc.size.y * 0.5f;
  const float Ri = R * std::clamp(desc.rimRatio, 0.2f, 0.95f);
  const int seg = std::max(desc.segments, 12);
  // Rim: a dished disc with a hub, built about +y and turned onto the x axle.
  {
    Builder b(mesh);
    const float w = width * 0.5f;
    Strip side = {{0, -w * 0.92f}, {Ri * 0.22f, -w * 0.92f}};
    Strip hub = {{Ri * 0.22f, -w * 0.92f}, {Ri * 0.28f, -w * 0.70f}};
    Strip dish = {{Ri * 0.28f, -w * 0.70f}, {Ri * 0.86f, -w * 0.70f}};
    Strip lip = {{Ri * 0.86f, -w * 0.70f}, {Ri, -w * 0.9f}};
    std::vector<Strip> strips = {side, hub, dish, lip};
    for (Strip s : std::vector<Strip>{side, hub, dish, lip}) {  // the mirror side, same winding
      // Mirroring in y puts the outside to the left of travel; reversing the points brings it back
      // to the right, so normals and winding stay outward.
      for (auto& p : s.p) p.y = -p.y;
      std::reverse(s.p.begin(), s.p.end());
      strips.push_back(s);
    }
    revolve(b, strips, seg);
    // Five bolt heads on each face, so a turning wheel is seen to turn.
    for (float sideSign : {-1.0f, 1.0f})
      for (int k = 0; k < 5; ++k) {
        const size_t first = mesh.vertices.size();
        box(b, glm::vec3(Ri * 0.12f));
        const float a = 2 * kPi * k / 5;
        // Set on the dish plane at 0.55 of the rim radius, so half of each cube stands out of the
        // face.
        glm::mat4 m = glm::translate(glm::mat4(1), {Ri * 0.55f * std::cos(a), sideSign * w * 0.70f, Ri * 0.55f * std::sin(a)});
        mesh.transform(first, m);
      }
    mesh.submeshes.push_back({0, static_cast<uint32_t>(mesh.indices.size()), {}, -1});
    Material& rim = mesh.submeshes.back().material;
    rim.baseColor = {0.78f, 0.79f, 0.8f, 1};
    rim.metalness = 0.8f;
    rim.roughness = 0.35f;
  }
  // Tyre: sidewalls, rounded shoulders and the tread.
  {
    Builder b(mesh);
    const float w = width * 0.5f;
    // Under half of both the half width and the sidewall height, so the two shoulders cannot meet
    // and R - s stays outside Ri. Width 0.2, diameter 0.6 and ratio 0.62 give min(0.1, 0.114) *
    // 0.45 = 0.045.
    const float s = std::min(w, R - Ri) * 0.45f;
    const uint32_t first = static_cast<uint32_t>(mesh.indices.size());
    revolve(b,
            {{{Ri, -w}, {R - s, -w}},
             arc({R - s, -w + s}, s, -90, 0, 3),
             {{R, -w + s}, {R, w - s}},
             arc({R - s, w - s}, s, 0, 90, 3),
             {{R - s, w}, {Ri, w}}},
            seg);
    mesh.submeshes.push_back({first, static_cast<uint32_t>(mesh.indices.size()) - first, {}, -1});
    Material& tyre = mesh.submeshes.back().material;
    tyre.baseColor = {0.06f, 0.06f, 0.065f, 1};
    tyre.roughness = 0.92f;
  }
  // Axle along x: y turns onto x.
  mesh.transform(0, glm::rotate(glm::mat4(1), -kPi / 2, {0, 0, 1}) * glm::scale(glm::mat4(1), {1, 1, desc.size.y > 0 ? desc.size.z / desc.size.y : 1}));
}

}  // namespace

// An unknown name returns false and leaves *kind as it was.
bool primitiveFromName(std::string_view name, PrimitiveKind* kind) {
  for (const NamedKind& n : kNames)
    if (name == n.name) {
      *kind = n.kind;
      return true;
    }
  return false;
}

std::vector<std::string> primitiveNames() {
  std::vector<std::string> out;
  for (const NamedKind& n : kNames) out.push_back(n.name);
  return out;
}

PrimitiveDesc shadowProxyDesc(const PrimitiveDesc& desc) {
  PrimitiveDesc p = desc;
  // A third of the segments but at least 8: 48 become 16, and the default 24 become 8.
  p.segments = std::max(8, desc.segments / 3);
  if (desc.kind == PrimitiveKind::Wheel) p.kind = PrimitiveKind::Cylinder;  // turned onto x by the caller
  if (desc.kind == PrimitiveKind::RoundedBox) p.kind = PrimitiveKind::Box;
  return p;
}

MeshData makeShadowProxy(const PrimitiveDesc& desc) {
  const PrimitiveDesc p = shadowProxyDesc(desc);
  if (desc.kind != PrimitiveKind::Wheel) return makePrimitive(p);
  // A cylinder stands along y, so the wheel's width moves into y and its diameter into x before
  // the turn below. The zeros are parameters a cylinder does not read.
  MeshData m = makePrimitive({PrimitiveKind::Cylinder, {desc.size.y, desc.size.x, desc.size.z}, 0, 0, 0, p.segments});
  m.transform(0, glm::rotate(glm::mat4(1), -kPi / 2, {0, 0, 1}));  // axle along x, as the wheel
  return m;
}

MeshData makePrimitive(const PrimitiveDesc& desc) {
  assert(desc.size.x >= 0 && desc.size.y >= 0 && desc.size.z >= 0);
  MeshData mesh;
  Builder b(mesh);
  const glm::vec3 sz = desc.size;
  const float r = sz.x * 0.5f, h = sz.y * 0.5f;
  const int seg = std::max(desc.segments, 3);
  switch (desc.kind) {
    case PrimitiveKind::Box:
      box(b, sz);
      break;
    case PrimitiveKind::RoundedBox:
      roundedBox(b, sz, desc.cornerRadius, 3);
      break;
    case PrimitiveKind::Cylinder:
      revolve(b, {{{0, -h}, {r, -h}}, {{r, -h}, {r, h}}, {{r, h}, {0, h}}}, seg);
      mesh.transform(0, ellipse(sz));
      break;
    case PrimitiveKind::Tube: {
      // A wall thicker than the radius closes the hole instead of giving a negative inner radius.
      const float ri = std::max(r - desc.wall, 0.0f);
      // A closed loop: up the outside, in across the top, down the bore, out across the bottom.
      // Going down turns the bore's normals towards the axis.
      revolve(b, {{{r, -h}, {r, h}}, {{r, h}, {ri, h}}, {{ri, h}, {ri, -h}}, {{ri, -h}, {r, -h}}}, seg);
      mesh.transform(0, ellipse(sz));
      break;
    }
    case PrimitiveKind::Sphere: {
      const int rings = std::max(seg / 2, 4);
      revolve(b, {arc({0, 0}, r, -90, 90, rings)}, seg);
      break;
    }
    case PrimitiveKind::Capsule: {
      // Half the length of the straight part. A height below the diameter leaves none, and the two
      // caps meet as a full sphere of radius r.
      const float c = std::max(h - r, 0.0f);
      const int steps = std::max(seg / 4, 2);
      revolve(b, {arc({0, -c}, r, -90, 0, steps), {{r, -c}, {r, c}}, arc({0, c}, r, 0, 90, steps)}, seg);
      mesh.transform(0, ellipse(sz));
      break;
    }
    case PrimitiveKind::Cone:
      revolve(b, {{{0, -h}, {r, -h}}, {{r, -h}, {0, h}}}, seg);
      mesh.transform(0, ellipse(sz));
      break;
    case PrimitiveKind::Plane:
      gridFace(b, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {sz.x * 0.5f, 0, sz.z * 0.5f}, {-1, 1}, {-1, 1},
               [](glm::vec3&, glm::vec3&) {});
      break;
    case PrimitiveKind::Wheel:
      wheel(mesh, desc);
      // The wheel has pushed its own two submeshes; the shared push below would add a third over
      // all its triangles.
      return mesh;
  }
  mesh.submeshes.push_back({0, static_cast<uint32_t>(mesh.indices.size()), {}, -1});
  return mesh;
}

}  // namespace halvaro::render
