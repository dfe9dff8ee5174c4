/*
 * Reads a glTF model, as JSON text or binary GLB, into one MeshData with the node transforms
 * passed along for each part. Loader::run works in a fixed order: file bytes, GLB chunks, JSON,
 * buffers, images, then the node tree from its roots. Images and accessors read through view,
 * which points into buffers_, so the buffers have to come first. visit multiplies matrices on its
 * way down and hands each mesh to addMesh, which builds and checks one part per triangle primitive
 * before appending it. A failed check writes its message through fail, and the false it returns is
 * passed up to the caller of loadGltf.
 */
#include "engine/render/backend/GltfLoader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/backend/ImageIo.h"
#include "engine/base/InputFile.h"

namespace halvaro::render {

namespace {

using json = nlohmann::json;

// `out` is replaced only after a successful read; a failed one leaves it as it was.
bool readFile(const std::string& path, std::vector<uint8_t>* out) {
  std::string bytes, unread;
  if (!InputFile::read(path, &bytes, &unread, size_t(512) << 20)) return false;
  out->assign(bytes.begin(), bytes.end());
  return true;
}

// Gathers 6 bits per character and emits a byte as soon as 8 are waiting. For "TWFu" the values 19
// and 22 make 12 bits, of which the top 8 are 77 ('M') and 4 wait for the next character; the rest
// gives 'a' and 'n'.
bool decodeBase64(std::string_view s, std::vector<uint8_t>* out) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    // Both the standard and the URL alphabet are accepted, even mixed.
    if (c == '+' || c == '-') return 62;
    if (c == '/' || c == '_') return 63;
    return -1;
  };
  out->clear();
  uint32_t acc = 0;
  int bits = 0;
  for (char c : s) {
    if (c == '=' || c == '\n' || c == '\r') continue;
    const int v = value(c);
    if (v < 0) return false;
    // At most 12 bits are waiting at a time, so older ones may fall off the top of the 32 bits.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out->push_back(static_cast<uint8_t>((acc >> bits) & 0xff));
    }
  }
  // Fewer than 8 bits left over are dropped: "TQ==" carries 12 bits, which is one byte and 4 bits
  // of filling.
  return true;
}

// A plain 2.2 power in place of the piecewise sRGB curve: 0.5 becomes about 0.73. Zero and below
// give 0, because pow of a negative base with this exponent is NaN.
float toSrgb(float linear) { return linear <= 0 ? 0 : std::pow(linear, 1 / 2.2f); }

// Holds the state of a single load. buffers_ is only ever added to, so an object is good for one
// run.
class Loader {
 public:
  Loader(std::string path, std::string* error) : path_(std::move(path)), error_(error) {
    // dir_ keeps its slash so that a relative uri can be put straight behind it:
    // "models/crane.gltf" gives "models/". A bare file name gives "", the working directory.
    const size_t slash = path_.find_last_of('/');
    dir_ = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  }

