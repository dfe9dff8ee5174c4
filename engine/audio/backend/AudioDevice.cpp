/*
 * Owns the OpenAL device and context, and keeps one buffer of samples per clip. A failed open does
 * not throw: it leaves context_ null and a reason in error_, and the listener, volume and buffer
 * calls then do nothing, so the game runs on in silence. With a loopback device nothing reaches a
 * sound card and the caller pulls the mix through render. Methods that touch OpenAL objects call
 * makeCurrent first, because OpenAL acts on whichever context is current.
 */
#include "engine/audio/backend/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>  // the loopback device, for tests (the browser's OpenAL has none)
#endif


#include "engine/audio/backend/AudioClip.h"
#include "engine/base/Check.h"

namespace halvaro::audio {

namespace {

ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }

std::string alcErrorText(ALCdevice* device) {
  // Reading the error also clears it, so it is fetched once and kept.
  ALCenum code = alcGetError(device);
  const ALCchar* text = code != ALC_NO_ERROR ? alcGetString(device, code) : nullptr;
  return text ? text : "unknown error";
}

}  // namespace

AudioDevice::AudioDevice(const AudioDeviceSettings& settings) : settings_(settings) {
  HALVARO_CHECK(settings.maxOneShotsPerSource >= 1, "AudioDevice: maxOneShotsPerSource must be >= 1");
  using Output = AudioDeviceSettings::Output;
  if (settings.output == Output::None) {
    error_ = "sound switched off; running without sound";
    return;
  }

  std::vector<ALCint> attributes;
  if (settings.output == Output::Loopback) {
#ifdef __EMSCRIPTEN__
    error_ = "OpenAL loopback is not available in the browser; running without sound";
    return;
#else
    HALVARO_CHECK(settings.loopbackChannels == 1 || settings.loopbackChannels == 2, "AudioDevice: loopbackChannels must be 1 or 2");
    HALVARO_CHECK(settings.loopbackRate >= 8000 && settings.loopbackRate <= 192000, "AudioDevice: settings.loopbackRate >= 8000 && settings.loopbackRate <= 192000");
    // Loopback is an extension, so its presence is tested and its functions are looked up at run
    // time instead of being linked.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      error_ = "OpenAL loopback (ALC_SOFT_loopback) is not available; running without sound";
      return;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    renderSamples_ = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
    ALCdevice* device = open && supported && renderSamples_ ? open(nullptr) : nullptr;
    if (!device) {
      error_ = "cannot open an OpenAL loopback device; running without sound";
      return;
    }
    ALCenum channels = settings.loopbackChannels == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT;
    // Asked before a context is made, since the attributes below demand exactly this rate and
    // layout.
    if (!supported(device, settings.loopbackRate, channels, ALC_FLOAT_SOFT)) {
      alcCloseDevice(device);
      error_ = "OpenAL loopback cannot mix " + std::to_string(settings.loopbackRate) + " Hz float " +
               (settings.loopbackChannels == 1 ? "mono" : "stereo") + "; running without sound";
      return;
    }
    device_ = device;
    loopback_ = true;
    // Plain linear mixing so that tests measure what the sources play.
    attributes = {ALC_FORMAT_CHANNELS_SOFT, channels, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                  ALC_FREQUENCY, settings.loopbackRate, ALC_HRTF_SOFT, ALC_FALSE,
                  ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE};
#endif
  } else {
    const char* name = settings.deviceName.empty() ? nullptr : settings.deviceName.c_str();
    device_ = alcOpenDevice(name);
    if (!device_) {
      error_ = std::string("no audio device") + (name ? " '" + settings.deviceName + "'" : "") +
               " (OpenAL could not open it); running without sound";
      return;
    }
  }
  // OpenAL reads the attributes up to a zero. For ordinary output the list is just that zero,
  // which asks for the defaults.
  attributes.push_back(0);

  ALCcontext* context = alcCreateContext(dev(device_), attributes.data());
  if (!context || !alcMakeContextCurrent(context)) {
    // The error text is fetched while the device is still open, and the context goes before the
    // device it belongs to.
    error_ = "cannot create an OpenAL context (" + alcErrorText(dev(device_)) + "); running without sound";
    if (context) alcDestroyContext(context);
    alcCloseDevice(dev(device_));
    device_ = nullptr;
    return;
  }
  // Set only after everything has succeeded, so a non-null context_ is the sign of a working
  // device. loopback_ alone is not, as it is set earlier.
  context_ = context;
  const ALCchar* deviceName = alcGetString(dev(device_), ALC_ALL_DEVICES_SPECIFIER);
  // The first query depends on an extension and can return null; the second is the older, basic
  // one.
  if (!deviceName) deviceName = alcGetString(dev(device_), ALC_DEVICE_SPECIFIER);
  const ALchar* renderer = alGetString(AL_RENDERER);
  description_ = std::string(renderer ? renderer : "OpenAL") + " on '" + (deviceName ? deviceName : "?") + "'";
  if (loopback_)
    description_ += " (loopback, " + std::to_string(settings.loopbackRate) + " Hz, " +
                    std::to_string(settings.loopbackChannels) + " ch)";
}

