/*
 * Resolves the clip name in a scene field to a loaded clip, through the scene's audio system or,
 * without one, a temporary library, and reports failure as a non-empty string.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/ClipLibrary.h"
#include "engine/scene/Scene.h"

namespace halvaro {

std::string FieldTraits<AudioClip>::read(const Json& j, AudioClip& clip, LoadContext& ctx) {
  // Null is accepted and leaves the field without a clip.
  if (j.is_null()) {
    clip = AudioClip();
    return "";
  }
  if (!j.is_string()) return "expected a sound clip name, e.g. \"engine\"";
  std::string name = j.get<std::string>(), error;
  if (auto* system = ctx.scene.system<AudioSystem>()) {
    clip = system->findClip(name, &error);
  } else {
    audio::ClipLibrary folders;  // a scene without sound still has its clips checked
    clip = AudioClip(name, folders.find(name, &error));
  }
  return clip ? "" : error;
}

}  // namespace halvaro