  bool run(MeshData* out) {
    std::vector<uint8_t> file;
    if (!readFile(path_, &file)) return fail("", "cannot open file");
    std::vector<uint8_t> glbBin;
    std::string text;
    // A GLB opens with a 12-byte header that starts with these four letters; anything else is
    // taken as JSON text.
    if (file.size() >= 12 && std::memcmp(file.data(), "glTF", 4) == 0) {
      if (!splitGlb(file, &text, &glbBin)) return false;
    } else {
      text.assign(file.begin(), file.end());
    }
    try {
      doc_ = json::parse(text);
    } catch (const json::exception& e) {
      return fail("", std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc_.is_object() || !doc_.contains("asset")) return fail("asset", "missing: not a glTF file");
    if (!loadBuffers(glbBin) || !loadImages(out)) return false;

    // The default scene's roots, or every node if the file names no scene.
    std::vector<int> roots;
    // value returns a copy, and binding it to a const reference keeps that copy alive to the end
    // of the scope. The methods below rely on the same form.
    const json& scenes = doc_.value("scenes", json::array());
    const int sceneIndex = doc_.value("scene", 0);
    if (sceneIndex < static_cast<int>(scenes.size())) {
      for (const json& n : scenes[sceneIndex].value("nodes", json::array())) roots.push_back(n.get<int>());
    } else {
      for (size_t i = 0; i < doc_.value("nodes", json::array()).size(); ++i) roots.push_back(static_cast<int>(i));
    }
    const glm::mat4 mirror = glm::scale(glm::mat4(1), {-1, 1, 1});  // glTF's right (-x) to ours (+x)
    // With the mirror as parent of each root, the whole model is flipped exactly once: (2, 1, 3)
    // ends up at (-2, 1, 3). A mirror also reverses the winding of triangles.
    for (int n : roots)
      if (!visit(n, mirror, out, 0)) return false;
    // Primitives other than triangle lists are skipped without an error, so a file made only of
    // those ends here.
    if (out->indices.empty()) return fail("meshes", "the model has no triangles");
    return true;
  }

 private:
  // Returns false so that a check can report and leave in one statement. The message reads path,
  // field, reason; an empty field is left out together with its colon.
  bool fail(const std::string& field, const std::string& what) {
    *error_ = path_ + ": " + (field.empty() ? "" : field + ": ") + what;
    return false;
  }

  // Walks the chunks behind the file header, each with 8 bytes of length and type before its data.
  // A JSON chunk of 100 bytes has its header at 12 and its data from 20 to 119, so the next header
  // is at 120. Chunks of other types are stepped over.
  bool splitGlb(const std::vector<uint8_t>& f, std::string* text, std::vector<uint8_t>* bin) {
    size_t at = 12;
    while (at + 8 <= f.size()) {
      uint32_t len = 0, type = 0;
      std::memcpy(&len, &f[at], 4);
      std::memcpy(&type, &f[at + 4], 4);
      if (at + 8 + len > f.size()) return fail("glb chunk", "runs past the end of the file");
      const uint8_t* data = &f[at + 8];
      if (type == 0x4E4F534A) text->assign(data, data + len);         // "JSON"
      else if (type == 0x004E4942) bin->assign(data, data + len);     // "BIN\0"
      at += 8 + len;
    }
    if (text->empty()) return fail("glb", "no JSON chunk");
    return true;
  }

  // Takes either data embedded in the uri itself or a file named relative to the model's
  // directory.
  bool loadUri(const std::string& uri, const std::string& field, std::vector<uint8_t>* out) {
    if (uri.rfind("data:", 0) == 0) {
      const size_t comma = uri.find(',');
      // find gives npos when ";base64" is absent, which is greater than any comma position, so one
      // comparison covers both a missing marker and one that comes after the comma.
      if (comma == std::string::npos || uri.find(";base64") > comma || !decodeBase64(std::string_view(uri).substr(comma + 1), out))
        return fail(field, "data URI is not base64");
      return true;
    }
    if (!readFile(dir_ + uri, out)) return fail(field, "cannot open " + dir_ + uri);
    return true;
  }

  bool loadBuffers(const std::vector<uint8_t>& glbBin) {
    const json& buffers = doc_.value("buffers", json::array());
    for (size_t i = 0; i < buffers.size(); ++i) {
      const std::string field = "buffers[" + std::to_string(i) + "]";
      std::vector<uint8_t> data;
      if (buffers[i].contains("uri")) {
        if (!loadUri(buffers[i]["uri"].get<std::string>(), field + ".uri", &data)) return false;
      } else {
        // A buffer without a uri means the GLB's binary chunk. In a text file that is empty, so
        // such a buffer passes only with a byteLength of 0 or none.
        data = glbBin;
      }
      if (data.size() < buffers[i].value("byteLength", size_t{0})) return fail(field + ".byteLength", "larger than the data");
      // Exactly one entry per buffer in file order, because bufferViews refer to buffers by index.
      // Data longer than byteLength is kept whole.
      buffers_.push_back(std::move(data));
    }
    return true;
  }

  // The bytes of a buffer view: pointer, length, stride (0 = packed).
  bool view(int index, const std::string& field, const uint8_t** data, size_t* length, size_t* stride) {
    const json& views = doc_.value("bufferViews", json::array());
    if (index < 0 || index >= static_cast<int>(views.size())) return fail(field, std::to_string(index) + " is out of range");
    const json& v = views[index];
    const int b = v.value("buffer", -1);
    const std::string vf = "bufferViews[" + std::to_string(index) + "]";
    if (b < 0 || b >= static_cast<int>(buffers_.size())) return fail(vf + ".buffer", "out of range");
    const size_t offset = v.value("byteOffset", size_t{0}), len = v.value("byteLength", size_t{0});
    if (offset + len > buffers_[b].size()) return fail(vf, "runs past the end of its buffer");
    *data = buffers_[b].data() + offset;
    *length = len;
    *stride = v.value("byteStride", size_t{0});
    // The pointer leads into buffers_ and is no copy, so it holds only while that buffer stays as
    // it is.
    return true;
  }

  // Reads an accessor as floats, `comps` per element (normalised integers scaled to 0..1).
  bool floats(int index, int comps, std::vector<float>* out, size_t* count) {
    const std::string field = "accessors[" + std::to_string(index) + "]";
    const json& accs = doc_.value("accessors", json::array());
    if (index < 0 || index >= static_cast<int>(accs.size())) return fail(field, "out of range");
    const json& a = accs[index];
    static const std::pair<const char*, int> kTypes[] = {{"SCALAR", 1}, {"VEC2", 2}, {"VEC3", 3}, {"VEC4", 4}};
    int n = 0;
    for (auto& [name, c] : kTypes)
      if (a.value("type", "") == name) n = c;
    // A type that is not in the table, such as a matrix, leaves n at 0 and is refused here too.
    if (n != comps) return fail(field + ".type", "expected " + std::to_string(comps) + " components");
    const int ct = a.value("componentType", 0);
    // Bytes per component. 5125, the 32-bit integer that indices accepts, is not taken for vertex
    // data.
    const size_t size = ct == 5126 ? 4 : ct == 5123 || ct == 5122 ? 2 : ct == 5121 || ct == 5120 ? 1 : 0;
    if (!size) return fail(field + ".componentType", std::to_string(ct) + " is not supported");
    *count = a.value("count", size_t{0});
    const uint8_t* data;
    size_t len, stride;
    if (!view(a.value("bufferView", -1), field + ".bufferView", &data, &len, &stride)) return false;
    const size_t offset = a.value("byteOffset", size_t{0});
    if (!stride) stride = size * n;
    // The last element needs only its own bytes, not a full stride: three VEC3 floats at stride 16
    // need 2 * 16 + 12 = 44 bytes. The test for count > 0 comes first because count - 1 would wrap
    // round at zero.
    if (*count > 0 && offset + (*count - 1) * stride + size * n > len) return fail(field, "runs past the end of its buffer view");
    // Without the flag integers keep their value: a byte of 255 becomes 255.0, with it 1.0.
    const bool norm = a.value("normalized", false);
    out->resize(*count * n);
    for (size_t i = 0; i < *count; ++i)
      for (int c = 0; c < n; ++c) {
        // The address may not be aligned for the type, so wider components are copied out with
        // memcpy.
        const uint8_t* p = data + offset + i * stride + c * size;
        float v = 0;
        switch (ct) {
          case 5126: std::memcpy(&v, p, 4); break;
          case 5123: { uint16_t x; std::memcpy(&x, p, 2); v = norm ? x / 65535.0f : x; break; }
          // Signed values map to -1..1. The clamp is for the lowest one, as -32768 / 32767 falls
          // just below -1.
          case 5122: { int16_t x; std::memcpy(&x, p, 2); v = norm ? std::max(x / 32767.0f, -1.0f) : x; break; }
          case 5121: v = norm ? *p / 255.0f : *p; break;
          case 5120: v = norm ? std::max(static_cast<int8_t>(*p) / 127.0f, -1.0f) : static_cast<int8_t>(*p); break;
        }
        (*out)[i * n + c] = v;
      }
    return true;
  }

  // Reads an accessor of 8-, 16- or 32-bit unsigned indices, widened to 32 bits. Whether they fit
  // the vertices is not known here; addMesh checks that.
  bool indices(int index, std::vector<uint32_t>* out) {
    const std::string field = "accessors[" + std::to_string(index) + "]";
    const json& accs = doc_.value("accessors", json::array());
    if (index < 0 || index >= static_cast<int>(accs.size())) return fail(field, "out of range");
    const json& a = accs[index];
    const int ct = a.value("componentType", 0);
    const size_t size = ct == 5125 ? 4 : ct == 5123 ? 2 : ct == 5121 ? 1 : 0;
    if (!size || a.value("type", "") != "SCALAR") return fail(field, "indices must be unsigned scalars");
    const size_t count = a.value("count", size_t{0});
    const uint8_t* data;
    size_t len, stride;
    if (!view(a.value("bufferView", -1), field + ".bufferView", &data, &len, &stride)) return false;
    const size_t offset = a.value("byteOffset", size_t{0});
    if (!stride) stride = size;
    if (count > 0 && offset + (count - 1) * stride + size > len) return fail(field, "runs past the end of its buffer view");
    out->resize(count);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* p = data + offset + i * stride;
      uint32_t v = 0;
      if (size == 4) std::memcpy(&v, p, 4);
      else if (size == 2) { uint16_t x; std::memcpy(&x, p, 2); v = x; }
      else v = *p;
      (*out)[i] = v;
    }
    return true;
  }

