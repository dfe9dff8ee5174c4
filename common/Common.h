// The game's shared helpers: constant-speed steps, vector equality, the lamp and
// indicator colours, and rotations from Euler angles in degrees.
#pragma once

#include "common/Colors.h"
#include "common/EulerAngles.h"
#include "common/MoveTowards.h"
#include "common/VectorEquality.h"
