/*
 * Converts between WAV files and clips of 16-bit samples in memory. Loading reads the whole file,
 * walks its chunks until the data chunk, and lets checkFormat judge the fmt chunk on the way,
 * which has to come first because it gives the frame size. A bad file yields nullptr and a message
 * that names it. Saving writes a plain header of 44 bytes followed by the samples.
 */
#include "engine/audio/backend/AudioClip.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include "engine/base/Check.h"
#include "engine/base/InputFile.h"

namespace halvaro::audio {

namespace {

constexpr int kMinRate = 8000;    // Hz
constexpr int kMaxRate = 192000;  // Hz
constexpr size_t kMaxFileBytes = size_t(256) << 20;  // a clip file past this is refused
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian and are put together byte by byte, whatever the machine's own
// order: bytes 44 AC (hex) give 0xAC44, which is 44100. The caller makes sure the bytes exist.
uint16_t u16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t u32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put16(std::string& out, uint16_t v) { out += char(v & 0xFF); out += char(v >> 8); }
void put32(std::string& out, uint32_t v) { put16(out, uint16_t(v & 0xFFFF)); put16(out, uint16_t(v >> 16)); }

// Returns false so that save can report and return in one statement; load ignores the result and
// returns nullptr itself.
bool fail(std::string* error, const std::filesystem::path& file, const std::string& what) {
  if (error) *error = file.string() + ": " + what;
  return false;
}

struct Format {
  int channels = 0;
  int sampleRate = 0;
};

// Checks a fmt chunk; returns an empty string when it is 16-bit PCM mono or stereo.
std::string checkFormat(const unsigned char* p, uint32_t size, Format& out) {
  // The fields read below end at byte 16, so this check keeps them inside the chunk.
  if (size < 16) return "fmt: chunk is " + std::to_string(size) + " bytes; at least 16 expected";
  uint16_t tag = u16(p);
  // An extensible header keeps its real format tag further in, at byte 24, so its longer size is
  // checked before that read.
  if (tag == kFormatExtensible) {
    if (size < 40) return "fmt: extensible format chunk is too short";
    tag = u16(p + 24);  // first two bytes of the sub-format GUID
  }
  if (tag != kFormatPcm) return "fmt: format " + std::to_string(tag) + " is compressed; only PCM (1) is supported";
  int channels = u16(p + 2);
  uint32_t rate = u32(p + 4);
  int blockAlign = u16(p + 12);
  int bits = u16(p + 14);
  if (bits != 16) return "fmt: " + std::to_string(bits) + "-bit samples; only 16-bit PCM is supported";
  if (channels != 1 && channels != 2)
    return "fmt: " + std::to_string(channels) + " channels; only mono or stereo is supported";
  if (rate < kMinRate || rate > kMaxRate)
    return "fmt: sample rate " + std::to_string(rate) + " Hz is outside " + std::to_string(kMinRate) + ".." +
           std::to_string(kMaxRate);
  // One frame is a 16-bit sample per channel, so mono needs 2 and stereo 4.
  if (blockAlign != channels * 2)
    return "fmt: block align " + std::to_string(blockAlign) + " does not match " + std::to_string(channels) +
           " channel(s) of 16 bits";
  // Written after the last check has passed; load relies on this and takes channels == 0 to mean
  // that no fmt chunk has been accepted.
  out.channels = channels;
  out.sampleRate = int(rate);
  return {};
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {}

std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::string name, std::vector<int16_t> samples, int channels,
                                                        int sampleRate) {
  // Samples built in code must keep the same channel and rate limits that checkFormat sets for
  // files.
  HALVARO_CHECK((channels == 1 || channels == 2), "a clip is mono or stereo");
  HALVARO_CHECK(sampleRate >= kMinRate && sampleRate <= kMaxRate, "sample rate out of range");
  HALVARO_CHECK(!samples.empty() && samples.size() % channels == 0, "samples must be whole frames");
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(samples), channels, sampleRate));
}

