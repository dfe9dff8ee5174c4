// WAV files in and out, and finding clips by name.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/backend/Backend.h"

namespace halvaro::audio {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder of its own to write WAV files into, removed with its contents
// afterwards.
class ClipFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::path(::testing::TempDir()) / ("halvaro-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path write(const std::string& name, const std::string& bytes) {
    fs::path p = dir / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test loads it.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir;
};

// WAV numbers are stored low byte first: 0x1234 becomes the bytes 34 12, whatever the byte order
// of the machine.
std::string le16(uint16_t v) { return {char(v & 0xFF), char(v >> 8)}; }
std::string le32(uint32_t v) { return le16(uint16_t(v & 0xFFFF)) + le16(uint16_t(v >> 16)); }

std::string fmtChunk(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
  // Bytes per frame: 2 channels of 16 bits give 4, and at 8000 Hz a byte rate of 32000.
  uint16_t align = uint16_t(channels * bits / 8);
  return "fmt " + le32(16) + le16(format) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}
// The declared size is passed apart from the samples so that a test can make the two disagree.
std::string dataChunk(const std::string& pcm, uint32_t declared) { return "data" + le32(declared) + pcm; }
// The RIFF size counts the four bytes of "WAVE" and the chunks, but not "RIFF" or the size field
// itself.
std::string riff(const std::string& chunks) { return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks; }

TEST_F(ClipFiles, SavedClipsLoadBackSampleForSample) {
  for (int channels : {1, 2}) {
    std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321, 7};
    // Cuts the list to whole frames; the 8 samples already fit both 1 and 2 channels, so nothing
    // is lost now.
    samples.resize(samples.size() / channels * channels);
    auto clip = AudioClip::fromSamples("x", samples, channels, 22050);
    std::string error;
    fs::path file = dir / ("tone" + std::to_string(channels) + ".wav");
    ASSERT_TRUE(clip->save(file, &error)) << error;
    auto back = AudioClip::load(file, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->samples(), samples);
    EXPECT_EQ(back->channels(), channels);
    EXPECT_EQ(back->sampleRate(), 22050);
    EXPECT_EQ(back->name(), "tone" + std::to_string(channels));
    // Length counts frames, not samples: the 8 samples last 8/22050 s in mono and 4/22050 s in
    // stereo.
    EXPECT_DOUBLE_EQ(back->seconds(), double(samples.size() / channels) / 22050);
  }
}

TEST_F(ClipFiles, OtherChunksAndOddPaddingAreSkipped) {
  std::string pcm = le16(100) + le16(uint16_t(-100));
  // A 3-byte LIST chunk is padded to 4; an extensible fmt chunk names PCM in its GUID.
  std::string extensible = "fmt " + le32(40) + le16(0xFFFE) + le16(1) + le32(8000) + le32(16000) + le16(2) +
                           le16(16) + le16(22) + le16(16) + le32(4) + le16(1) + std::string(14, '\0');
  // The LIST size field says 3 though 4 bytes follow; a reader that skipped only 3 would take the
  // padding byte for the start of the next chunk.
  auto file = write("chunks.wav", riff("LIST" + le32(3) + "abc" + '\0' + extensible + dataChunk(pcm, 4)));
  std::string error;
  auto clip = AudioClip::load(file, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->samples(), (std::vector<int16_t>{100, -100}));
}

