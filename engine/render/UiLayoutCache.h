// The UI layout kept from frame to frame: each canvas is laid out again only when
// something its layout read has changed (see UiCanvasReads), and only below the elements
// that moved when nothing else did; the whole list when the scene's structure or the
// screen changed, or a switch showed or hid a canvas. Touch routing, button aiming and
// drawing share it, so a frame lays out once at most.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/UiLayout.h"

namespace halvaro {

class UiLayoutCache {
 public:
  // The same list as layoutUi(scene, screen) would give now. Valid until the next call.
  const std::vector<UiItem>& layout(Scene& scene, Vec2 screen);
  // Canvases laid out by the last call, in whole or in part (0 when it kept them all).
  int canvasesLaidOut() const { return laidOut_; }
  // Counts the calls that gave a list different from the one before (or may have).
  uint64_t changes() const { return changes_; }

 private:
  struct Laid {
    Canvas* canvas;
    int sortOrder;
    std::vector<UiItem> items;
    UiCanvasReads reads;
  };
  bool sameCanvases(const std::vector<Canvas*>& shown) const;

  const Scene* scene_ = nullptr;
  uint64_t structure_ = 0, switches_ = 0, visibility_ = 0;
  Vec2 screen_{-1, -1};
  std::vector<Laid> canvases_;  // the shown canvases, in drawing order
  std::vector<UiItem> items_;   // all their items, in that order
  int laidOut_ = 0;
  uint64_t changes_ = 0;
};

}  // namespace halvaro
