#include "engine/render/backend/ImageIo.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#ifdef HALVARO_HAS_ZLIB
#include <zlib.h>
#endif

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

#ifdef HALVARO_HAS_ZLIB
namespace {
// Screenshots are written often and looked at rarely: each row as its difference from
// the row above, deflated at zlib's fastest level (a tenth of the time of the usual
// encoder for a file a few percent larger).
bool writeFastPng(const std::string& path, const ImageData& image) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> filtered((row + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    uint8_t* out = &filtered[y * (row + 1)];
    const uint8_t* in = &image.rgba[y * row];
    out[0] = 2;  // "Up"
    if (y == 0) {
      std::memcpy(out + 1, in, row);
    } else {
      const uint8_t* above = in - row;
      for (size_t x = 0; x < row; ++x) out[1 + x] = static_cast<uint8_t>(in[x] - above[x]);
    }
  }
  uLongf packedSize = compressBound(filtered.size());
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), filtered.size(), Z_BEST_SPEED) != Z_OK) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  auto bigEndian = [](uint32_t v, uint8_t* out) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (24 - 8 * i));
  };
  bool ok = true;
  auto chunk = [&](const char* type, const uint8_t* data, size_t n) {
    uint8_t head[8], tail[4];
    bigEndian(static_cast<uint32_t>(n), head);
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (n > 0) crc = crc32(crc, data, static_cast<uInt>(n));  // a null buffer would restart it
    bigEndian(static_cast<uint32_t>(crc), tail);
    ok = ok && std::fwrite(head, 1, 8, file.get()) == 8 && (n == 0 || std::fwrite(data, 1, n, file.get()) == n) &&
         std::fwrite(tail, 1, 4, file.get()) == 4;
  };
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  ok = std::fwrite(kSignature, 1, 8, file.get()) == 8;
  uint8_t header[13] = {};
  bigEndian(static_cast<uint32_t>(image.width), header);
  bigEndian(static_cast<uint32_t>(image.height), header + 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  chunk("IHDR", header, sizeof header);
  chunk("IDAT", packed.data(), packedSize);
  chunk("IEND", nullptr, 0);
  return ok && std::fflush(file.get()) == 0;
}
}  // namespace
#endif

bool writePng(const std::string& path, const ImageData& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    *error = path + ": image to write is empty or has the wrong pixel count";
    return false;
  }
#ifdef HALVARO_HAS_ZLIB
  if (!writeFastPng(path, image)) {
#else
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
#endif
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
