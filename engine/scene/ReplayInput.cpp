/*
 * Turns the difference between two input captures into a line of space-separated tokens and
 * applies such a line to a running capture. Encoder and decoder must change together: each token
 * form written by one is matched by its prefix in the other, and the first token is reserved for
 * the frame time. Numbers go through one pair of helpers that keeps their exact bits, and names
 * through an escape that keeps separators out of them. Lines hold differences, so they must be
 * applied in order to the same starting capture.
 */
#include "engine/scene/ReplayInput.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace halvaro {

namespace {

void putFloat(std::string* out, float v) { *out += replayNumber(v); }
bool readFloat(std::string_view s, float* v) { return readReplayNumber(s, v); }

// The whole text has to be a number: from_chars takes no leading space or plus sign, and the end
// check turns down leftovers such as "3x".
bool readInt(std::string_view s, long* v) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), *v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "x,y"
bool readPair(std::string_view s, Vec2* v) {
  // Only the first comma splits, so "1,2,3" fails when "2,3" is read as y.
  size_t comma = s.find(',');
  return comma != std::string_view::npos && readFloat(s.substr(0, comma), &v->x) &&
         readFloat(s.substr(comma + 1), &v->y);
}

void putPair(std::string* out, Vec2 v) {
  putFloat(out, v.x);
  out->push_back(',');
  putFloat(out, v.y);
}

// Order counts: the same fingers listed in another order are a change.
bool sameFingers(const std::vector<RawInput::Finger>& a, const std::vector<RawInput::Finger>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || !sameBits(a[i].position, b[i].position)) return false;
  return true;
}

}  // namespace

namespace {
// The fewest significant digits (of at most `most`) that read back to the same value.
template <class T>
std::string shortest(T v, int most) {
  char buf[48];
  // For a frame time of 1/60 s, six and seven digits (0.0166667, 0.01666667) read back as other
  // floats and eight (0.016666668) give the same bits. At `most` the text is returned untested,
  // because 9 digits identify any finite float and 17 any finite double.
  for (int digits = 6;; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    T back = 0;
    if (digits >= most || (readReplayNumber(buf, &back) && std::memcmp(&back, &v, sizeof v) == 0)) return buf;
  }
}

template <class T>
bool readNumberText(std::string_view text, T* v) {
  // The view need not end in a zero byte, which strtof needs, hence the copy; the limit of 40
  // keeps it and its terminator inside the buffer. A leading space is refused here because strtof
  // would skip it.
  if (text.empty() || text.size() > 40 || text[0] == ' ') return false;
  char buf[48];
  std::memcpy(buf, text.data(), text.size());
  buf[text.size()] = 0;
  char* end = nullptr;
  // strtof and strtod set errno only on failure, so an old ERANGE would make a good number look
  // out of range.
  errno = 0;
  // A float is parsed by strtof directly: going through double would round twice and could end on
  // a neighbouring value.
  const double d = std::is_same_v<T, float> ? std::strtof(buf, &end) : std::strtod(buf, &end);
  if (end != buf + text.size() || errno == ERANGE || !std::isfinite(d)) return false;  // "nan", "inf" too
  *v = static_cast<T>(d);
  return true;
}
}  // namespace

std::string replayNumber(float v) { return shortest(v, 9); }
std::string replayNumber(double v) { return shortest(v, 17); }
bool readReplayNumber(std::string_view text, float* v) { return readNumberText(text, v); }
bool readReplayNumber(std::string_view text, double* v) { return readNumberText(text, v); }

std::string escapeReplayText(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    // '%' is escaped so that unescaping has one reading, and '~' because it starts the check at
    // the end of a line. The unsigned char keeps bytes above 0x7f from turning negative. '='
    // passes unchanged, which the axis decoding has to allow for.
    if (c <= ' ' || c >= 0x7f || c == '%' || c == '~') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

bool unescapeReplayText(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    // An escape needs two characters after the '%': "%2" at the end of the text is refused, "%20"
    // is not.
    if (i + 2 >= text.size()) return false;
    unsigned v = 0;
    auto r = std::from_chars(text.data() + i + 1, text.data() + i + 3, v, 16);
    if (r.ec != std::errc() || r.ptr != text.data() + i + 3) return false;
    out->push_back(static_cast<char>(v));
    // Skips the two digits; the loop's own step skips the '%'.
    i += 2;
  }
  return true;
}

