// Sound components in scenes loaded from JSON, heard through a loopback device.
#include <gtest/gtest.h>

#include <unistd.h>

#include "engine/audio/Audio.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "tests/audio/Signal.h"
#include "tests/NoDevice.h"

namespace halvaro {
namespace {

namespace fs = std::filesystem;
using audio::test::channel;
using audio::test::frequencyOf;
using audio::test::rms;
using audio::test::toneAmplitude;

constexpr int kRate = 48000;  // Hz, loopback mix rate

// What a machine's drive holds: three clips by name and its engine's sound source.
class EngineSounds : public Component {
 public:
  // Scenes give these as clip names, which are looked up while the scene loads, so a bad name
  // fails the load and not the first play.
  AudioClip startEngine, engine, stopEngine;
  Ref<AudioSource> motorSound;
  static void describe(ClassInfo<EngineSounds>& c) {
    c.field("startEngine", &EngineSounds::startEngine);
    c.field("engine", &EngineSounds::engine);
    c.field("stopEngine", &EngineSounds::stopEngine);
    c.field("motorSound", &EngineSounds::motorSound);
  }
};

// A test calls start() first, which builds the engine and its output, then load() for a scene,
// then frameAndListen() to run a frame and measure the mix. The engine is not built in SetUp
// because tests differ in the device they need.
class SoundScene : public ::testing::Test {
 protected:
  void SetUp() override {
    clips = fs::path(::testing::TempDir()) / ("halvaro-sound-scene-" + std::to_string(::getpid()));
    fs::create_directories(clips);
    // Tones that are easy to tell apart in the mix.
    for (auto [name, hz] : {std::pair{"start", 1000}, {"run", 440}, {"stop", 700}}) {
      std::string error;
      // One second each, longer than the tests listen, so a tone that falls silent was stopped and
      // did not just run out.
      ASSERT_TRUE(audio::test::sineClip(hz, 1.0)->save(clips / (std::string(name) + ".wav"), &error)) << error;
    }
    registerAudioComponents(registry);
    registry.add<EngineSounds>("EngineSounds");
  }
  void TearDown() override {
    // The engine and its scene go before the folder their clips were read from.
    engine.reset();
    fs::remove_all(clips);
  }

  // An engine whose scenes sound through a loopback device (false: skipped).
  bool start(int channels = 1, audio::AudioDeviceSettings::Output out = audio::AudioDeviceSettings::Output::Loopback) {
    engine = std::make_unique<Engine>(EngineSettings{}, registry);
    AudioSettings settings;
    settings.device.output = out;
    settings.device.loopbackRate = kRate;
    settings.device.loopbackChannels = channels;
    // The test's tones are searched first, then the game's own sounds from the build tree.
    settings.soundFolders = {clips, HALVARO_BUILD_DIR "/sounds"};
    output = addAudioSystem(*engine, settings);
    // Only a loopback that can't be heard counts as a failed start; with any other output, silence
    // is no reason to skip.
    return out != audio::AudioDeviceSettings::Output::Loopback || output->device().audible();
  }
  void load(const std::string& json) {
    std::string error;
    // A failed assertion here returns from load() only, and the calling test goes on, marked as
    // failed.
    ASSERT_TRUE(engine->loadSceneText("test.json", json, &error)) << error;
  }
  std::string loadError(const std::string& json) {
    std::string error;
    // Must be an EXPECT: the ASSERT macros return without a value and don't compile in a function
    // that returns a string.
    EXPECT_FALSE(engine->loadSceneText("test.json", json, &error));
    return error;
  }
  // One frame, then `seconds` of mix (first channel, the first 10 ms left out).
  std::vector<float> frameAndListen(double seconds = 0.11) {
    // The frame comes first so that changes the test made to the scene reach the sound output
    // before it is mixed.
    engine->runFrame(1.0f / 60);
    // 0.11 s is 5280 frames; less the first 480, 4800 are left, in which 440, 700 and 1000 Hz make
    // 44, 70 and 100 whole cycles.
    auto mixed = output->device().render(int(seconds * kRate));
    return channel(mixed, output->device().settings().loopbackChannels, 0, kRate / 100);
  }
  template <class T>
  T* find(const std::string& path) {
    // The path must name an object of the loaded scene, as the result of the search is used at
    // once.
    return engine->scene()->find(path)->getComponent<T>();
  }

