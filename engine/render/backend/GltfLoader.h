// Reads glTF 2.0 models: .gltf with embedded (data URI) or separate .bin buffers, and
// .glb. The default scene's nodes are flattened into one mesh, one submesh per
// triangle primitive with its material (base colour, metalness, roughness, base
// colour texture, emission). Skins, morph targets and animations are ignored.
// glTF is right-handed with the model's front at +z and its right at -x; x is
// mirrored on reading so that its right lands on the engine's +x.
#pragma once

#include <string>

#include "engine/render/backend/MeshData.h"

namespace halvaro::render {

// False, with *error naming the file and the field at fault, when the model is unusable.
bool loadGltf(const std::string& path, MeshData* out, std::string* error);

}  // namespace halvaro::render
