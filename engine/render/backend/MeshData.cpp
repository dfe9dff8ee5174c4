/*
 * Merges meshes on the CPU and measures them. append copies the other mesh's vertices to the end,
 * transforms just that tail, and shifts indices, submesh starts and image numbers to match their
 * new places.
 */
#include "engine/render/backend/MeshData.h"

#include <algorithm>
#include <cmath>

namespace halvaro::render {

void MeshData::transform(size_t firstVertex, const glm::mat4& m) {
  // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
  // halves the normal's x before it is normalised.
  const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
  for (size_t i = firstVertex; i < vertices.size(); ++i) {
    vertices[i].position = glm::vec3(m * glm::vec4(vertices[i].position, 1));
    const glm::vec3 n = nm * vertices[i].normal;
    // A zero normal cannot be normalised, so it becomes straight up instead of NaN.
    vertices[i].normal = glm::dot(n, n) > 0 ? glm::normalize(n) : glm::vec3(0, 1, 0);
  }
}

void MeshData::append(const MeshData& other, const glm::mat4& m) {
  const uint32_t base = static_cast<uint32_t>(vertices.size());
  const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
  const int imageBase = static_cast<int>(images.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  transform(base, m);
  for (uint32_t i : other.indices) indices.push_back(base + i);
  images.insert(images.end(), other.images.begin(), other.images.end());
  if (other.submeshes.empty()) {
    // A mesh without submeshes gets an explicit one here, over just its own indices.
    submeshes.push_back({firstIndex, static_cast<uint32_t>(other.indices.size()), {}, -1});
  } else {
    for (Submesh s : other.submeshes) {
      s.firstIndex += firstIndex;
      // -1 means no image and must stay as it is.
      if (s.imageIndex >= 0) s.imageIndex += imageBase;
      submeshes.push_back(s);
    }
  }
  // A mirroring transform turns the triangles inside out: swap their winding back.
  if (glm::determinant(glm::mat3(m)) < 0)
    for (size_t i = firstIndex; i + 2 < indices.size(); i += 3) std::swap(indices[i + 1], indices[i + 2]);
}

void MeshData::bounds(glm::vec3* center, float* radius) const {
  if (vertices.empty()) {
    *center = glm::vec3(0);
    *radius = 0;
    return;
  }
  glm::vec3 lo(vertices[0].position), hi(lo);
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  *center = (lo + hi) * 0.5f;
  // The radius reaches the vertex farthest from the box's centre, so the sphere holds them all but
  // need not be the smallest.
  float r2 = 0;
  for (const Vertex& v : vertices) r2 = std::max(r2, glm::dot(v.position - *center, v.position - *center));
  *radius = std::sqrt(r2);
}

}  // namespace halvaro::render