  fs::path clips;
  ComponentRegistry registry;
  std::unique_ptr<Engine> engine;
  // Kept by the test so that it can render the mix itself; set in start(), or by a test that
  // builds its own engine.
  std::shared_ptr<AudioOutput> output;
};

// A macro because HALVARO_NO_DEVICE returns from the function it stands in: inside a helper it
// would leave the helper and let the test run on.
#define START_OR_SKIP(...) \
  if (!start(__VA_ARGS__)) HALVARO_NO_DEVICE("no OpenAL loopback here: " + output->device().error())

TEST_F(SoundScene, ASourceSetToPlayOnAwakePlaysItsClipAndFollowsItsObjectsActiveState) {
  START_OR_SKIP();
  load(R"({"objects": [
    {"name": "Truck", "components": [
      {"type": "AudioSource", "clip": "run", "loop": true, "playOnAwake": true, "volume": 0.5, "pitch": 1.5}]},
    {"name": "Horn", "components": [{"type": "AudioSource", "clip": "stop"}]}]})");
  auto heard = frameAndListen();
  EXPECT_NEAR(frequencyOf(heard, kRate), 660, 660 * 0.02);  // 440 Hz at pitch 1.5
  auto* truck = find<AudioSource>("Truck");
  EXPECT_TRUE(truck->isPlaying());
  EXPECT_FALSE(find<AudioSource>("Horn")->isPlaying());
  EXPECT_EQ(truck->pitch(), 1.5f);
  EXPECT_EQ(truck->volume(), 0.5f);

  // No Stop is called: the object's inactive state alone must silence the source by the next
  // frame.
  engine->scene()->find("Truck")->setActive(false);
  EXPECT_LT(rms(frameAndListen()), 1e-4);
  EXPECT_FALSE(truck->isPlaying());
  truck->Play();  // an inactive source stays silent
  EXPECT_FALSE(truck->isPlaying());
  engine->scene()->find("Truck")->setActive(true);
  EXPECT_NEAR(frequencyOf(frameAndListen(), kRate), 660, 660 * 0.02);
}

TEST_F(SoundScene, ClipFieldsDriveTheEngineStartAndStopOnAMachinesSource) {
  START_OR_SKIP();
  load(R"({"objects": [
    {"name": "Truck", "components": [{"type": "AudioSource", "loop": true}]},
    {"name": "Menu", "components": [{"type": "EngineSounds", "startEngine": "start", "engine": "run",
                                     "stopEngine": "stop", "motorSound": "Truck"}]}]})");
  auto* menu = find<EngineSounds>("Menu");
  // motorSound was given as the object name "Truck" and leads to the source on that object.
  AudioSource& motor = *menu->motorSound;
  motor.PlayOneShot(menu->startEngine);
  auto starting = frameAndListen();
  EXPECT_GT(toneAmplitude(starting, kRate, 1000), 0.1);

  motor.clip = menu->engine;  // the running sound while the start sound goes on
  motor.Play();
  auto running = frameAndListen();
  // The start sound must keep its level, within 0.02, although the source's clip was changed and
  // played under it.
  EXPECT_NEAR(toneAmplitude(running, kRate, 1000), toneAmplitude(starting, kRate, 1000), 0.02);
  EXPECT_GT(toneAmplitude(running, kRate, 440), 0.1);

  // Stop comes before the one-shot, since it silences one-shots too. Only about 0.22 s of the 1 s
  // start sound has been mixed by now, so its absence below is the work of Stop.
  motor.Stop();  // and the stop: only the stop sound is left
  motor.PlayOneShot(menu->stopEngine);
  auto stopping = frameAndListen();
  EXPECT_GT(toneAmplitude(stopping, kRate, 700), 0.1);
  EXPECT_LT(toneAmplitude(stopping, kRate, 440), 0.005);
  EXPECT_LT(toneAmplitude(stopping, kRate, 1000), 0.005);
}

TEST_F(SoundScene, BadSoundSettingsAreRefusedAtLoadNamingTheField) {
  // The settings are checked at load, which needs no device, so this test runs on every machine.
  ASSERT_TRUE(start(1, audio::AudioDeviceSettings::Output::None));
  // The Truck and motorSound parts are valid, so an error can come only from the fields passed in.
  auto menu = [](const std::string& fields) {
    return R"({"objects": [{"name": "Truck", "components": [{"type": "AudioSource"}]},
      {"name": "Menu", "components": [{"type": "EngineSounds", "motorSound": "Truck", )" + fields + "}]}]}";
  };
  auto source = [](const std::string& fields) {
    return R"({"objects": [{"name": "Truck", "components": [{"type": "AudioSource", )" + fields + "}]}]}";
  };
  const std::string at = R"(test.json: object "Menu", component "EngineSounds", )";
  const struct {
    std::string scene, error;
  } cases[] = {
      {menu(R"("startEngine": "horn", "engine": "run", "stopEngine": "stop")"),
       at + R"(field "startEngine": sound clip 'horn': no horn.wav in )" + clips.string()},
      {menu(R"("startEngine": "start", "stopEngine": "stop")"),
       at + R"(field "engine": missing reference (sound clip name))"},
      {menu(R"("startEngine": 3, "engine": "run", "stopEngine": "stop")"),
       at + R"(field "startEngine": expected a sound clip name, e.g. "engine")"},
      {source(R"("clip": "run", "volume": 1.5)"),
       R"(test.json: object "Truck", component "AudioSource", field "volume": expected a number in 0..1, not 1.5)"},
      {source(R"("pitch": 0)"),
       R"(test.json: object "Truck", component "AudioSource", field "pitch": expected a number in 0.015625..16, not 0)"},
      {R"({"objects": [], "audio": {"volume": 2}})",
       R"(test.json: section "audio": field "volume": expected a number in 0..1)"},
  };
  for (const auto& c : cases) {
    std::string error = loadError(c.scene);
    // Only the beginning is compared, because the message for a missing clip goes on after the
    // first folder with the next one.
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
  }
  // The game's own clips, built into the sounds folder, load by name.
  load(menu(R"("startEngine": "engine_start", "engine": "engine", "stopEngine": "engine_stop")"));
  EXPECT_NEAR(find<EngineSounds>("Menu")->engine.length(), 1.0, 1e-3);
}

