// Reading PNG/JPEG images into RGBA pixels and writing PNG files.
#pragma once

#include <cstddef>
#include <string>

#include "engine/render/backend/FrameTypes.h"

namespace halvaro::render {

// On failure returns false and says why in *error, naming the file.
bool loadImage(const std::string& path, ImageData* out, std::string* error);
bool loadImageFromMemory(const uint8_t* bytes, size_t size, const std::string& nameForErrors, ImageData* out,
                         std::string* error);
bool writePng(const std::string& path, const ImageData& image, std::string* error);
// What glReadPixels gives, as an image: GL's rows run from the bottom and images' from
// the top, so the rows are turned over; every pixel is made opaque.
void flipRowsOpaque(ImageData* image);

}  // namespace halvaro::render
