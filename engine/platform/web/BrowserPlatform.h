// The platform in the browser: a page cannot close itself, so quitting goes back to
// the main menu (the app says how); URLs open in a new tab.
#pragma once

#include <functional>

#include "engine/platform/Platform.h"

namespace halvaro {

class BrowserPlatform : public Platform {
 public:
  explicit BrowserPlatform(std::function<void()> backToMenu) : backToMenu_(std::move(backToMenu)) {}
  void quit() override { backToMenu_(); }

 private:
  std::function<void()> backToMenu_;
};

}  // namespace halvaro
