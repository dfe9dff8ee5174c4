// Sound: the public header of engine/audio.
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

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