AudioDevice::~AudioDevice() {
  // OpenAL refuses to delete a buffer that is still attached to a source, so the sources have to
  // go first.
  HALVARO_CHECK(liveSources_ == 0, "destroy every AudioSource before its AudioDevice");
  if (!context_) return;
  makeCurrent();
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  // A context must not be current when it is destroyed.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(ctx(context_));
  alcCloseDevice(dev(device_));
}

void AudioDevice::makeCurrent() {
  // The current context is shared by the whole process, so another AudioDevice may have switched
  // it. It is changed only when it differs.
  if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(ctx(context_));
}

void AudioDevice::setListener(const glm::vec3& position, const glm::vec3& forward, const glm::vec3& up) {
  if (!context_) return;
  makeCurrent();
  // OpenAL takes the facing and the up vector as six floats in this order.
  const ALfloat orientation[6] = {forward.x, forward.y, forward.z, up.x, up.y, up.z};
  alListener3f(AL_POSITION, position.x, position.y, position.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

void AudioDevice::setMasterVolume(float volume) {
  if (!context_) return;
  makeCurrent();
  alListenerf(AL_GAIN, volume < 0 ? 0 : volume > 1 ? 1 : volume);
}

void AudioDevice::render(float* interleaved, int frames) {
  // Both are checked because loopback_ stays true when making the context failed.
  HALVARO_CHECK(loopback_ && context_, "render() needs an open loopback device");
  HALVARO_CHECK(frames >= 0, "render: frames must be >= 0");
  makeCurrent();
#ifndef __EMSCRIPTEN__
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_)(dev(device_), interleaved, frames);
#endif
}

std::vector<float> AudioDevice::render(int frames) {
  // frames counts samples per channel: 480 frames in stereo fill 960 floats.
  std::vector<float> out(size_t(frames) * settings_.loopbackChannels);
  render(out.data(), frames);
  return out;
}

unsigned AudioDevice::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
  // Buffer 0 is OpenAL's "no buffer", so it stands for a silent device, no clip and a failed
  // upload alike.
  if (!context_ || !clip) return 0;
  makeCurrent();
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // The table holds clips weakly, so caching does not keep them alive. For a clip that has gone,
    // lock() gives null, which cannot equal the clip asked for.
    if (it->second.clip.lock() == clip) return it->second.id;
    // A clip that has gone left its buffer behind, and a new clip now has its address.
    alDeleteBuffers(1, &it->second.id);
    buffers_.erase(it);
  }
  // Buffers of clips nobody holds any more are attached to no source: free them.
  for (auto i = buffers_.begin(); i != buffers_.end();) {
    if (i->second.clip.expired()) {
      alDeleteBuffers(1, &i->second.id);
      i = buffers_.erase(i);
    } else {
      ++i;
    }
  }
  // Clears an error left by earlier calls, so that the checks below speak for this upload alone.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return 0;
  // OpenAL copies the samples, and the size it wants is in bytes, two per sample.
  alBufferData(id, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples().data(),
               ALsizei(clip->samples().size() * sizeof(int16_t)), clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    return 0;
  }
  // Entered only after a successful upload, so a failed one is tried again at the next call.
  buffers_[clip.get()] = Buffer{clip, id};
  return id;
}

}  // namespace halvaro::audio