std::shared_ptr<const AudioClip> AudioClip::load(const std::filesystem::path& file, std::string* error) {
  std::string bytes, unread;
  if (!InputFile::read(file.string(), &bytes, &unread, kMaxFileBytes)) {
    if (error) *error = unread;
    return nullptr;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  // The length stored in bytes 4..7 is not consulted; the walk below goes by the real size of the
  // file.
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
    fail(error, file, "not a RIFF/WAVE file");
    return nullptr;
  }

  Format format;
  const unsigned char* pcm = nullptr;
  uint32_t pcmBytes = 0;
  size_t at = 12;
  // A chunk header takes 8 bytes, so a shorter tail is ignored. The condition also keeps the
  // subtraction for left from wrapping below zero.
  while (at + 8 <= size) {
    std::string id(reinterpret_cast<const char*>(data + at), 4);
    uint32_t chunkSize = u32(data + at + 4);
    const unsigned char* body = data + at + 8;
    size_t left = size - at - 8;
    // Once this passes, the whole body lies within the file, so checkFormat and the sample loop
    // can read up to chunkSize bytes of it.
    if (chunkSize > left) {
      fail(error, file,
           id == "data" ? "data: chunk declares " + std::to_string(chunkSize) + " bytes but only " +
                              std::to_string(left) + " follow (truncated file)"
                        : "chunk '" + id + "' runs past the end of the file");
      return nullptr;
    }
    if (id == "fmt ") {
      if (std::string why = checkFormat(body, chunkSize, format); !why.empty()) {
        fail(error, file, why);
        return nullptr;
      }
    } else if (id == "data") {
      if (format.channels == 0) {
        fail(error, file, "data chunk comes before the fmt chunk");
        return nullptr;
      }
      pcm = body;
      pcmBytes = chunkSize;
      // The first data chunk ends the walk, so chunks after it are neither read nor checked.
      break;
    }
    // A body of 5 bytes advances by 8 + 5 + 1 = 14. Chunks with other ids are skipped by this step
    // alone.
    at += 8 + chunkSize + (chunkSize & 1);  // chunks are padded to even sizes
  }
  if (format.channels == 0) {
    fail(error, file, "no fmt chunk");
    return nullptr;
  }
  if (!pcm) {
    fail(error, file, "no data chunk");
    return nullptr;
  }
  const uint32_t frameBytes = uint32_t(format.channels) * 2;
  if (pcmBytes == 0) {
    fail(error, file, "data: no samples");
    return nullptr;
  }
  // Stereo data of 6 bytes would be one and a half frames and is refused.
  if (pcmBytes % frameBytes != 0) {
    fail(error, file, "data: " + std::to_string(pcmBytes) + " bytes is not a whole number of " +
                          std::to_string(frameBytes) + "-byte frames");
    return nullptr;
  }
  std::vector<int16_t> samples(pcmBytes / 2);
  // Built with u16 instead of a cast of the pointer, so neither the alignment of the body nor the
  // machine's byte order matters.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = int16_t(u16(pcm + 2 * i));
  return std::shared_ptr<const AudioClip>(
      new AudioClip(file.stem().string(), std::move(samples), format.channels, format.sampleRate));
}

bool AudioClip::save(const std::filesystem::path& file, std::string* error) const {
  const uint32_t dataBytes = uint32_t(samples_.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36. One second of mono at 44100 Hz has 88200 data bytes, so 88236 is written and
  // the file is 88244 bytes long.
  put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, kFormatPcm);
  put16(out, uint16_t(channels_));
  put32(out, uint32_t(sampleRate_));
  put32(out, uint32_t(sampleRate_ * channels_ * 2));  // bytes per second
  put16(out, uint16_t(channels_ * 2));                // block align
  put16(out, 16);                                     // bits per sample
  out += "data";
  put32(out, dataBytes);
  for (int16_t s : samples_) put16(out, uint16_t(s));
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (!f || !f.write(out.data(), std::streamsize(out.size()))) return fail(error, file, std::string("cannot write: ") + std::strerror(errno));
  return true;
}

}  // namespace halvaro::audio
