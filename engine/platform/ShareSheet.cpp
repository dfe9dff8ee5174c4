/*
 * Imitates the phone's object calls for sharing text: callers create objects by class name, hold
 * them as numbered handles and call methods by name. Calls that reach a known object are logged,
 * and string calls on an intent also fill in its action, type and extras. Passing that intent to
 * startActivity on the activity object turns its subject and text into clipboard content. The
 * notice is raised only once the copy has succeeded, or at once when headless.
 */
#include "engine/platform/ShareSheet.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/Browser.h"
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>  // environ
#endif


#include "engine/base/Log.h"
#include "engine/base/Check.h"

namespace halvaro {

namespace {
const char* kActivityClass = "activity";
// The intent class's static strings, with the values the phone gives them.
const std::map<std::string, std::string> kIntentStatics = {
    {"ACTION_SEND", "android.intent.action.SEND"},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    {"EXTRA_TEXT", "android.intent.extra.TEXT"},
};

#ifndef __EMSCRIPTEN__
// Runs the program with the text as its standard input and waits for it; true only if the whole
// text was written and the program exited with 0.
bool pipeInto(const char* const argv[], const std::string& text) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], STDIN_FILENO);
  // The child must not keep the write end: while it held one itself, it would never see the end of
  // its input.
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
  if (failed) {
    close(fds[1]);
    return false;
  }
  size_t written = 0;
  // A write may take only part of the text, so each round goes on from the bytes already accepted.
  while (written < text.size()) {
    ssize_t n = write(fds[1], text.data() + written, text.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  // Closing the last write end is what tells the program its input is over, so it has to come
  // before the wait; otherwise each side could wait for the other.
  close(fds[1]);
  int status = 0;
  waitpid(pid, &status, 0);  // the clipboard tools hand the text to a child of their own and return
  return written == text.size() && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif
}  // namespace

bool copyToSystemClipboard(const std::string& text) {
#ifdef __EMSCRIPTEN__
  return web::shareText(text);  // the phone's share sheet, where the browser has one
#else
  const char* xclip[] = {"xclip", "-selection", "clipboard", nullptr};
  const char* wlcopy[] = {"wl-copy", nullptr};
  const char* xsel[] = {"xsel", "--clipboard", "--input", nullptr};
  // Tried in this order until one succeeds; a tool that is not installed simply counts as failed
  // and the next gets its turn.
  for (const char* const* argv : {xclip, wlcopy, xsel})
    if (pipeInto(argv, text)) return true;
  return false;
#endif
}

ShareSheet::PlatformObject* ShareSheet::object(Handle h) {
  // Handles count from 1, so with three objects the ids 1 to 3 map to indexes 0 to 2, and any
  // other id gives null.
  return h.id > 0 && h.id <= static_cast<int>(objects_.size()) ? &objects_[h.id - 1] : nullptr;
}

ShareSheet::Handle ShareSheet::newObject(const std::string& className) {
  // Starts at 1 and adds the objects of the same class made so far, so the second one's name ends
  // in "#2".
  int count = 1;
  for (auto& o : objects_) count += o.className == className;
  objects_.push_back({className, className + "#" + std::to_string(count), "", "", {}});
  calls_.push_back({objects_.back().name, "new", {}});
  return Handle{static_cast<int>(objects_.size())};
}

std::string ShareSheet::staticString(const std::string& className, const std::string& name) const {
  if (className == kIntentClass)
    if (auto it = kIntentStatics.find(name); it != kIntentStatics.end()) return it->second;
  Log::warning("the platform has no static string " + className + "." + name);
  return "";
}

ShareSheet::Handle ShareSheet::currentActivity() {
  // Zero means not made yet; once made, the same activity object is handed out again.
  if (!activity_) {
    objects_.push_back({kActivityClass, "currentActivity", "", "", {}});
    activity_ = static_cast<int>(objects_.size());
  }
  return Handle{activity_};
}

void ShareSheet::call(Handle h, const std::string& method, const std::vector<std::string>& arguments) {
  PlatformObject* o = object(h);
  HALVARO_CHECK(o, "a call on an object the platform never made");
  if (!o) return;
  // Logged before the method is looked at, so a call that only earns a warning below is in the log
  // too.
  calls_.push_back({o->name, method, arguments});
  if (o->className != kIntentClass) return;
  if (method == "setAction" && arguments.size() == 1) o->action = arguments[0];
  else if (method == "setType" && arguments.size() == 1) o->type = arguments[0];
  else if (method == "putExtra" && arguments.size() == 2) o->extras[arguments[0]] = arguments[1];
  else Log::warning("an intent has no method " + method + " taking " + std::to_string(arguments.size()) + " strings");
}

void ShareSheet::call(Handle h, const std::string& method, Handle argument) {
  PlatformObject* o = object(h);
  PlatformObject* arg = object(argument);
  HALVARO_CHECK(o && arg, "a call on or with an object the platform never made");
  if (!o || !arg) return;
  calls_.push_back({o->name, method, {arg->name}});
  // This is the one object call with an effect; other combinations are logged and otherwise
  // ignored.
  if (o->className == kActivityClass && method == "startActivity" && arg->className == kIntentClass)
    startActivity(*arg);
}

void ShareSheet::startActivity(const PlatformObject& intent) {
  if (intent.action != kIntentStatics.at("ACTION_SEND") || intent.type != "text/plain") {
    Log::warning("no application here takes the intent " + intent.action + " of type " + intent.type);
    return;
  }
  // A missing extra counts as empty, but the line break stays: subject "Hi" without a text gives
  // "Hi" and a newline.
  auto extra = [&](const char* name) {
    auto it = intent.extras.find(kIntentStatics.at(name));
    return it == intent.extras.end() ? std::string() : it->second;
  };
  // The desktop has no share sheet: the clipboard stands in for it.
  clipboard_ = extra("EXTRA_SUBJECT") + "\n" + extra("EXTRA_TEXT");
  // Headless stops here before any writer or program is used, yet still raises the notice.
  // Otherwise writer_, when set, takes the place of the system clipboard.
  if (!headless && !(writer_ ? writer_(clipboard_) : copyToSystemClipboard(clipboard_))) {
    Log::warning("could not copy the shared text to the clipboard (no xclip, wl-copy or xsel)");
    return;
  }
  notice_ = kCopiedNotice;
  ++noticeCount_;
  Log::debug("shared: " + clipboard_);
}

}  // namespace halvaro
