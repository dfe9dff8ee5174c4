// Drawing: the public header of engine/render for game code.
//
//   Ref<Light> braceBL;               // a lamp, switched by its enabled flag
//   Ref<Material> matLight;           // a shared look
//   Ref<LineRenderer> cable;          // a rope: positions, startWidth, endWidth
//   Ref<Camera> cam;                  // cam->fieldOfView, degrees
//   braceBL->setEnabled(true);
//   matLight->EnableKeyword("_EMISSION");
//   cable->setPositionCount(2); cable->setPosition(0, a); cable->setPosition(1, b);
//
// The immediate-mode GUI, inside a component's onGui():
//   if (auto* gui = scene().system<RenderSystem>()->gui()) {
//     gui->label({25, 25, 150, 50}, "Camera Top Limit");
//     gui->slider({250, 30, 100, 20}, &cameraTopLimit, 50, 150);
//     if (gui->button({w - 100.0f, 25, 75, 50}, "Sphere\nOrbit")) engine().requestScene("SetUpSphereOrbit");
//   }
// Rectangles are GUI pixels from the top-left; screenSize() gives the screen.
//
// app/ calls registerRenderComponents(registry), makes a RenderHost and calls
// addRenderSystem(engine, host) once (see RenderHost.h for the frame loop).
#pragma once

#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderHost.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/backend/GuiLayer.h"
