/*
 * Reads the settings from JSON and checks them by one table, kRules, which pairs each field name
 * with its member, its test and the wording for a refusal. load reads the text and hands it to
 * parse, which checks keys and types, fills a local object and runs check on it before *out is
 * touched. The link builders join the stored values as they are and rely on those checks.
 */
#include "common/GameSettings.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/InputFile.h"

namespace halvaro {

namespace {

// Plain ASCII ranges: the answer does not depend on the locale, and an accented letter is refused.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Empty parts are kept, so callers can refuse them: "a..b" gives "a", "" and "b", and an empty
// text gives one empty part. The parts are views into s and must not outlive its characters.
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool allDigits(std::string_view s) {
  // Also true for an empty text; isHostName has refused empty labels before it asks.
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

struct FieldRule {
  const char* name;
  std::string GameSettings::*member;
  bool (*valid)(std::string_view);
  const char* form;
};

const FieldRule kRules[] = {
    {"applicationId", &GameSettings::applicationId, isReverseDomainName,
     "an identifier in reverse-domain form, like \"com.example.game\""},
    {"storeWebHost", &GameSettings::storeWebHost, isHostName,
     "a host name without scheme or path, like \"store.example.com\""},
    {"contactEmail", &GameSettings::contactEmail, isPlainEmailAddress,
     "a plain e-mail address, like \"name@example.com\" (no display name, no \"mailto:\")"},
    {"adUnitId", &GameSettings::adUnitId, isAdUnitId,
     "\"ca-app-pub-\", 16 digits, \"/\" and 10 digits (38 characters)"},
    {"testDeviceId", &GameSettings::testDeviceId, isTestDeviceId, "32 upper-case hexadecimal digits"},
};

}  // namespace

bool isReverseDomainName(std::string_view id) {
  if (id.size() > GameSettings::kMaxApplicationIdLength) return false;
  auto parts = split(id, '.');
  if (parts.size() < 2) return false;
  for (auto p : parts) {
    // "com.2d.game" fails here: its second part begins with a digit.
    if (p.empty() || !isLetter(p[0])) return false;
    for (char c : p)
      if (!isLetter(c) && !isDigit(c) && c != '_') return false;
  }
  return true;
}

bool isHostName(std::string_view host) {
  if (host.empty() || host.size() > 253) return false;
  auto labels = split(host, '.');
  // A single label such as "localhost" is refused.
  if (labels.size() < 2) return false;
  for (auto l : labels) {
    if (l.empty() || l.size() > 63 || l.front() == '-' || l.back() == '-') return false;
    for (char c : l)
      if (!isLetter(c) && !isDigit(c) && c != '-') return false;
  }
  return !allDigits(labels.back());  // "10.0.0.1" is an address, not a host name
}

bool isPlainEmailAddress(std::string_view address) {
  size_t at = address.find('@');
  if (at == std::string_view::npos || address.find('@', at + 1) != std::string_view::npos) return false;
  std::string_view local = address.substr(0, at), host = address.substr(at + 1);
  if (local.empty() || local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != std::string_view::npos)
    return false;
  for (char c : local)
    if (!isLetter(c) && !isDigit(c) && c != '.' && c != '_' && c != '%' && c != '+' && c != '-') return false;
  // An address ending in '@' leaves an empty host, which isHostName refuses.
  return isHostName(host);
}

std::string GameSettings::check() const {
  // Stops at the first fault, in table order.
  for (const FieldRule& r : kRules) {
    const std::string& value = this->*r.member;
    if (!r.valid(value))
      return std::string("field \"") + r.name + "\": " + InputFile::quoted(value) + " is not " + r.form;
  }
  return "";
}

bool GameSettings::parse(const std::string& text, const std::string& file, GameSettings* out, std::string* error) {
  nlohmann::json j;
  if (!InputFile::parseJson(text, file, &j, error, 8)) return false;
  if (!j.is_object()) return *error = file + ": not a JSON object", false;
  for (auto& [key, value] : j.items()) {
    bool known = false;
    // Unknown names are refused before missing ones are looked for, so a misspelt field is
    // reported under the name written in the file.
    for (const FieldRule& r : kRules) known = known || key == r.name;
    if (!known) return *error = file + ": unknown field " + InputFile::quoted(key), false;
  }
  GameSettings s;
  for (const FieldRule& r : kRules) {
    if (!j.contains(r.name)) return *error = file + ", field \"" + r.name + "\": missing (" + r.form + ")", false;
    if (!j[r.name].is_string()) return *error = file + ", field \"" + r.name + "\": expected a string", false;
    s.*r.member = j[r.name].get<std::string>();
  }
  if (std::string why = s.check(); !why.empty()) return *error = file + ", " + why, false;
  *out = std::move(s);
  return true;
}

bool GameSettings::load(const std::string& file, GameSettings* out, std::string* error) {
  std::string text;
  // The note is added to what read left in *error.
  if (!InputFile::read(file, &text, error, kMaxFileBytes)) return *error += " (the game's settings file)", false;
  return parse(text, file, out, error);
}

// Needs no escaping: a checked applicationId holds nothing but letters, digits, dots and
// underscores.
std::string GameSettings::storeLink() const { return "market://details?id=" + applicationId; }

std::string GameSettings::storeWebAddress() const {
  return "https://" + storeWebHost + "/store/apps/details?id=" + applicationId;
}

}  // namespace halvaro
