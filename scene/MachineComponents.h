// The machine components the selector switches on and off: the road vehicles' own,
// the crane's and the hook's, and a stand-in for the outriggers until their code lands.
#pragma once

#include "crane/ZKTCompactCrane.h"
#include "hoist/ZKTCompactHook.h"
#include "vehicles/ZKTCompactCar.h"
#include "scene/standins/ZKTCompactSupport.h"
#include "vehicles/ZKTTruckController.h"
