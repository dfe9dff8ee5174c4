// A sound clip as components hold it: a field set in the scene file by clip name,
// "engine" for sounds/engine.wav. An unknown name is a scene-load error naming the
// field. Clip fields are required unless .optional() follows them in describe().
#pragma once

#include <memory>
#include <string>

#include "engine/audio/backend/AudioClip.h"
#include "engine/scene/FieldTraits.h"

namespace halvaro {

class AudioClip {
 public:
  AudioClip() = default;  // no clip
  AudioClip(std::string name, std::shared_ptr<const audio::AudioClip> data)
      : name_(std::move(name)), data_(std::move(data)) {}

  const std::string& name() const { return name_; }  // as the scene file names it; "" for none
  const std::shared_ptr<const audio::AudioClip>& data() const { return data_; }
  double length() const { return data_ ? data_->seconds() : 0; }  // seconds
  explicit operator bool() const { return data_ != nullptr; }
  bool operator==(const AudioClip& o) const { return data_ == o.data_; }

 private:
  std::string name_;
  std::shared_ptr<const audio::AudioClip> data_;
};

template <>
struct FieldTraits<AudioClip> {
  static constexpr bool requiredByDefault = true;
  static std::string typeName() { return "sound clip name"; }
  // Finds the clip through the scene's audio system (or, without one, the default
  // sound folders).
  static std::string read(const Json& j, AudioClip& clip, LoadContext& ctx);
  static Json write(const AudioClip& clip) { return clip ? Json(clip.name()) : Json(nullptr); }
};

}  // namespace halvaro
