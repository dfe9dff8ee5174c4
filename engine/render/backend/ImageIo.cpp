#include "engine/render/backend/ImageIo.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace halvaro::render {

namespace {
bool take(stbi_uc* pixels, int w, int h, const std::string& name, ImageData* out, std::string* error) {
  if (!pixels) {
    *error = name + ": cannot read image (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")";
    return false;
  }
  out->width = w;
  out->height = h;
  out->rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return true;
}
}  // namespace

bool loadImage(const std::string& path, ImageData* out, std::string* error) {
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
  return take(pixels, w, h, path, out, error);
}

bool loadImageFromMemory(const uint8_t* bytes, size_t size, const std::string& nameForErrors, ImageData* out,
                         std::string* error) {
  int w = 0, h = 0, n = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  return take(pixels, w, h, nameForErrors, out, error);
}

bool writePng(const std::string& path, const ImageData& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    *error = path + ": image to write is empty or has the wrong pixel count";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    *error = path + ": cannot write PNG (" + std::strerror(errno) + ")";
    return false;
  }
  return true;
}

}  // namespace halvaro::render
