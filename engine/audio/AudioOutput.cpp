/*
 * Opens the run's device and clip library; a device that stays silent is logged as a warning.
 */
#include "engine/audio/AudioOutput.h"

#include "engine/base/Log.h"

namespace halvaro {

AudioOutput::AudioOutput(const AudioSettings& settings) : device_(settings.device), clips_(settings.soundFolders) {
  if (device_.audible()) Log::info("sound: " + device_.description());
  else Log::warning("sound: " + device_.error());
}

}  // namespace halvaro
