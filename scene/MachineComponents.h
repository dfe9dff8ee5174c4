// The machine components the selector switches on and off: the road vehicles' own,
// and stand-ins for the crane, outriggers and hook until their code lands.
#pragma once

#include "vehicles/ZKTCompactCar.h"
#include "scene/standins/ZKTCompactCrane.h"
#include "scene/standins/ZKTCompactHook.h"
#include "scene/standins/ZKTCompactSupport.h"
#include "vehicles/ZKTTruckController.h"
