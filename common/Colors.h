// The game's lamp and indicator colours, 8-bit RGBA.
#pragma once

#include "engine/base/Math.h"

namespace halvaro::colors {

// Crane motion lamps and outrigger corner lamps.
inline constexpr Color32 kLampWorking{0, 255, 2, 255};   // working, or corner picked
inline constexpr Color32 kLampRefused{255, 185, 0, 255}; // refused, or corner left out
// The crane's power lamp.
inline constexpr Color32 kPowerOn{86, 253, 80, 255};
inline constexpr Color32 kPowerOff{255, 255, 255, 255};
// The vehicles' indicators (lights, turn signals, brake, coupling).
inline constexpr Color32 kIndicatorOn{72, 255, 76, 245};
inline constexpr Color32 kIndicatorBrake{255, 64, 64, 245};
inline constexpr Color32 kIndicatorOff{255, 255, 255, 245};
// Level buttons of the level menu: white caption when unlocked, half grey when locked.
inline constexpr Color32 kCaptionUnlocked{255, 255, 255, 255};
inline constexpr Color32 kCaptionLocked{128, 128, 128, 255};

}  // namespace halvaro::colors
