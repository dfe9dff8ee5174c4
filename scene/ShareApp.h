// The share button: hands a subject and a text with the game's store address to the
// phone's share sheet (on the desktop: the clipboard).
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class ShareApp : public Component {
 public:
  void onLoad() override;
  void shareText();
  static void describe(ClassInfo<ShareApp>& c);

  const std::string& shareSubject() const { return subject; }
  const std::string& shareBody() const { return body; }

 private:
  void fill();
  std::string subject = "Halvaro";
  std::string body;  // "I share this wonderfull app + <store web address> "
};

}  // namespace halvaro
