// The run's textures and models by the names scene files give them: a built-in
// texture name ("hazard", "circle", ...) or an image file, and glTF model files, both
// under the game's data folder unless absolute. Files are read once and kept; the GPU
// copies are made on first use once a renderer is attached.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/backend/BuiltinTextures.h"
#include "engine/render/backend/MeshData.h"

namespace halvaro {

namespace render {
class Renderer;
}

class AssetLibrary {
 public:
  explicit AssetLibrary(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  // Checks without a GPU; false with *error naming the file when unusable.
  bool checkTexture(const std::string& name, std::string* error);
  // The parsed model (kept), or null with *error.
  const render::MeshData* model(const std::string& name, std::string* error);

  // Makes the pixels of the built-in textures checked so far that have none yet, for
  // the GPU copies made on first use: work that can be done while there is no renderer.
  void makeCheckedBuiltins();
  // GPU side, once a renderer exists (null detaches).
  void attach(render::Renderer* renderer) { renderer_ = renderer; meshes_.clear(); textures_.clear(); }
  render::Renderer* renderer() const { return renderer_; }
  render::TextureId texture(const std::string& name);  // 0 (plain white) if unknown or no renderer
  render::MeshId modelMesh(const std::string& name);   // 0 if unusable or no renderer

  std::string pathOf(const std::string& name) const;

 private:
  std::string dataDir_;
  render::Renderer* renderer_ = nullptr;
  std::map<std::string, std::unique_ptr<render::MeshData>> models_;
  std::map<std::string, render::ImageData> images_;
  std::vector<std::string> checkedBuiltins_;  // in the order checked
  std::map<std::string, render::BuiltinTexture> builtinPixels_;  // made, not yet on the GPU
  std::map<std::string, render::MeshId> meshes_;
  std::map<std::string, render::TextureId> textures_;
};

}  // namespace halvaro
