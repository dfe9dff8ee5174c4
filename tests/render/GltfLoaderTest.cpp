/*
 * Writes small glTF models to temporary files and checks what the loader makes of them. The good
 * model is built in memory as JSON with its vertex and index bytes embedded as a base64 data URI,
 * so that test needs no asset on disk. The refusal test starts from the same model, spoils one
 * field at a time, and expects the error text to name both the file and the field. Changing the
 * shared model therefore affects both tests, including the field paths and counts written into the
 * refusal cases.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

#include "engine/render/backend/GltfLoader.h"

namespace halvaro::render {
namespace {

using json = nlohmann::json;

// Takes three bytes at a time as a 24-bit number and emits four 6-bit digits, putting '=' where
// the input ran out. A single byte 0xFF gives 0xFF0000, whose digits 63 and 48 followed by padding
// make "/w==".
std::string base64(const std::vector<uint8_t>& bytes) {
  static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += t[v >> 18 & 63];
    out += t[v >> 12 & 63];
    out += i + 1 < bytes.size() ? t[v >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? t[v & 63] : '=';
  }
  return out;
}

// One triangle in a child node moved 2 m up by its parent, with a red material.
json triangleModel() {
  const float pos[9] = {0, 0, 0, 1, 0, 0, 0, 0, -1};
  const uint16_t idx[4] = {0, 1, 2, 0};  // padded to 4 bytes
  // The buffer is 36 bytes of positions plus 8 of indices, 44 in all. The index view covers only 6
  // bytes and its accessor counts 3, so the padding index is never part of the triangle.
  std::vector<uint8_t> buf(sizeof pos + sizeof idx);
  std::memcpy(buf.data(), pos, sizeof pos);
  std::memcpy(buf.data() + sizeof pos, idx, sizeof idx);
  return json{
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", {{{"nodes", {0}}}}},
      {"nodes", {{{"translation", {0, 2, 0}}, {"children", {1}}}, {{"mesh", 0}}}},
      {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}}}, {"indices", 1}, {"material", 0}}}}}}},
      {"materials", {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}, {"metallicFactor", 0.0}, {"roughnessFactor", 0.7}}}}}},
      {"accessors",
       {{{"bufferView", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
        {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}}},
      {"bufferViews", {{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 36}}, {{"buffer", 0}, {"byteOffset", 36}, {"byteLength", 6}}}},
      {"buffers", {{{"byteLength", buf.size()}, {"uri", "data:application/octet-stream;base64," + base64(buf)}}}},
  };
}

std::string write(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/" + name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it by the returned path.
  std::ofstream(path) << text;
  return path;
}

TEST(GltfLoaderTest, ReadsEmbeddedBuffersNodeTransformsAndMaterials) {
  MeshData m;
  std::string error;
  ASSERT_TRUE(loadGltf(write("triangle.gltf", triangleModel().dump()), &m, &error)) << error;
  ASSERT_EQ(m.vertices.size(), 3u);
  ASSERT_EQ(m.indices.size(), 3u);
  EXPECT_FLOAT_EQ(m.vertices[1].position.x, -1) << "glTF's right (-x) turns into ours (+x)";
  EXPECT_FLOAT_EQ(m.vertices[1].position.y, 2) << "the parent node's translation applies";
  // The corners wind so that the glTF normal is +y. Mirroring x alone reverses the winding, so a
  // loader that did not allow for it would make this normal point down.
  EXPECT_GT(m.vertices[0].normal.y, 0.99f) << "missing normals are made from the triangles";
  ASSERT_EQ(m.submeshes.size(), 1u);
  EXPECT_FLOAT_EQ(m.submeshes[0].material.baseColor.x, 1);
  EXPECT_FLOAT_EQ(m.submeshes[0].material.baseColor.y, 0);
  EXPECT_FLOAT_EQ(m.submeshes[0].material.roughness, 0.7f);
}

TEST(GltfLoaderTest, BadModelsAreRefusedNamingTheFileAndField) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* field;
  };
  // Each case breaks one thing against the model's real sizes: view 7 when there are only 0 and 1,
  // a vertex count of 2 while the indices still use 2, and a 600-byte view into a 44-byte buffer.
  const Case cases[] = {
      {"no positions", [](json& j) { j["meshes"][0]["primitives"][0]["attributes"].erase("POSITION"); },
       "meshes[0].primitives[0].attributes.POSITION"},
      {"bad buffer view", [](json& j) { j["accessors"][0]["bufferView"] = 7; }, "accessors[0].bufferView"},
      {"missing .bin", [](json& j) { j["buffers"][0]["uri"] = "nowhere.bin"; }, "buffers[0].uri"},
      {"index past the vertices", [](json& j) { j["accessors"][0]["count"] = 2; }, "meshes[0].primitives[0].indices"},
      {"wrong type", [](json& j) { j["accessors"][0]["type"] = "VEC2"; }, "accessors[0].type"},
      {"view past its buffer", [](json& j) { j["bufferViews"][1]["byteLength"] = 600; }, "bufferViews[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // spoil edits the JSON in place, so each case needs a newly built model or the earlier damage
    // would be reported instead.
    json j = triangleModel();
    c.spoil(j);
    MeshData m;
    std::string error;
    EXPECT_FALSE(loadGltf(write("bad.gltf", j.dump()), &m, &error));
    EXPECT_NE(error.find("bad.gltf"), std::string::npos) << error;
    EXPECT_NE(error.find(c.field), std::string::npos) << error;
  }
  MeshData m;
  std::string error;
  // Text that does not parse has no field to name, so this case stands outside the table and
  // checks only for the parse message.
  EXPECT_FALSE(loadGltf(write("broken.gltf", "{ not json"), &m, &error));
  EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

}  // namespace
}  // namespace halvaro::render
