/*
 * Turns a recorded run into checked lines of text and back. addFrame gathers the encoded input
 * frame by frame and folds empty frames into repeats; text() lays out header, frames and end line,
 * and writeFile stores them. parse walks the same order, testing each line's check, then the frame
 * count and the digest of the lines above the end. Frame tokens are decoded onto a running input
 * state that starts from header.before, so steps make sense only in order from the first.
 */
#include "engine/scene/Replay.h"
#include "engine/base/InputFile.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace halvaro {

namespace {

void putLine(std::string* out, const std::string& content) {
  *out += content;
  *out += " ~";
  *out += Replay::lineCheck(content);
  *out += '\n';
}

std::string floatText(double v, bool single) {
  return single ? replayNumber(static_cast<float>(v)) : replayNumber(v);
}

// The whole text has to be the number: for an integer, "12x" gives false although *v already holds
// 12, so *v counts only on true. An integer too large for T fails too, and base is used for
// integers only.
template <class T>
bool readNumber(std::string_view s, T* v, int base = 10) {
  if (s.empty()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    return readReplayNumber(s, v);
  } else {
    auto r = std::from_chars(s.data(), s.data() + s.size(), *v, base);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}

std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  // With <= an empty text or a trailing space still gives an empty word, so the result has at
  // least one entry and parse can read w[0]. Two spaces in a row also give an empty word, which
  // changes the word counts parse tests.
  while (pos <= s.size()) {
    size_t end = s.find(' ', pos);
    if (end == std::string_view::npos) end = s.size();
    out.push_back(s.substr(pos, end - pos));
    pos = end + 1;
  }
  return out;
}

}  // namespace

std::string Replay::lineCheck(std::string_view content) {
  uint64_t h = replayDigest(content);
  char buf[4];
  // Folds four bytes of the digest into one by XOR, those at bits 0, 8, 16 and 32: for
  // 0x0000000400030201 that is 1 ^ 2 ^ 3 ^ 4 = 4, written "04". The buffer holds the two digits
  // and the terminator.
  std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned>((h ^ (h >> 8) ^ (h >> 16) ^ (h >> 32)) & 0xff));
  return buf;
}

double Replay::duration() const {
  ReplayInput s = header.before;
  double total = 0;
  std::string ignored;
  for (const Step& step : steps) {
    // An empty step keeps the state, so its frames last as long as the one before: a frame of 0.02
    // s and then a repeat of 3 add up to 0.08 s.
    if (!step.tokens.empty()) decodeReplayInput(step.tokens, &s, &ignored);
    total += double(s.dt) * step.repeat;
  }
  return total;
}

// A run of empty frames becomes one step: a frame with tokens and three empty ones give two steps,
// the second with repeat 3, and a frameCount of 4. The first frame needs tokens, since parse
// refuses a file that opens with a repeat.
void Replay::addFrame(const std::string& tokens) {
  ++frameCount;
  if (tokens.empty() && !steps.empty() && steps.back().tokens.empty()) {
    ++steps.back().repeat;
    return;
  }
  steps.push_back({tokens, 1});
}

std::string Replay::text() const {
  std::string out;
  const ReplayHeader& h = header;
  putLine(&out, "halvaro-replay " + std::to_string(kVersion));
  putLine(&out, "scene " + escapeReplayText(h.scene));
  putLine(&out, "step " + floatText(h.fixedDeltaTime, true) + " " + floatText(h.maxFrameTime, true));
  putLine(&out, "bindings " + hex64(h.bindings));
  for (const auto& [path, digest] : h.files) putLine(&out, "file " + escapeReplayText(path) + " " + hex64(digest));
  for (const auto& [key, value] : h.prefs) putLine(&out, "prefs " + escapeReplayText(key) + " " + std::to_string(value));
  putLine(&out, "clock " + floatText(h.realTime, false));
  putLine(&out, "timescale " + floatText(h.timeScale, true));
  for (const auto& [name, value] : h.states) putLine(&out, "state " + escapeReplayText(name) + " " + escapeReplayText(value));
  // Written as the change from a default input, which is also what parse decodes it onto; an empty
  // result leaves the bare word.
  std::string before = encodeReplayInput(ReplayInput{}, h.before);
  putLine(&out, before.empty() ? "before" : "before " + before);
  putLine(&out, "frames");
  for (const Step& s : steps) putLine(&out, s.tokens.empty() ? "*" + std::to_string(s.repeat) : s.tokens);
  // Covers the lines so far with their checks and line breaks, but not the end line that carries
  // it.
  const uint64_t digest = replayDigest(out);
  putLine(&out, "end " + std::to_string(frameCount) + " " + hex64(endHash) + " " + hex64(digest));
  return out;
}

