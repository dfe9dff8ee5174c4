// Drawing: the public header of engine/render. A GpuContext (window or headless),
// a Renderer that draws a Frame of plain data and then its HudBatch, procedural and
// glTF meshes, and the immediate-mode GUI.
//
//   auto ctx = GpuContext::createHeadless({1280, 720}, 4, &error);
//   auto renderer = Renderer::create({}, &error);
//   MeshId box = renderer->primitive({PrimitiveKind::Box, {1, 1, 1}});
//   Frame frame;  frame.instances.push_back({box, model});
//   renderer->hud().text({20, 20, 300, 40}, "Hello", {});
//   renderer->render(frame, ctx->beginFrame());
//   writePng("out.png", ctx->readPixels(), &error);  ctx->present();
#pragma once

#include "engine/render/BuiltinTextures.h"
#include "engine/render/FrameTypes.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/GpuContext.h"
#include "engine/render/GuiLayer.h"
#include "engine/render/HudBatch.h"
#include "engine/render/ImageIo.h"
#include "engine/render/MeshData.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowInput.h"
#include "engine/render/DemoScenes.h"
