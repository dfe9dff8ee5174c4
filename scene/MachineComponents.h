// The machine components the selector switches on and off: the road vehicles' own, the
// crane's, the outriggers' and the hook's.
#pragma once

#include "crane/ZKTCompactCrane.h"
#include "hoist/ZKTCompactHook.h"
#include "outriggers/ZKTCompactSupport.h"
#include "vehicles/ZKTCompactCar.h"
#include "vehicles/ZKTTruckController.h"
