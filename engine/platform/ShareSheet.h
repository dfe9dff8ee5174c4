// Sharing text through the phone's intent mechanism. The game builds an intent the
// way the phone's platform spells it (a new "android.content.Intent", "setAction" with
// its static ACTION_SEND, "setType", "putExtra", then "startActivity" on the current
// activity) and this layer records every call, in order. Starting an activity with a
// text-sharing intent is where the phone would show its share sheet; on the desktop
// the subject and text go to the clipboard instead (headless: only recorded) and a
// notice "Copied to clipboard" is raised for the screen to show.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace halvaro {

class ShareSheet {
 public:
  static constexpr const char* kIntentClass = "android.content.Intent";
  static constexpr const char* kCopiedNotice = "Copied to clipboard";

  // An object of the platform, by handle (0: none).
  struct Handle {
    int id = 0;
    explicit operator bool() const { return id > 0; }
  };
  // One call as the game made it. Objects appear by name ("android.content.Intent#1",
  // "currentActivity"); static strings by their value.
  struct Call {
    std::string receiver;
    std::string method;  // "new" for a construction
    std::vector<std::string> arguments;
    bool operator==(const Call&) const = default;
  };

  // --- The platform's side, as the game reaches it ---
  Handle newObject(const std::string& className);
  // A public static string of a platform class: ACTION_SEND, EXTRA_SUBJECT and EXTRA_TEXT
  // of the intent class. Anything else is "" (and a warning in the log).
  std::string staticString(const std::string& className, const std::string& name) const;
  Handle currentActivity();
  void call(Handle object, const std::string& method, const std::vector<std::string>& arguments);
  void call(Handle object, const std::string& method, Handle argument);

  // --- What happened ---
  const std::vector<Call>& calls() const { return calls_; }
  // The subject, a line break and the text of the last share; "" before any.
  const std::string& clipboardText() const { return clipboard_; }
  // The notice for the screen, and how many times one was raised (a new one each share).
  const std::string& notice() const { return notice_; }
  int noticeCount() const { return noticeCount_; }

  // Headless: the clipboard copy is recorded, the system's clipboard left alone.
  bool headless = true;
  // Replaces how the desktop's clipboard is written (the window can offer its own);
  // returns whether the copy was made.
  void setClipboardWriter(std::function<bool(const std::string&)> writer) { writer_ = std::move(writer); }

 private:
  struct PlatformObject {
    std::string className;
    std::string name;
    std::string action, type;
    std::map<std::string, std::string> extras;
  };
  PlatformObject* object(Handle h);
  void startActivity(const PlatformObject& intent);

  std::vector<PlatformObject> objects_;  // handle n is objects_[n - 1]
  int activity_ = 0;
  std::vector<Call> calls_;
  std::string clipboard_;
  std::string notice_;
  int noticeCount_ = 0;
  std::function<bool(const std::string&)> writer_;
};

// Puts text on the desktop's clipboard through the first of xclip, wl-copy and xsel
// that runs (started with an argument list, never through a shell).
bool copyToSystemClipboard(const std::string& text);

}  // namespace halvaro
