// The e-mail button: opens the mail program with a message to the makers, its
// subject and body escaped for the link.
#pragma once

#include <string>

#include "engine/scene/Scene.h"

namespace halvaro {

template <class T>
class ClassInfo;

class email : public Component {
 public:
  static constexpr const char* kSubject = "About Halvaro";
  static constexpr const char* kBody = "I would like contact to you for:";

  // Opens "mailto:<address>?subject=<escaped subject>&body=<escaped body>".
  void SendEmail();
  static void describe(ClassInfo<email>& c);

  // Escapes text for a link, byte by byte of its UTF-8: letters, digits and ( ) * - . _ ~
  // stay, a space becomes "%20", every other byte "%" and two lower-case hex digits.
  // Only SendEmail uses it; it is public for its tests.
  static std::string MyEscapeURL(const std::string& url);
};

}  // namespace halvaro
