/*
 * Carries out a source's calls in OpenAL: one AL source plays the own clip and a pool of voices
 * plays the one-shots. Settings are stored in the object and pushed to AL, so a voice made or
 * reused later starts with the current pitch, volume and position. While main_ is 0 there is
 * nothing to drive, and the setters only update the stored values. Public calls make the context
 * current before they touch AL; the private helpers rely on their caller for that.
 */
#include "engine/audio/backend/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/backend/AudioClip.h"
#include "engine/audio/backend/AudioDevice.h"

namespace halvaro::audio {

namespace {
constexpr float kMinPitch = 1.0f / 64;
constexpr float kMaxPitch = 16.0f;

unsigned newSource() {
  // Clears any earlier error, so the check below sees only what alGenSources did.
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  return alGetError() == AL_NO_ERROR ? id : 0;  // out of sources: this voice stays silent
}
}  // namespace

AudioSource::AudioSource(AudioDevice& device) : device_(device) {
  ++device_.liveSources_;
  if (!device_.audible()) return;
  device_.makeCurrent();
  main_ = newSource();
  if (main_) applyAll(main_, 1);
}

AudioSource::~AudioSource() {
  if (device_.audible()) {
    device_.makeCurrent();
    // Sources go before the clips they hold, so no buffer is freed while attached.
    for (Voice& v : oneShots_) alDeleteSources(1, &v.id);
    if (main_) alDeleteSources(1, &main_);
  }
  --device_.liveSources_;
}

void AudioSource::applyAll(unsigned id, float volumeScale) const {
  alSourcef(id, AL_PITCH, pitch_);
  // The cap acts on the product, so a scale above 1 can lift a lowered volume: 0.5 x 1.5 plays at
  // 0.75, while 0.8 x 1.5 is cut to 1.
  alSourcef(id, AL_GAIN, std::min(volume_ * volumeScale, 1.0f));
  alSourcef(id, AL_REFERENCE_DISTANCE, referenceDistance_);
  alSourcef(id, AL_MAX_DISTANCE, maximumDistance_);
  if (position_) {
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(id, AL_POSITION, position_->x, position_->y, position_->z);
  } else {
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0, 0, 0);
  }
}

bool AudioSource::sounding(unsigned id) const {
  ALint state = AL_STOPPED;
  alGetSourcei(id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  if (clip == clip_) return;
  if (main_) {
    device_.makeCurrent();
    // OpenAL refuses a new buffer on a playing source, so it is stopped first.
    alSourceStop(main_);
    alSourcei(main_, AL_BUFFER, ALint(device_.bufferFor(clip)));
  }
  // The old clip is let go only after the AL source has stopped using its buffer.
  clip_ = std::move(clip);
}

void AudioSource::play() {
  if (!main_ || !clip_) return;
  device_.makeCurrent();
  alSourcei(main_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
  alSourceRewind(main_);
  alSourcePlay(main_);
}

// Prefers a voice that has finished, then a new one below the limit, then the one with the lowest
// serial, which the caller cuts off. With a limit of 8, a ninth overlapping shot takes over the
// first one's voice. If AL has no source left to give, the new shot is dropped. The pointer holds
// only until oneShots_ next grows.
AudioSource::Voice* AudioSource::freeVoice() {
  for (Voice& v : oneShots_)
    if (!sounding(v.id)) return &v;
  if (int(oneShots_.size()) < device_.settings().maxOneShotsPerSource) {
    unsigned id = newSource();
    if (!id) return nullptr;
    oneShots_.push_back(Voice{id, nullptr, 1, 0});
    return &oneShots_.back();
  }
  return &*std::min_element(oneShots_.begin(), oneShots_.end(),
                            [](const Voice& a, const Voice& b) { return a.serial < b.serial; });
}

void AudioSource::playOnce(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  assert(std::isfinite(volumeScale));
  if (!main_ || !clip) return;
  device_.makeCurrent();
  Voice* v = freeVoice();
  if (!v) return;
  alSourceStop(v->id);
  alSourcei(v->id, AL_BUFFER, ALint(device_.bufferFor(clip)));
  v->clip = std::move(clip);  // released only after the source holds the new buffer
  // Stored without volume_ mixed in, so setVolume can work out the gain again mid-play.
  v->volumeScale = std::max(volumeScale, 0.0f);
  v->serial = ++serial_;
  applyAll(v->id, v->volumeScale);
  // A looping voice would never finish and so never come free for reuse.
  alSourcei(v->id, AL_LOOPING, AL_FALSE);
  alSourcePlay(v->id);
}

void AudioSource::stop() {
  if (!main_) return;
  device_.makeCurrent();
  alSourceStop(main_);
  for (Voice& v : oneShots_) alSourceStop(v.id);
}

bool AudioSource::isPlaying() const {
  if (!main_) return false;
  device_.makeCurrent();
  if (sounding(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return sounding(v.id); });
}

void AudioSource::setPitch(float pitch) {
  assert(std::isfinite(pitch));
  pitch_ = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (!main_) return;
  device_.makeCurrent();
  alSourcef(main_, AL_PITCH, pitch_);
  for (Voice& v : oneShots_) alSourcef(v.id, AL_PITCH, pitch_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (!main_) return;
  device_.makeCurrent();
  alSourcei(main_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::setVolume(float volume) {
  assert(std::isfinite(volume));
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (!main_) return;
  device_.makeCurrent();
  alSourcef(main_, AL_GAIN, volume_);
  for (Voice& v : oneShots_) alSourcef(v.id, AL_GAIN, std::min(volume_ * v.volumeScale, 1.0f));
}

void AudioSource::setPosition(std::optional<glm::vec3> position) {
  position_ = position;
  if (!main_) return;
  device_.makeCurrent();
  applyAll(main_, 1);
  for (Voice& v : oneShots_) applyAll(v.id, v.volumeScale);
}

void AudioSource::setDistances(float reference, float maximum) {
  assert(reference > 0 && maximum >= reference);
  referenceDistance_ = reference;
  maximumDistance_ = maximum;
  // Passes the unchanged position because setPosition runs applyAll, which also sends both
  // distances.
  setPosition(position_);
}

}  // namespace halvaro::audio
