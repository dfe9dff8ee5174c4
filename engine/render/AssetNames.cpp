/*
 * Reads asset names from scene JSON and has the asset library load each one on the spot, so that
 * an unusable file comes back as the error text; an empty string means success.
 */
#include "engine/render/AssetNames.h"

#include "engine/render/RenderHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"

namespace halvaro {

std::string FieldTraits<TextureName>::read(const Json& j, TextureName& v, LoadContext& ctx) {
  if (!j.is_string()) return "expected a texture name or image file";
  v.name = j.get<std::string>();
  std::string error;
  // Without a render system the name is accepted unchecked.
  if (auto* rs = ctx.scene.system<RenderSystem>(); rs && !rs->host().assets().checkTexture(v.name, &error)) return error;
  return "";
}

std::string FieldTraits<ModelName>::read(const Json& j, ModelName& v, LoadContext& ctx) {
  if (!j.is_string()) return "expected a glTF model file";
  v.name = j.get<std::string>();
  std::string error;
  // No model is wanted, so the library is not asked to load an empty path.
  if (v.name.empty()) return "";
  if (auto* rs = ctx.scene.system<RenderSystem>(); rs && !rs->host().assets().model(v.name, &error)) return error;
  return "";
}

}  // namespace halvaro
