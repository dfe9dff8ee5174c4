// The machine components the selector switches on and off: the road vehicles' own,
// the crane's, and stand-ins for the outriggers and hook until their code lands.
#pragma once

#include "crane/ZKTCompactCrane.h"
#include "vehicles/ZKTCompactCar.h"
#include "scene/standins/ZKTCompactHook.h"
#include "scene/standins/ZKTCompactSupport.h"
#include "vehicles/ZKTTruckController.h"