TEST_F(SoundScene, WithoutADeviceTheGameRunsSilentlyAndSaysSoOnce) {
  std::vector<std::string> warnings;
  // Collects warnings alone, and keeps the sink that was set before so it can be put back.
  Log::Sink previous = Log::setSink([&](LogLevel level, const std::string& m) {
    if (level == LogLevel::Warning) warnings.push_back(m);
  });
  // Built by hand and not through start(), which can't name a device.
  engine = std::make_unique<Engine>(EngineSettings{}, registry);
  AudioSettings settings;
  settings.device.deviceName = "no such sound card";
  settings.soundFolders = {clips};
  output = addAudioSystem(*engine, settings);
  const char* scene = R"({"objects": [
    {"name": "Truck", "components": [{"type": "AudioSource", "clip": "run", "loop": true, "playOnAwake": true}]}]})";
  // Two scenes on one engine: a warning given per scene or per source would be counted twice.
  for (int i = 0; i < 2; ++i) {
    load(scene);
    engine->runFrame(1.0f / 60);
    auto* truck = find<AudioSource>("Truck");
    truck->PlayOneShot(truck->clip);
    // 100 lies above the upper limit of 16 and is pulled down to it.
    truck->setPitch(100.0f);
    EXPECT_FALSE(truck->isPlaying());
    EXPECT_EQ(truck->pitch(), 16.0f) << "the pitch is held to its range with no device as with one";
  }
  // Put back before the ASSERT below, which may return from the test: the sink refers to the local
  // `warnings` and must not outlive it.
  Log::setSink(previous);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("sound: no audio device 'no such sound card'", 0), 0u) << warnings[0];
}

TEST_F(SoundScene, DestroyingASourceOrLeavingTheSceneSilencesIt) {
  START_OR_SKIP();
  const char* scene = R"({"objects": [
    {"name": "Pump", "components": [{"type": "AudioSource", "clip": "run", "loop": true, "playOnAwake": true}]}]})";
  load(scene);
  // Makes sure the pump is heard at first; without this the silence afterwards would prove
  // nothing.
  ASSERT_GT(rms(frameAndListen()), 0.05);
  engine->scene()->find("Pump")->destroy();
  EXPECT_LT(rms(frameAndListen()), 1e-4);

  load(scene);
  ASSERT_GT(rms(frameAndListen()), 0.05);
  // Loading a scene without objects replaces the old one, and its looping source must go with it.
  load(R"({"objects": []})");
  EXPECT_LT(rms(frameAndListen()), 1e-4);
}

TEST_F(SoundScene, ASpatialSourceIsHeardFromItsSideOfTheListener) {
  // Two channels, as a side can only be told from left and right apart.
  START_OR_SKIP(2);
  load(R"({"objects": [
    {"name": "Camera", "components": [{"type": "AudioListener"}]},
    {"name": "Pump", "position": [4, 0, 0],
     "components": [{"type": "AudioSource", "clip": "run", "loop": true, "playOnAwake": true, "spatial": true}]}]})");
  // Runs one frame, lets 0.1 s of mix pass unmeasured, then returns the 440 Hz level of the next
  // 0.1 s on the left and on the right.
  auto sides = [&] {
    engine->runFrame(1.0f / 60);
    output->device().render(kRate / 10);  // let the move settle
    auto mixed = output->device().render(kRate / 10);
    return std::pair{toneAmplitude(channel(mixed, 2, 0), kRate, 440), toneAmplitude(channel(mixed, 2, 1), kRate, 440)};
  };
  auto [left, right] = sides();
  EXPECT_GT(right, 2 * left) << "+x is to the right of a listener facing +z";

  // Turned by 180 degrees the listener faces -z, so the pump, still at +x, is now on its left.
  engine->scene()->find("Camera")->setLocalEulerAngles({0, 180, 0});  // turned round
  std::tie(left, right) = sides();
  EXPECT_GT(left, 2 * right);

  // Not spatial, it plays at the listener; spatial again, from its place, which has not moved.
  AudioSource& pump = *find<AudioSource>("Pump");
  // Changed while the source is playing: the flag must take effect with the next frame, without a
  // new Play.
  pump.spatial = false;
  std::tie(left, right) = sides();
  EXPECT_NEAR(left, right, 0.1 * right);
  pump.spatial = true;
  std::tie(left, right) = sides();
  EXPECT_GT(left, 2 * right);
}

}  // namespace
}  // namespace halvaro
