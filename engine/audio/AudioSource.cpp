/*
 * Connects a scene component to a backend voice that does the sounding. The voice is made once, at
 * load or at the first Play or PlayOneShot, and the source then joins the audio system, whose
 * frameEnd calls it each frame. Setters store a value and pass it on if a voice exists; clip, loop
 * and spatial are plain fields, so frameEnd compares them with what the voice was last given.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/AudioSource.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Scene.h"

namespace halvaro {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::describe(ClassInfo<AudioSource>& c) {
  c.field("clip", &AudioSource::clip).optional();
  c.field("volume", &AudioSource::volume_);
  c.field("pitch", &AudioSource::pitch_);
  c.field("loop", &AudioSource::loop);
  c.field("playOnAwake", &AudioSource::playOnAwake);
  c.field("spatial", &AudioSource::spatial);
  c.field("minDistance", &AudioSource::minDistance_);
  c.field("maxDistance", &AudioSource::maxDistance_);
  c.operation("Play", &AudioSource::Play);
  c.operation("Stop", &AudioSource::Stop);
}

audio::AudioSource* AudioSource::voice() {
  // Marked before the lookup, so a scene without an audio system is asked once and later calls
  // return null at once.
  if (!attached_) {
    attached_ = true;
    if (AudioSystem* system = scene().system<AudioSystem>()) {
      system_ = system;
      output_ = system->sharedOutput();
      voice_ = std::make_unique<audio::AudioSource>(output_->device());
      voice_->setVolume(volume_.value);
      voice_->setPitch(pitch_.value);
      voice_->setLoop(loop);
      loopGiven_ = loop;
      // The maximum is raised to the minimum if the scene has them crossed: 300 with the default
      // 200 becomes 300 and 300.
      voice_->setDistances(minDistance_.value, std::max(maxDistance_.value, minDistance_.value));
      system->add(this);
    }
  }
  return voice_.get();
}

void AudioSource::onLoad() { voice(); }

void AudioSource::onDestroy() {
  if (voice_) voice_->stop();
}

void AudioSource::Play() {
  // A call on an inactive source is dropped, not kept for later.
  if (!isActiveAndEnabled()) return;
  if (audio::AudioSource* v = voice()) {
    v->setClip(clip.data());
    v->setLoop(loop);
    // Noted here so that frameEnd does not hand over the same clip again.
    clipGiven_ = clip.data().get();
    loopGiven_ = loop;
    v->play();
  }
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  if (audio::AudioSource* v = voice()) v->playOnce(oneShot.data(), volumeScale);
}

void AudioSource::Stop() {
  if (voice_) voice_->stop();
}

bool AudioSource::isPlaying() const { return voice_ && voice_->isPlaying(); }

void AudioSource::setPitch(float pitch) {
  assert(std::isfinite(pitch));
  // The limited value is what gets stored, so setPitch(0) makes pitch() return 1/64.
  pitch_.value = std::clamp(pitch, 1.0f / 64, 16.0f);
  if (voice_) voice_->setPitch(pitch_.value);
}

void AudioSource::setVolume(float volume) {
  assert(std::isfinite(volume));
  volume_.value = std::clamp(volume, 0.0f, 1.0f);
  if (voice_) voice_->setVolume(volume_.value);
}

void AudioSource::frameEnd() {
  bool active = isActiveAndEnabled();
  // wasActive_ starts false, so a source active from the outset counts as a change in its first
  // frame, which is what starts playOnAwake.
  if (active != wasActive_) {
    wasActive_ = active;
    if (!active) Stop();
    else if (playOnAwake) Play();
  }
  if (!voice_) return;
  if (clipGiven_ != clip.data().get()) {
    voice_->setClip(clip.data());
    clipGiven_ = clip.data().get();
  }
  if (loopGiven_ != loop) {
    voice_->setLoop(loop);
    loopGiven_ = loop;
  }
  if (spatial) {
    // Placed again only when its object may have moved since.
    const uint64_t stamp = object().poseStamp();
    // placed_ forces the first placement whatever the stamp, and again after spatial was switched
    // off and on.
    if (!placed_ || stamp != placedAt_) {
      voice_->setPosition(AudioSystem::toDeviceSpace(object().position()));
      placedAt_ = stamp;
      placed_ = true;
    }
  } else if (placed_) {
    voice_->setPosition(std::nullopt);
    placed_ = false;
  }
}

}  // namespace halvaro