// Passing an earlier result as h continues that digest, so a text hashed in pieces gives the same
// value as hashed whole. The multiplication wraps modulo 2^64 by design.
uint64_t replayDigest(std::string_view bytes, uint64_t h) {
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::string hex64(uint64_t value) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
  return buf;
}

// Actions of `from` play no part, since they belong to its frame alone. Tokens come out in a fixed
// order, so equal changes give equal text.
std::string encodeReplayInput(const ReplayInput& from, const ReplayInput& to) {
  std::string out;
  auto token = [&out](std::string_view t) {
    if (!out.empty()) out.push_back(' ');
    out += t;
  };
  if (!sameBits(from.dt, to.dt)) {
    std::string t;
    putFloat(&t, to.dt);
    token(t);
  }
  // Only the change to true has a token, so a pointer once seen stays seen.
  if (to.havePointer && !from.havePointer) token("P");
  // Key code 0 is left out here and refused by the decoder.
  for (int k = 1; k < kKeyCount; ++k)
    if (from.raw.keys[k] != to.raw.keys[k]) token((to.raw.keys[k] ? "+" : "-") + keyName(Key{k}));
  if (!sameBits(from.raw.pointer, to.raw.pointer)) {
    std::string t = "p:";
    putPair(&t, to.raw.pointer);
    token(t);
  }
  if (!sameBits(from.raw.scroll, to.raw.scroll)) {
    std::string t = "w:";
    putFloat(&t, to.raw.scroll);
    token(t);
  }
  // Fingers are not compared one by one: any change writes the full list. When the last finger
  // lifts, the token is a bare "t:", which the decoder reads as an empty list.
  if (!sameFingers(from.raw.fingers, to.raw.fingers)) {
    std::string t = "t:";
    for (size_t i = 0; i < to.raw.fingers.size(); ++i) {
      if (i) t.push_back(';');
      t += std::to_string(to.raw.fingers[i].id) + "@";
      putPair(&t, to.raw.fingers[i].position);
    }
    token(t);
  }
  const GamepadState &a = from.raw.gamepad, &b = to.raw.gamepad;
  if (a.connected != b.connected) token(b.connected ? "g:1" : "g:0");
  for (size_t i = 0; i < b.axes.size(); ++i)
    if (!sameBits(a.axes[i], b.axes[i])) {
      std::string t = "ga" + std::to_string(i) + ":";
      putFloat(&t, b.axes[i]);
      token(t);
    }
  for (size_t i = 0; i < b.buttons.size(); ++i)
    if (a.buttons[i] != b.buttons[i]) token((b.buttons[i] ? "gb+" : "gb-") + std::to_string(i));
  if (!sameBits(from.raw.screenSize, to.raw.screenSize)) {
    std::string t = "S:";
    putPair(&t, to.raw.screenSize);
    token(t);
  }
  for (const auto& [name, v] : to.axes) {
    auto old = from.axes.find(name);
    if (old != from.axes.end() && sameBits(old->second, v)) continue;
    std::string t = "a:" + escapeReplayText(name) + "=";
    putFloat(&t, v);
    token(t);
  }
  // An axis no longer held is written as zero, which the decoder takes as an order to erase it.
  for (const auto& [name, v] : from.axes)
    if (!to.axes.count(name)) token("a:" + escapeReplayText(name) + "=0");
  for (const std::string& name : to.buttons)
    if (!from.buttons.count(name)) token("b+:" + escapeReplayText(name));
  for (const std::string& name : from.buttons)
    if (!to.buttons.count(name)) token("b-:" + escapeReplayText(name));
  for (const std::string& action : to.actions) token("!" + escapeReplayText(action));
  // The decoder reads the first token as the frame time, so an unchanged one needs a placeholder:
  // "+W" becomes "= +W". A frame with no change at all stays empty, which is what lets it be
  // folded into a repeat.
  if (!out.empty() && sameBits(from.dt, to.dt)) out = "= " + out;
  return out;
}

