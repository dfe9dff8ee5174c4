/*
 * Turns asset names into parsed data and then into GPU ids, in two stages. checkTexture and model
 * read files into maps on the CPU side and need no renderer; texture and modelMesh go through them
 * on a miss, upload the result and remember the id. Built-in texture names are tested first, so
 * they win over a file of the same name, and their pixels can be made ahead by
 * makeCheckedBuiltins.
 */
#include "engine/render/AssetLibrary.h"

#include <algorithm>

#include "engine/render/backend/BuiltinTextures.h"
#include "engine/render/backend/GltfLoader.h"
#include "engine/render/backend/ImageIo.h"
#include "engine/render/backend/Renderer.h"

namespace halvaro {

namespace {
bool isBuiltin(const std::string& name) {
  for (const std::string& b : render::builtinTextureNames())
    if (b == name) return true;
  return false;
}
}  // namespace

std::string AssetLibrary::pathOf(const std::string& name) const {
  // With the data folder "data", "a.png" becomes "data/a.png"; "/a.png" stays as it is.
  if (name.empty() || name[0] == '/' || dataDir_.empty()) return name;
  return dataDir_ + "/" + name;
}

bool AssetLibrary::checkTexture(const std::string& name, std::string* error) {
  if (isBuiltin(name)) {
    if (std::find(checkedBuiltins_.begin(), checkedBuiltins_.end(), name) == checkedBuiltins_.end())
      checkedBuiltins_.push_back(name);
    return true;
  }
  // An empty name means no texture and passes. Only images that loaded are kept, so a file that
  // failed is read again at the next check.
  if (name.empty() || images_.count(name)) return true;
  render::ImageData img;
  if (!render::loadImage(pathOf(name), &img, error)) {
    *error += " (not a built-in texture either)";
    return false;
  }
  images_.emplace(name, std::move(img));
  return true;
}

const render::MeshData* AssetLibrary::model(const std::string& name, std::string* error) {
  if (auto it = models_.find(name); it != models_.end()) return it->second.get();
  auto mesh = std::make_unique<render::MeshData>();
  if (!render::loadGltf(pathOf(name), mesh.get(), error)) return nullptr;
  return models_.emplace(name, std::move(mesh)).first->second.get();
}

render::TextureId AssetLibrary::texture(const std::string& name) {
  if (!renderer_ || name.empty()) return 0;
  if (isBuiltin(name)) {
    const auto made = builtinPixels_.find(name);
    if (made == builtinPixels_.end()) return renderer_->textures().builtin(name);
    const render::TextureId id = renderer_->textures().builtin(name, &made->second);
    builtinPixels_.erase(made);  // the GPU has them now
    return id;
  }
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  std::string error;
  if (!checkTexture(name, &error)) {
    textures_[name] = 0;  // said at load; no retry every frame
    return 0;
  }
  // checkTexture has just made sure of the entry, so the lookup finds the image and does not
  // insert an empty one.
  const render::TextureId id = renderer_->createTexture(images_[name]);
  textures_[name] = id;
  return id;
}

void AssetLibrary::makeCheckedBuiltins() {
  if (renderer_) return;  // they are made on first use
  for (const std::string& name : checkedBuiltins_) {
    if (builtinPixels_.count(name)) continue;
    render::BuiltinTexture t;
    if (render::makeBuiltinTexture(name, &t)) builtinPixels_.emplace(name, std::move(t));
  }
}

render::MeshId AssetLibrary::modelMesh(const std::string& name) {
  if (!renderer_ || name.empty()) return 0;
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  std::string error;
  const render::MeshData* data = model(name, &error);
  // A failed model is remembered as 0, so later calls here do not parse the file again until
  // attach clears the ids.
  const render::MeshId id = data ? renderer_->createMesh(*data) : 0;
  meshes_[name] = id;
  return id;
}

}  // namespace halvaro
