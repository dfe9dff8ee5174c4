/*
 * Builds a mailto link from the settings' contact address and two fixed texts, each escaped in two
 * passes, and hands it to the platform to open.
 */
#include "scene/email.h"

#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"

namespace halvaro {

std::string email::MyEscapeURL(const std::string& url) {
  static const char* kHex = "0123456789abcdef";
  std::string form;  // form encoding first: a space is '+'
  // Unsigned, so a byte of 0x80 or more still indexes kHex from 0 to 15: 0xC3 becomes "%c3".
  for (unsigned char c : url) {
    // '+' is not among the kept characters: it becomes "%2b" here, so the second pass can't take
    // it for a space.
    bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '(' ||
                c == ')' || c == '*' || c == '-' || c == '.' || c == '_' || c == '~';
    if (kept) form += static_cast<char>(c);
    else if (c == ' ') form += '+';
    else form += {'%', kHex[c >> 4], kHex[c & 15]};
  }
  // Mail programs read '+' literally: every '+' left is a space, written "%20".
  std::string out;
  for (char c : form) out += c == '+' ? std::string("%20") : std::string(1, c);
  return out;
}

void email::SendEmail() {
  GameServices* s = GameServices::of(*this);
  if (!s) return;
  std::string subject = MyEscapeURL(kSubject);
  std::string body = MyEscapeURL(kBody);
  engine().platform().openUrl("mailto:" + s->settings().contactEmail + "?subject=" + subject + "&body=" + body);
}

void email::describe(ClassInfo<email>& c) { c.operation("SendEmail", &email::SendEmail); }

}  // namespace halvaro
