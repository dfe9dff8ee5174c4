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

void flipRowsOpaque(ImageData* image) {
  const size_t row = static_cast<size_t>(image->width) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < image->height / 2; ++y) {
    uint8_t* a = &image->rgba[y * row];
    uint8_t* b = &image->rgba[(image->height - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 255;
}

}  // namespace halvaro::render
