// The machine components the selector switches on and off. Stand-ins until the
// vehicle, crane, outrigger and hook code lands; then this header includes theirs.
#pragma once

#include "scene/standins/ZKTCompactCar.h"
#include "scene/standins/ZKTCompactCrane.h"
#include "scene/standins/ZKTCompactHook.h"
#include "scene/standins/ZKTCompactSupport.h"
#include "scene/standins/ZKTTruckController.h"
