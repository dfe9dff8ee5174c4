// Sources played through an OpenAL loopback device: what they mix is measured.
#include <gtest/gtest.h>

#include "tests/audio/Signal.h"
#include "tests/NoDevice.h"

namespace halvaro::audio {
namespace {

using test::channel;
using test::frequencyOf;
using test::rms;
using test::sineClip;
using test::toneAmplitude;

constexpr int kRate = 48000;  // Hz, loopback mix rate

class LoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override { open(1); }

  void open(int channels) {
    source.reset();
    device.reset();
    AudioDeviceSettings settings;
    settings.output = AudioDeviceSettings::Output::Loopback;
    settings.loopbackRate = kRate;
    settings.loopbackChannels = channels;
    device = std::make_unique<AudioDevice>(settings);
    if (!device->audible()) HALVARO_NO_DEVICE("no OpenAL loopback here: " + device->error());
    source = std::make_unique<AudioSource>(*device);
  }

  // Mixes `seconds` and returns the first channel, leaving out the first 10 ms so that
  // changes made before the call have settled.
  std::vector<float> listen(double seconds) {
    auto mixed = device->render(int(seconds * kRate));
    return channel(mixed, device->settings().loopbackChannels, 0, kRate / 100);
  }

  void TearDown() override {
    source.reset();
    device.reset();
  }

  std::unique_ptr<AudioDevice> device;
  std::unique_ptr<AudioSource> source;
};

TEST_F(LoopbackTest, PlayStartsTheClipAndLoopDecidesWhetherItEnds) {
  for (bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "not looping");
    source->setClip(sineClip(440, 0.2));
    source->setLoop(loop);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    auto during = listen(0.15);
    EXPECT_NEAR(frequencyOf(during, kRate), 440, 440 * 0.01);
    EXPECT_GT(rms(during), 0.1);

    listen(0.2);  // past the end of the 0.2 s clip
    EXPECT_EQ(source->isPlaying(), loop);
    auto after = listen(0.1);
    if (loop) EXPECT_NEAR(toneAmplitude(after, kRate, 440), toneAmplitude(during, kRate, 440), 0.05);
    else EXPECT_LT(rms(after), 1e-4);
    source->stop();
    listen(0.05);
  }
}

TEST_F(LoopbackTest, PlayOnceSoundsOverThePlayingClipWithoutInterruptingIt) {
  source->setClip(sineClip(440, 0.5));
  source->setLoop(true);
  source->setVolume(0.8f);
  source->play();
  auto alone = listen(0.11);
  double main = toneAmplitude(alone, kRate, 440);
  ASSERT_GT(main, 0.05);

  source->playOnce(sineClip(1000, 0.3), 0.5f);  // the same loudness as the clip, at half the volume
  auto together = listen(0.21);
  EXPECT_NEAR(toneAmplitude(together, kRate, 440), main, main * 0.03);
  EXPECT_NEAR(toneAmplitude(together, kRate, 1000) / main, 0.5, 0.05);

  listen(0.2);  // the one-shot is over
  auto after = listen(0.11);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(toneAmplitude(after, kRate, 440), main, main * 0.03);
  EXPECT_LT(toneAmplitude(after, kRate, 1000), main * 0.01);
}

TEST_F(LoopbackTest, StartThenRunningSoundTheStartGoesOnUnderTheNewClip) {
  // The engine's start: the start sound once, then the running sound made the
  // source's own clip and played while the start sound is still going.
  source->setClip(sineClip(300, 0.5));
  source->setLoop(true);
  source->playOnce(sineClip(1000, 0.4));
  listen(0.1);
  source->setClip(sineClip(440, 0.5));
  source->play();
  auto both = listen(0.11);
  EXPECT_GT(toneAmplitude(both, kRate, 1000), 0.2);
  EXPECT_GT(toneAmplitude(both, kRate, 440), 0.2);
  EXPECT_LT(toneAmplitude(both, kRate, 300), 0.01);
}

TEST_F(LoopbackTest, StopSilencesTheClipAndItsOneShotsAndPlayStartsAgain) {
  source->setClip(sineClip(440, 0.5));
  source->setLoop(true);
  source->play();
  source->playOnce(sineClip(1000, 1.0));
  listen(0.1);
  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_LT(rms(listen(0.1)), 1e-4);

  source->play();
  EXPECT_TRUE(source->isPlaying());
  auto again = listen(0.11);
  EXPECT_GT(toneAmplitude(again, kRate, 440), 0.2);
  EXPECT_LT(toneAmplitude(again, kRate, 1000), 0.01);
}

TEST_F(LoopbackTest, PitchChangedMidPlayShiftsTheFrequency) {
  for (float pitch : {0.5f, 0.9f, 1.5f, 1.95f}) {
    SCOPED_TRACE(pitch);
    source->setClip(sineClip(440, 0.5));
    source->setLoop(true);
    source->setPitch(1);
    source->play();
    EXPECT_NEAR(frequencyOf(listen(0.1), kRate), 440, 440 * 0.02);
    source->setPitch(pitch);
    EXPECT_EQ(source->pitch(), pitch);
    EXPECT_NEAR(frequencyOf(listen(0.2), kRate), 440 * pitch, 440 * pitch * 0.02);
    source->stop();
  }
  // A one-shot plays at the source's pitch too, and follows a change.
  source->playOnce(sineClip(500, 1.0));
  source->setPitch(1.2f);
  EXPECT_NEAR(frequencyOf(listen(0.2), kRate), 600, 600 * 0.02);
}

TEST_F(LoopbackTest, APlaced3DSourceIsLouderOnItsSide) {
  open(2);
  device->setListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});  // facing -z: +x is to the right
  source->setClip(sineClip(440, 0.5));
  source->setLoop(true);
  source->setPosition(glm::vec3(3, 0, 0));
  source->play();
  auto mixed = device->render(kRate / 5);
  double left = toneAmplitude(channel(mixed, 2, 0, kRate / 100), kRate, 440);
  double right = toneAmplitude(channel(mixed, 2, 1, kRate / 100), kRate, 440);
  EXPECT_GT(right, 2 * left);

  source->setPosition(std::nullopt);  // back at the listener: both sides alike
  device->render(kRate / 5);
  mixed = device->render(kRate / 5);
  EXPECT_NEAR(toneAmplitude(channel(mixed, 2, 0, kRate / 100), kRate, 440),
              toneAmplitude(channel(mixed, 2, 1, kRate / 100), kRate, 440), 0.01);
}

TEST(SilentDevice, SaysWhyAndSourcesTakeEveryCall) {
  AudioDeviceSettings missing;
  missing.deviceName = "no such sound card";
  AudioDeviceSettings off;
  off.output = AudioDeviceSettings::Output::None;
  for (const auto& [settings, reason] : {std::pair{missing, "no audio device 'no such sound card'"},
                                         std::pair{off, "sound switched off"}}) {
    AudioDevice device(settings);
    EXPECT_FALSE(device.audible());
    EXPECT_NE(device.error().find(reason), std::string::npos) << device.error();
    AudioSource source(device);
    source.setClip(sineClip(440, 0.1));
    source.setLoop(true);
    source.setPitch(1.5f);
    source.play();
    source.playOnce(sineClip(880, 0.1), 0.5f);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.pitch(), 1.5f);  // settings are kept for when they are read back
    source.stop();
  }
}

}  // namespace
}  // namespace halvaro::audio
