// The device services the game asks for: opening a URL, quitting, sharing text.
// The desktop form opens URLs with the system's opener (an argument list, never a
// shell); the headless form only records and logs what was asked.
#pragma once

#include <string>
#include <vector>

namespace halvaro {

class Platform {
 public:
  virtual ~Platform();
  virtual void openUrl(const std::string& url);
  virtual void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Every URL asked for, in order (scripts and tests read it).
  const std::vector<std::string>& openedUrls() const { return opened_; }
  // Headless: nothing is started outside the game.
  bool headless = true;
  // The screen is the player's only input (a phone or tablet): no keyboard hints.
  bool touchScreen = false;

 private:
  void reapOpeners();
  std::vector<std::string> opened_;
  std::vector<int> openers_;  // URL openers started and not yet finished
  bool quitRequested_ = false;
};

}  // namespace halvaro
