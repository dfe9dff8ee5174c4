#include "engine/platform/Platform.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/Browser.h"
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ
#endif

#include "engine/base/Log.h"

namespace halvaro {

Platform::~Platform() { reapOpeners(); }

// Collects the openers that have finished, so none is left as a zombie process.
void Platform::reapOpeners() {
#ifndef __EMSCRIPTEN__
  std::vector<int> running;
  for (int pid : openers_)
    if (waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
  openers_ = std::move(running);
#endif
}

void Platform::openUrl(const std::string& url) {
  opened_.push_back(url);
  Log::info("open URL " + url);
  if (headless) return;
#ifdef __EMSCRIPTEN__
  web::openUrl(url);
#else
  // The URL is one argument of the opener: nothing in it is read by a shell.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  pid_t pid;
  reapOpeners();
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    Log::warning("could not start xdg-open for " + url);
  else
    openers_.push_back(pid);
#endif
}

}  // namespace halvaro
