#include "engine/platform/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include "engine/scene/Log.h"

extern char** environ;

namespace halvaro {

Platform::~Platform() { reapOpeners(); }

// Collects the openers that have finished, so none is left as a zombie process.
void Platform::reapOpeners() {
  std::vector<int> running;
  for (int pid : openers_)
    if (waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
  openers_ = std::move(running);
}

void Platform::openUrl(const std::string& url) {
  opened_.push_back(url);
  Log::info("open URL " + url);
  if (headless) return;
  // The URL is one argument of the opener: nothing in it is read by a shell.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  reapOpeners();
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    Log::warning("could not start xdg-open for " + url);
  else
    openers_.push_back(pid);
}

}  // namespace halvaro
