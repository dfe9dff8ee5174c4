// The sound backend, without the scene core: devices, clips, sources and the clip
// library. Game code uses engine/audio/Audio.h; the synthesiser and tests use this.
//
//   AudioDevice device;                      // the default output; silent without one
//   if (!device.audible()) log(device.error());
//   ClipLibrary clips;                       // "engine" -> sounds/engine.wav
//   AudioSource motor(device);
//   motor.setClip(clips.find("engine", &error));
//   motor.setLoop(true);
//   motor.play();
//   motor.playOnce(clips.find("engine_start", &error));  // over the running sound
//   motor.setPitch(1.4f);                    // every frame, as the engine speeds up
#pragma once

#include "engine/audio/backend/AudioClip.h"
#include "engine/audio/backend/AudioDevice.h"
#include "engine/audio/backend/AudioSource.h"
#include "engine/audio/backend/ClipLibrary.h"