bool Replay::writeFile(const std::string& path, std::string* error) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::path dir = fs::path(path).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
  // The text goes to a neighbouring file that is renamed when complete, so a failed write leaves
  // an earlier replay at path as it was.
  const std::string tmp = path + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    const std::string t = text();
    out.write(t.data(), static_cast<std::streamsize>(t.size()));
    // Pushes buffered bytes out now, so that a full disk shows in the test below.
    out.flush();
    if (!out) {
      fs::remove(tmp, ec);
      return *error = path + ": the replay cannot be written", false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return *error = path + ": the replay cannot be written (" + ec.message() + ")", false;
  }
  return true;
}

bool Replay::readFile(const std::string& path, Replay* out, std::string* error) {
  std::string text;
  if (!InputFile::read(path, &text, error)) return false;
  return parse(text, path, out, error);
}

// Works on a local Replay and moves it to *out only at the very end, so a refused file leaves *out
// untouched.
bool Replay::parse(const std::string& text, const std::string& file, Replay* out, std::string* error) {
  Replay r;
  ReplayHeader& h = r.header;
  enum class Part { Version, Header, Frames, Done } part = Part::Version;
  size_t pos = 0;
  int number = 0;
  ReplayInput scratch;  // every frame line is read once here, so playback cannot fail later
  bool sawScene = false;
  while (pos < text.size()) {
    ++number;
    const size_t start = pos;
    const size_t eol = text.find('\n', pos);
    auto where = [&] { return file + ": line " + std::to_string(number) + " (byte " + std::to_string(start) + "): "; };
    if (part == Part::Done) return *error = where() + "text after the end line", false;
    if (eol == std::string::npos)
      return *error = file + ": truncated at byte " + std::to_string(text.size()) + " (line " + std::to_string(number) +
                      " is cut short)",
             false;
    pos = eol + 1;
    const std::string_view line(text.data() + start, eol - start);
    const size_t tilde = line.rfind(" ~");
    // The check takes four characters, " ~" and two hex digits. The search runs from the end, so
    // the content may itself contain " ~".
    if (tilde == std::string_view::npos || line.size() - tilde != 4)
      return *error = where() + (number == 1 ? "not a replay file" : "the line has no check"), false;
    const std::string_view content = line.substr(0, tilde);
    if (lineCheck(content) != line.substr(tilde + 2))
      return *error = where() + (number == 1 ? "not a replay file" : "corrupt (the line does not match its check)"), false;
    const std::vector<std::string_view> w = words(content);
    auto bad = [&](const std::string& why) { return *error = where() + why, false; };
    std::string name, value;

    if (part == Part::Version) {
      int version = 0;
      if (w.size() != 2 || w[0] != "halvaro-replay" || !readNumber(w[1], &version)) return bad("not a replay file");
      if (version != kVersion)
        return bad("a replay of format version " + std::to_string(version) + " (this build reads version " +
                   std::to_string(kVersion) + ")");
      part = Part::Header;
    } else if (part == Part::Header) {
      const std::string_view key = w[0];
      if (key == "frames" && w.size() == 1) {
        if (!sawScene) return bad("the header names no scene");
        scratch = h.before;
        part = Part::Frames;
      } else if (key == "scene" && w.size() == 2 && unescapeReplayText(w[1], &h.scene) && !h.scene.empty()) {
        sawScene = true;
      } else if (key == "step" && w.size() == 3) {
        // Written as !(x > 0) so that NaN is refused as well.
        if (!readNumber(w[1], &h.fixedDeltaTime) || !readNumber(w[2], &h.maxFrameTime) || !(h.fixedDeltaTime > 0) ||
            !(h.maxFrameTime > 0))
          return bad("\"step\" needs the fixed step and the longest frame in seconds");
      } else if (key == "bindings" && w.size() == 2) {
        if (!readNumber(w[1], &h.bindings, 16)) return bad("\"bindings\" needs a digest");
      } else if (key == "file" && w.size() == 3) {
        uint64_t d = 0;
        if (!unescapeReplayText(w[1], &name) || name.empty() || !readNumber(w[2], &d, 16))
          return bad("\"file\" needs a scene file and its digest");
        h.files[name] = d;
      } else if (key == "prefs" && w.size() == 3) {
        int v = 0;
        if (!unescapeReplayText(w[1], &name) || !readNumber(w[2], &v)) return bad("\"prefs\" needs a key and a whole number");
        h.prefs[name] = v;
      } else if (key == "clock" && w.size() == 2) {
        if (!readNumber(w[1], &h.realTime) || !(h.realTime >= 0)) return bad("\"clock\" needs seconds");
      } else if (key == "timescale" && w.size() == 2) {
        if (!readNumber(w[1], &h.timeScale) || !(h.timeScale >= 0 && h.timeScale <= kMaxTimeScale))
          return bad("\"timescale\" needs a number from 0 to " + floatText(kMaxTimeScale, true));
      } else if (key == "state" && w.size() == 3) {
        if (!unescapeReplayText(w[1], &name) || !unescapeReplayText(w[2], &value)) return bad("\"state\" needs a name and a value");
        h.states[name] = value;
      } else if (key == "before") {
        std::string why;
        ReplayInput b;
        // "before " is 7 characters but the bare word has 6; the min keeps substr from throwing
        // and gives an empty text.
        if (!decodeReplayInput(content.substr(std::min(content.size(), size_t(7))), &b, &why))
          return bad("\"before\": " + why);
        // Frame time and actions belong to a single frame, so they are not carried into the first
        // one.
        b.dt = 0;
        b.actions.clear();
        h.before = b;
      } else {
        return bad("unknown header entry \"" + std::string(content.substr(0, 40)) + "\"");
      }
    } else if (part == Part::Frames) {
      if (w[0] == "end") {
        uint64_t frames = 0, hash = 0, digest = 0;
        if (w.size() != 4 || !readNumber(w[1], &frames) || !readNumber(w[2], &hash, 16) || !readNumber(w[3], &digest, 16))
          return bad("\"end\" needs the frame count, the scene hash and the digest");
        if (frames != r.frameCount)
          return bad("the end line counts " + std::to_string(frames) + " frames, the file holds " +
                     std::to_string(r.frameCount));
        // Catches whole lines lost, swapped or repeated, which would each still match their own
        // check.
        if (digest != replayDigest(std::string_view(text.data(), start)))
          return bad("corrupt (the digest of the lines above does not match)");
        r.endHash = hash;
        part = Part::Done;
      } else if (content[0] == '*') {
        uint32_t n = 0;
        if (w.size() != 1 || !readNumber(content.substr(1), &n) || n == 0) return bad("a repeat needs a frame count");
        if (r.frameCount == 0) return bad("a repeat before the first frame");
        // frameCount stays at or below kMaxFrames, so the difference cannot go below zero, and no
        // sum is formed that could overflow.
        if (n > kMaxFrames - r.frameCount) return bad("more than " + std::to_string(kMaxFrames) + " frames");
        r.steps.push_back({"", n});
        r.frameCount += n;
      } else {
        std::string why;
        // Decodes onto the state the line before left; a repeat changes nothing in it.
        if (!decodeReplayInput(content, &scratch, &why)) return bad(why);
        if (r.frameCount == 0 && content.starts_with("=")) return bad("the first frame has no frame time");
        if (r.frameCount == kMaxFrames) return bad("more than " + std::to_string(kMaxFrames) + " frames");
        r.steps.push_back({std::string(content), 1});
        ++r.frameCount;
      }
    }
  }
  if (part != Part::Done)
    return *error = file + ": truncated at byte " + std::to_string(text.size()) + " (line " + std::to_string(number + 1) +
                    "): no end line",
           false;
  *out = std::move(r);
  return true;
}

}  // namespace halvaro