  // Images are appended in file order, so an image's index in the file is also its index in
  // out->images as long as that list starts empty. One image that cannot be read fails the whole
  // load.
  bool loadImages(MeshData* out) {
    const json& images = doc_.value("images", json::array());
    for (size_t i = 0; i < images.size(); ++i) {
      const std::string field = "images[" + std::to_string(i) + "]";
      std::vector<uint8_t> bytes;
      if (images[i].contains("uri")) {
        if (!loadUri(images[i]["uri"].get<std::string>(), field + ".uri", &bytes)) return false;
      } else {
        const uint8_t* data;
        size_t len, stride;
        if (!view(images[i].value("bufferView", -1), field + ".bufferView", &data, &len, &stride)) return false;
        bytes.assign(data, data + len);
      }
      ImageData img;
      std::string why;
      if (!loadImageFromMemory(bytes.data(), bytes.size(), field, &img, &why)) return fail(field, why);
      out->images.push_back(std::move(img));
    }
    return true;
  }

  // Fills only the material and image index; addMesh sets the index count. A missing or
  // out-of-range material, including the -1 for none, gives the defaults of Submesh.
  Submesh material(int index) {
    Submesh s;
    const json& mats = doc_.value("materials", json::array());
    if (index < 0 || index >= static_cast<int>(mats.size())) return s;
    const json& m = mats[index];
    const json& pbr = m.value("pbrMetallicRoughness", json::object());
    // glTF factors are linear; our materials take sRGB colours.
    const json& f = pbr.value("baseColorFactor", json::array({1, 1, 1, 1}));
    // Alpha is no colour and is passed on unconverted. A factor of any other length leaves the
    // default colour.
    if (f.size() == 4)
      s.material.baseColor = {toSrgb(f[0].get<float>()), toSrgb(f[1].get<float>()), toSrgb(f[2].get<float>()), f[3].get<float>()};
    // An alpha below 1 would make the renderer blend, so a factor of 0.4 survives only in BLEND
    // mode and becomes 1 otherwise.
    if (m.value("alphaMode", "OPAQUE") != "BLEND") s.material.baseColor.w = 1;
    // When absent, both factors are 1 as glTF defines, which differs from the defaults of
    // Material.
    s.material.metalness = pbr.value("metallicFactor", 1.0f);
    s.material.roughness = pbr.value("roughnessFactor", 1.0f);
    s.material.doubleSided = m.value("doubleSided", false);
    const json& e = m.value("emissiveFactor", json::array({0, 0, 0}));
    if (e.size() == 3) {
      s.material.emissionColor = {toSrgb(e[0].get<float>()), toSrgb(e[1].get<float>()), toSrgb(e[2].get<float>())};
      // Black emission, also the default, leaves the switch off.
      s.material.emissionEnabled = glm::length(s.material.emissionColor) > 0;
    }
    if (pbr.contains("baseColorTexture")) {
      const int t = pbr["baseColorTexture"].value("index", -1);
      const json& textures = doc_.value("textures", json::array());
      // Two steps lead to the image: the material names a texture, and the texture names its
      // source. Index 2 with textures[2].source = 0 gives image 0.
      if (t >= 0 && t < static_cast<int>(textures.size())) s.imageIndex = textures[t].value("source", -1);
    }
    return s;
  }

