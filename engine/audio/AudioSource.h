// A sound source on a scene object: its own clip (played, looped, stopped) and
// one-shots played over it. A source sounds only while it is enabled and its object
// active; going inactive stops it, and with playOnAwake becoming active starts it.
//
//   motorSound->PlayOneShot(startEngine);          // over whatever plays
//   motorSound->clip = engine; motorSound->Play(); // make it the own clip and start it
//   motorSound->setPitch(1.3f);                    // at once, also mid-play
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/BoundedFloat.h"
#include "engine/scene/Component.h"

namespace halvaro {

template <class T>
class ClassInfo;
class AudioOutput;
class AudioSystem;
namespace audio {
class AudioSource;
}

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  // --- Scene settings ---
  AudioClip clip;            // the own clip; may be left out. A new clip stops the old one.
  bool loop = false;         // the own clip repeats
  bool playOnAwake = false;  // starts the own clip whenever the source becomes active
  bool spatial = false;      // heard from its object's position (mono clips); else alike everywhere

  // --- Operations ---
  // Starts the own clip from its beginning; restarts it if it plays.
  void Play();
  // Plays `clip` once over whatever the source plays, at volume() x volumeScale.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
  // Stops the own clip and every one-shot.
  void Stop();
  // True while the own clip or a one-shot sounds (false without a sound device).
  bool isPlaying() const;

  float pitch() const { return pitch_.value; }
  void setPitch(float pitch);  // 1 as recorded, 2 an octave up; kept in [1/64, 16]
  float volume() const { return volume_.value; }
  void setVolume(float volume);  // linear gain, kept in [0, 1]

  void onLoad() override;
  void onDestroy() override;
  static void describe(ClassInfo<AudioSource>& c);

 private:
  friend class AudioSystem;
  // The backend voice, made on first use; nullptr in a scene without an audio system.
  audio::AudioSource* voice();
  // Once a frame, from the audio system: active-state changes, clip, loop, position.
  void frameEnd();

  struct VolumeRange { static constexpr float min = 0, max = 1; };
  struct PitchRange { static constexpr float min = 1.0f / 64, max = 16; };
  struct DistanceRange { static constexpr float min = 0.01f, max = 1e5f; };  // metres
  BoundedFloat<VolumeRange> volume_{1};
  BoundedFloat<PitchRange> pitch_{1};
  BoundedFloat<DistanceRange> minDistance_{5};    // metres: full volume up to here (spatial)
  BoundedFloat<DistanceRange> maxDistance_{200};  // metres: no quieter beyond here
  std::shared_ptr<AudioOutput> output_;         // declared before voice_: outlives it
  std::unique_ptr<audio::AudioSource> voice_;
  AudioSystem* system_ = nullptr;
  bool attached_ = false;
  bool wasActive_ = false;
  uint64_t placedAt_ = 0;  // its object's pose stamp when the voice was placed
  // What the voice was last given (its own clip, loop, a place), so that the checks of
  // every frame read this component alone.
  const audio::AudioClip* clipGiven_ = nullptr;
  bool loopGiven_ = false, placed_ = false;
};

}  // namespace halvaro