// Tokens change *s as they are read, so after a failure it holds the part of the line before the
// bad token.
bool decodeReplayInput(std::string_view line, ReplayInput* s, std::string* error) {
  // Actions last one frame, so even an empty line clears them while keys, axes and buttons carry
  // over.
  s->actions.clear();
  size_t pos = 0;
  bool first = true;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view t = line.substr(pos, end - pos);
    const size_t column = pos + 1;
    // Steps over the space. Two spaces in a row leave an empty token, which is refused below.
    pos = end + 1;
    auto bad = [&](const char* why) {
      *error = "column " + std::to_string(column) + ": " + why + " \"" + std::string(t) + "\"";
      return false;
    };
    if (t.empty()) return bad("an empty token");
    const bool wasFirst = first;
    first = false;
    if (wasFirst) {  // the frame time, or "=" for the last one
      if (t == "=") continue;
      float dt = 0;
      if (!readFloat(t, &dt) || !(dt >= 0) || dt > 10) return bad("not a frame time in seconds:");
      s->dt = dt;
      continue;
    }
    std::string name;
    if (t == "P") {
      s->havePointer = true;
    } else if ((t[0] == '+' || t[0] == '-')) {
      auto key = keyFromName(t.substr(1));
      if (!key || key->code == 0) return bad("no key named");
      s->raw.keys[key->code] = t[0] == '+';
    } else if (t.starts_with("p:")) {
      if (!readPair(t.substr(2), &s->raw.pointer)) return bad("not a pointer position");
    } else if (t.starts_with("w:")) {
      if (!readFloat(t.substr(2), &s->raw.scroll)) return bad("not a wheel value");
    } else if (t.starts_with("t:")) {
      s->raw.fingers.clear();
      std::string_view rest = t.substr(2);
      while (!rest.empty()) {
        size_t semi = rest.find(';');
        // Without a semicolon the count is npos and substr takes all that is left.
        std::string_view f = rest.substr(0, semi);
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        size_t at = f.find('@');
        long id = 0;
        RawInput::Finger finger{0, {0, 0}};
        if (at == std::string_view::npos || !readInt(f.substr(0, at), &id) || !readPair(f.substr(at + 1), &finger.position))
          return bad("not a finger list");
        finger.id = static_cast<int>(id);
        s->raw.fingers.push_back(finger);
      }
    } else if (t == "g:1" || t == "g:0") {
      s->raw.gamepad.connected = t == "g:1";
    } else if (t.starts_with("ga")) {
      size_t colon = t.find(':');
      long i = -1;
      float v = 0;
      if (colon == std::string_view::npos || !readInt(t.substr(2, colon - 2), &i) || i < 0 ||
          i >= static_cast<long>(s->raw.gamepad.axes.size()) || !readFloat(t.substr(colon + 1), &v))
        return bad("not a gamepad axis");
      s->raw.gamepad.axes[i] = v;
    } else if (t.starts_with("gb+") || t.starts_with("gb-")) {
      long i = -1;
      if (!readInt(t.substr(3), &i) || i < 0 || i >= static_cast<long>(s->raw.gamepad.buttons.size()))
        return bad("not a gamepad button");
      s->raw.gamepad.buttons[i] = t[2] == '+';
    } else if (t.starts_with("S:")) {
      if (!readPair(t.substr(2), &s->raw.screenSize)) return bad("not a screen size");
    } else if (t.starts_with("a:")) {
      // The last '=' is the separator, because a name may contain one and a number cannot:
      // "a:x=y=1" sets axis "x=y" to 1. An eq of 2 would mean an empty name.
      size_t eq = t.rfind('=');
      float v = 0;
      if (eq == std::string_view::npos || eq < 3 || !unescapeReplayText(t.substr(2, eq - 2), &name) ||
          !readFloat(t.substr(eq + 1), &v))
        return bad("not a virtual axis value");
      // Keeps the map free of zeros, so an axis at rest and an axis that was never held look the
      // same to the next comparison.
      if (v == 0) s->axes.erase(name);
      else s->axes[name] = v;
    } else if (t.starts_with("b+:") || t.starts_with("b-:")) {
      if (t.size() < 4 || !unescapeReplayText(t.substr(3), &name)) return bad("not a virtual button");
      if (t[1] == '+') s->buttons.insert(name);
      else s->buttons.erase(name);
    } else if (t[0] == '!') {
      if (t.size() < 2 || !unescapeReplayText(t.substr(1), &name)) return bad("not an action");
      s->actions.push_back(name);
    } else {
      return bad("unknown token");
    }
  }
  return true;
}

}  // namespace halvaro
