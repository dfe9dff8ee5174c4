/*
 * Puts a listener on its scene's audio system at load, if there is one.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"

namespace halvaro {

void AudioListener::onLoad() {
  if (AudioSystem* system = scene().system<AudioSystem>()) system->add(this);
}

}  // namespace halvaro
