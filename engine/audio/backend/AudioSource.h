// A sound source: its own clip (played, looped, stopped) plus one-shots played over
// it. Pitch, volume and position apply to everything the source plays, at once, also
// mid-play. On a silent device every call is accepted and nothing is heard.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

namespace halvaro::audio {

class AudioClip;
class AudioDevice;

class AudioSource {
 public:
  explicit AudioSource(AudioDevice& device);  // the device must outlive the source
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  // Makes `clip` the source's own clip. If the old one was playing it stops;
  // one-shots go on.
  void setClip(std::shared_ptr<const AudioClip> clip);
  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

  // Starts the own clip from its beginning (restarts it if it plays); looping per loop().
  // Does nothing without a clip.
  void play();
  // Plays `clip` once over whatever the source plays, at volume() x volumeScale
  // (capped at 1), without touching the own clip. Never loops.
  void playOnce(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // Stops the own clip and every one-shot.
  void stop();
  // True while the own clip or any one-shot is sounding (always false on a silent device).
  bool isPlaying() const;

  // Playback rate: 1 as recorded, 2 an octave up and twice as fast. Kept in [1/64, 16].
  void setPitch(float pitch);
  float pitch() const { return pitch_; }
  // Whether the own clip repeats (default false); applies also while it plays.
  void setLoop(bool loop);
  bool loop() const { return loop_; }
  // Linear gain 0..1 (default 1).
  void setVolume(float volume);
  float volume() const { return volume_; }

  // World position in metres for a 3D source; nullopt (default) plays it at the
  // listener, unattenuated. Only mono clips are placed; stereo clips play as recorded.
  void setPosition(std::optional<glm::vec3> position);
  const std::optional<glm::vec3>& position() const { return position_; }
  // 3D only: full volume up to `reference` metres, falling as reference/distance
  // beyond it, and no further fall past `maximum` metres. Defaults 5 and 200.
  void setDistances(float reference, float maximum);

 private:
  struct Voice {
    unsigned id = 0;  // OpenAL source
    std::shared_ptr<const AudioClip> clip;
    float volumeScale = 1;
    unsigned long serial = 0;  // start order, to pick the oldest one-shot
  };
  void applyAll(unsigned id, float volumeScale) const;
  bool sounding(unsigned id) const;
  Voice* freeVoice();

  AudioDevice& device_;
  unsigned main_ = 0;  // OpenAL source of the own clip; 0 on a silent device
  std::shared_ptr<const AudioClip> clip_;
  std::vector<Voice> oneShots_;
  unsigned long serial_ = 0;
  float pitch_ = 1;
  float volume_ = 1;
  bool loop_ = false;
  std::optional<glm::vec3> position_;
  float referenceDistance_ = 5;   // metres
  float maximumDistance_ = 200;   // metres
};

}  // namespace halvaro::audio