TEST_F(ClipFiles, ABadFileIsRefusedNamingTheFileAndWhatIsWrong) {
  const std::string pcm = le16(1) + le16(2);
  // Each problem is a fragment of the expected message. In halfframe.wav, for instance, the data
  // is 2 bytes long where one stereo 16-bit frame takes 4.
  const struct {
    const char* name;
    std::string bytes;
    const char* problem;
  } cases[] = {
      {"empty.wav", "", "not a RIFF/WAVE file"},
      {"ogg.wav", "OggS" + std::string(40, '\0'), "not a RIFF/WAVE file"},
      {"8bit.wav", riff(fmtChunk(1, 1, 8000, 8) + dataChunk("ab", 2)), "fmt: 8-bit samples; only 16-bit PCM"},
      {"float.wav", riff(fmtChunk(3, 1, 8000, 16) + dataChunk(pcm, 4)), "fmt: format 3 is compressed"},
      {"surround.wav", riff(fmtChunk(1, 6, 8000, 16) + dataChunk(pcm, 4)), "fmt: 6 channels"},
      {"slow.wav", riff(fmtChunk(1, 1, 100, 16) + dataChunk(pcm, 4)), "fmt: sample rate 100 Hz"},
      {"nodata.wav", riff(fmtChunk(1, 1, 8000, 16)), "no data chunk"},
      {"nofmt.wav", riff("LIST" + le32(0)), "no fmt chunk"},
      {"order.wav", riff(dataChunk(pcm, 4) + fmtChunk(1, 1, 8000, 16)), "data chunk comes before the fmt chunk"},
      {"short.wav", riff(fmtChunk(1, 1, 8000, 16) + dataChunk(pcm, 400)), "data: chunk declares 400 bytes but only 4"},
      {"halfframe.wav", riff(fmtChunk(1, 2, 8000, 16) + dataChunk(pcm.substr(0, 2), 2)), "not a whole number"},
      {"silent.wav", riff(fmtChunk(1, 1, 8000, 16) + dataChunk("", 0)), "data: no samples"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path file = write(c.name, c.bytes);
    std::string error;
    EXPECT_FALSE(AudioClip::load(file, &error));
    // rfind with start 0 can match only at the very beginning, so this checks that the message
    // opens with the file's path.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(AudioClip::load(dir / "missing.wav", &error));
  EXPECT_EQ(error, (dir / "missing.wav").string() + ": cannot be read (No such file or directory)");
}

TEST_F(ClipFiles, TheLibraryFindsClipsByNameInFolderOrderAndReadsEachOnce) {
  fs::create_directories(dir / "mods");
  fs::create_directories(dir / "base" / "ui");
  std::string error;
  // Two equal samples mark each clip, so its first sample tells which file was loaded.
  auto mono = [](int16_t v) { return AudioClip::fromSamples("c", {v, v}, 1, 8000); };
  ASSERT_TRUE(mono(1)->save(dir / "mods" / "engine.wav", &error));
  ASSERT_TRUE(mono(2)->save(dir / "base" / "engine.wav", &error));
  ASSERT_TRUE(mono(3)->save(dir / "base" / "ui" / "click.wav", &error));
  write("base/broken.wav", "junk");

  // Folder order is search order: both hold an engine.wav, and the one in mods, with samples of 1,
  // must hide the other.
  ClipLibrary library({dir / "mods", dir / "base"});
  auto engine = library.find("engine", &error);
  ASSERT_TRUE(engine) << error;
  EXPECT_EQ(engine->samples()[0], 1);  // the first folder wins
  // Compares the returned handles, not the samples: the second lookup has to give the clip already
  // loaded.
  EXPECT_EQ(library.find("engine", &error), engine);
  ASSERT_TRUE(library.find("ui/click", &error)) << error;

  EXPECT_FALSE(library.find("horn", &error));
  EXPECT_EQ(error, "sound clip 'horn': no horn.wav in " + (dir / "mods").string() + ", " + (dir / "base").string());
  // From mods this path would reach the real base/engine.wav, so the refusal must come from the
  // name itself.
  EXPECT_FALSE(library.find("../base/engine", &error));
  EXPECT_NE(error.find("not a clip name"), std::string::npos) << error;
  // A file that is found but can't be read reports its own fault, not that the name is missing.
  EXPECT_FALSE(library.find("broken", &error));
  EXPECT_EQ(error, (dir / "base" / "broken.wav").string() + ": not a RIFF/WAVE file");
}

}  // namespace
}  // namespace halvaro::audio