  // Adds a node's mesh and then its children, depth first. A mesh reached through several nodes is
  // added once for each.
  bool visit(int index, const glm::mat4& parent, MeshData* out, int depth) {
    const json& nodes = doc_.value("nodes", json::array());
    const std::string field = "nodes[" + std::to_string(index) + "]";
    if (index < 0 || index >= static_cast<int>(nodes.size())) return fail(field, "out of range");
    // Children are followed by index, so a node listed below itself would recurse without end;
    // roots have depth 0.
    if (depth > 64) return fail(field, "node hierarchy too deep (a cycle?)");
    const json& n = nodes[index];
    glm::mat4 local(1);
    // A full matrix takes precedence over translation, rotation and scale. Its 16 numbers are
    // stored by columns, the layout make_mat4 expects.
    if (n.contains("matrix") && n["matrix"].size() == 16) {
      float m[16];
      for (int i = 0; i < 16; ++i) m[i] = n["matrix"][i].get<float>();
      local = glm::make_mat4(m);
    } else {
      const json& t = n.value("translation", json::array({0, 0, 0}));
      const json& r = n.value("rotation", json::array({0, 0, 0, 1}));
      const json& s = n.value("scale", json::array({1, 1, 1}));
      if (t.size() != 3 || r.size() != 4 || s.size() != 3) return fail(field, "translation, rotation or scale has the wrong size");
      // glTF stores x, y, z, w while this constructor takes w first.
      const glm::quat q(r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
      // Read from the right: scale, then rotate, then translate. Another order would scale or turn
      // the translation as well.
      local = glm::translate(glm::mat4(1), {t[0].get<float>(), t[1].get<float>(), t[2].get<float>()}) * glm::mat4_cast(q) *
              glm::scale(glm::mat4(1), {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()});
    }
    // The parent stands on the left, so a child at (1, 0, 0) under a node scaled by 2 lands at (2,
    // 0, 0) before the mirror.
    const glm::mat4 world = parent * local;
    if (n.contains("mesh") && !addMesh(n["mesh"].get<int>(), world, out)) return false;
    for (const json& c : n.value("children", json::array()))
      if (!visit(c.get<int>(), world, out, depth + 1)) return false;
    return true;
  }

  bool addMesh(int index, const glm::mat4& world, MeshData* out) {
    const json& meshes = doc_.value("meshes", json::array());
    const std::string field = "meshes[" + std::to_string(index) + "]";
    if (index < 0 || index >= static_cast<int>(meshes.size())) return fail(field, "out of range");
    const json& prims = meshes[index].value("primitives", json::array());
    for (size_t p = 0; p < prims.size(); ++p) {
      const json& prim = prims[p];
      const std::string pf = field + ".primitives[" + std::to_string(p) + "]";
      // Mode 4, also the default, is a plain triangle list; strips and fans are passed over as
      // well.
      if (prim.value("mode", 4) != 4) continue;  // points and lines are not drawn
      const json& attrs = prim.value("attributes", json::object());
      if (!attrs.contains("POSITION")) return fail(pf + ".attributes.POSITION", "missing");
      std::vector<float> pos, nrm, uv;
      size_t count = 0, n2 = 0, n3 = 0;
      if (!floats(attrs["POSITION"].get<int>(), 3, &pos, &count)) return false;
      if (attrs.contains("NORMAL") && !floats(attrs["NORMAL"].get<int>(), 3, &nrm, &n2)) return false;
      if (attrs.contains("TEXCOORD_0") && !floats(attrs["TEXCOORD_0"].get<int>(), 2, &uv, &n3)) return false;
      // An empty array means the attribute is absent. One that is present must match POSITION,
      // because the loop below reads all of them with the same i.
      if ((!nrm.empty() && n2 != count) || (!uv.empty() && n3 != count))
        return fail(pf + ".attributes", "NORMAL or TEXCOORD_0 count differs from POSITION");
      MeshData part;
      part.vertices.resize(count);
      for (size_t i = 0; i < count; ++i) {
        part.vertices[i].position = {pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]};
        // Without normals in the file, the zero is also the starting sum for the smoothing below.
        part.vertices[i].normal = nrm.empty() ? glm::vec3(0) : glm::vec3(nrm[i * 3], nrm[i * 3 + 1], nrm[i * 3 + 2]);
        part.vertices[i].uv = uv.empty() ? glm::vec2(0) : glm::vec2(uv[i * 2], uv[i * 2 + 1]);
      }
      if (prim.contains("indices")) {
        if (!indices(prim["indices"].get<int>(), &part.indices)) return false;
      } else {
        // Unindexed vertices are taken three by three in order, so the code below handles a single
        // form.
        for (uint32_t i = 0; i < count; ++i) part.indices.push_back(i);
      }
      if (part.indices.size() % 3 != 0) return fail(pf + ".indices", "not a whole number of triangles");
      // Must come before the smoothing, which uses the indices to reach into the vertices.
      for (uint32_t i : part.indices)
        if (i >= count) return fail(pf + ".indices", "index " + std::to_string(i) + " past the vertex count");
      if (nrm.empty()) {  // smooth normals from the triangles
        for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
          Vertex* v[3] = {&part.vertices[part.indices[i]], &part.vertices[part.indices[i + 1]], &part.vertices[part.indices[i + 2]]};
          // The cross product is left unnormalised: its length is twice the triangle's area (legs
          // of 2 and 3 at a right angle give 6), so large faces weigh more in a shared vertex.
          const glm::vec3 fn = glm::cross(v[1]->position - v[0]->position, v[2]->position - v[0]->position);
          for (Vertex* x : v) x->normal += fn;
        }
        // The sum is zero for a vertex no triangle uses or whose faces cancel out; normalising it
        // would divide by zero, so it points up instead.
        for (Vertex& v : part.vertices) v.normal = glm::length(v.normal) > 0 ? glm::normalize(v.normal) : glm::vec3(0, 1, 0);
      }
      Submesh s = material(prim.value("material", -1));
      // The part holds a single primitive, so its one submesh spans all the indices.
      s.indexCount = static_cast<uint32_t>(part.indices.size());
      part.submeshes.push_back(s);
      out->append(part, world);
      out->submeshes.back().imageIndex = s.imageIndex;  // the file's images are in `out` already
    }
    return true;
  }

  std::string path_, dir_;
  // Not owned; the caller's string has to outlive the loader.
  std::string* error_;
  json doc_;
  std::vector<std::vector<uint8_t>> buffers_;
};

}  // namespace

// Old contents of `out` are dropped even if the load fails, and a failure midway can leave part of
// the model in it, so use it only after true.
bool loadGltf(const std::string& path, MeshData* out, std::string* error) {
  *out = MeshData{};
  return Loader(path, error).run(out);
}

}  // namespace halvaro::render
