// Textures the renderer makes itself, by name, so scenes need no image files:
// surface patterns ("gravel", "asphalt", "concrete", "wood", "grass", "hazard",
// "checker") that tile, and shape masks for icons and decals ("disc", "circle", "ring",
// "square", "roundedSquare", "frame", "arrow", "triangle"), white with coverage in
// alpha and a clear margin ("disc" alone fills its square, for rounded corners).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/backend/FrameTypes.h"

namespace halvaro::render {

struct BuiltinTexture {
  ImageData image;
  bool srgb = true;     // colour data
  bool repeat = true;   // tiles (the masks keep a clear margin, so they may repeat too)
};

// False when the name is not one of the built-in textures.
bool makeBuiltinTexture(std::string_view name, BuiltinTexture* out);
const std::vector<std::string>& builtinTextureNames();

}  // namespace halvaro::render
