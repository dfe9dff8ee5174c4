// The immediate-mode GUI (Dear ImGui): labels, horizontal sliders and buttons at
// pixel rectangles, drawn into the HUD batch by our own HUD pass (no GL backend).
// Call begin, the widgets, then end, once a frame.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/backend/HudBatch.h"
#include "engine/render/backend/WindowInput.h"

struct ImGuiContext;

namespace halvaro::render {

struct GuiInput {
  glm::vec2 pointer{-1e6f, -1e6f};  // pixels from the top-left; far away = no pointer
  std::array<bool, 3> buttons{};    // primary (or the first touch), secondary, middle
  float wheel = 0;                  // steps this frame
  static GuiInput fromWindow(const WindowInput& in);
};

class GuiLayer {
 public:
  // `fontPixels` is the text height at a scale of 1. Without `textures` (no display)
  // the widgets still take input and lay themselves out, and nothing is drawn.
  static std::unique_ptr<GuiLayer> create(TextureStore* textures, const std::string& fontPath, float fontPixels,
                                          std::string* error);
  ~GuiLayer();
  GuiLayer(const GuiLayer&) = delete;
  GuiLayer& operator=(const GuiLayer&) = delete;

  // dt in seconds; screen in framebuffer pixels.
  void begin(const GuiInput& input, float dt, glm::ivec2 screen);
  void label(const PixelRect& r, std::string_view text);
  // True on the frame the button is clicked (pressed and released over it).
  bool button(const PixelRect& r, std::string_view text);
  // A horizontal slider from `from` (left end) to `to` (right end; may be below `from`).
  // True when the value changed this frame.
  bool slider(const PixelRect& r, float* value, float from, float to);
  // Finishes the frame and appends its drawing to `hud` (if any), on top of what is there.
  void end(HudBatch* hud);
  // The pointer was over a widget or held one in the last frame: the game should ignore it.
  bool wantsPointer() const { return wantsPointer_; }

  // What the last frame showed, in call order (for tests and scripts to read the screen).
  struct Widget {
    enum class Kind { Label, Button, Slider } kind;
    PixelRect rect;
    std::string text;  // a label's or button's caption; a slider's value
  };
  const std::vector<Widget>& widgets() const { return shown_; }

 private:
  GuiLayer() = default;
  void noteHover();  // after a button or slider: is the pointer on it
  ImGuiContext* ctx_ = nullptr;
  TextureStore* textures_ = nullptr;
  TextureId fontTexture_ = 0;
  int nextId_ = 0;
  bool inFrame_ = false;
  bool wantsPointer_ = false;
  bool overWidget_ = false;  // this frame, so far
  std::vector<uint32_t> indices_;  // scratch
  std::vector<Widget> building_, shown_;
};

}  // namespace halvaro::render
