// Replay files. Each input is read twice: as it is (the line checks and the digest
// refuse a changed byte), then sealed again, every line's check and the end line's
// frame count and digest made to fit, so that what the lines hold is read too. A replay
// that reads is fitted to this build (its scene files, bindings and steps) and played
// for up to five seconds of frames; no object may end up at a position that is not finite.
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

#include "app/GameComponents.h"
#include "common/GameServices.h"
#include "engine/base/Log.h"
#include "engine/render/Render.h"
#include "engine/scene/ClassInfo.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Replay.h"
#include "engine/tools/ReplayPlayer.h"
#include "tests/GameFiles.h"
#include "tests/fuzz/FuzzTarget.h"

using namespace halvaro;

namespace {

const std::string kFile = "fuzz.rpl";

struct Game {
  Game() {
    Log::setSink([](LogLevel, const std::string&) {});  // what a played scene says is not a finding
    registerAllComponents(registry);
    EngineSettings settings;
    const GameFolders folders = test::gameFolders();
    settings.scenesDir = folders.scenes;
    settings.bindingsFile = folders.data + "/bindings.json";
    engine = std::make_unique<Engine>(settings, registry);
    engine->platform().headless = true;  // nothing is started outside the game
    std::string err;
    if (!installGameServices(*engine, folders.data + "/settings.json", &err)) fuzz::finding(err);  // the run-wide state
    host = addAllSystems(*engine, test::headlessOptions(), &err);
    if (!host) fuzz::finding("no systems: " + err);
  }
  ComponentRegistry registry;
  std::unique_ptr<RenderHost> host;
  std::unique_ptr<Engine> engine;
};

// The text with every line closed by its own check, and the end line (when there is
// one) counting the frame lines above it and holding their digest.
std::string sealed(std::string_view text) {
  std::string out;
  uint64_t frames = 0;
  bool inFrames = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    const bool last = eol == std::string_view::npos;
    std::string_view line = text.substr(pos, last ? std::string_view::npos : eol - pos);
    pos = last ? text.size() : eol + 1;
    if (last) {  // a file cut short stays cut short
      out += line;
      break;
    }
    if (line.size() >= 4 && line.substr(line.size() - 4, 2) == " ~") line.remove_suffix(4);
    std::string content(line);
    if (content.starts_with("end ")) {
      const size_t hashAt = content.find(' ', 4);
      const std::string hash = hashAt == std::string::npos ? "0" : content.substr(hashAt + 1, 16);
      content = "end " + std::to_string(frames) + " " + hash + " " + hex64(replayDigest(out));
    } else if (inFrames) {
      uint32_t n = 1;
      if (content.starts_with("*")) std::from_chars(content.data() + 1, content.data() + content.size(), n);
      frames += n;
    }
    inFrames = inFrames || content == "frames";
    out += content + " ~" + Replay::lineCheck(content) + "\n";
  }
  return out;
}

void play(Game& game, Replay replay) {
  Engine& engine = *game.engine;
  replay.header.files.clear();
  replay.header.bindings = engine.bindingsDigest();
  replay.header.fixedDeltaTime = engine.settings().fixedDeltaTime;
  replay.header.maxFrameTime = engine.settings().maxFrameTime;
  ReplayPlayer player;
  std::string err;
  if (!player.start(engine, std::move(replay), kFile, &err)) return fuzz::expectNamed(err, kFile + ":");
  for (int k = 0; k < 300 && !player.done(); ++k) engine.runFrame(0);
  player.stop(engine);
  for (Object* o : engine.scene()->allObjects()) {
    const Vec3 p = o->position();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      fuzz::finding("the playback left \"" + o->path() + "\" at a position that is not finite");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game game;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Replay replay;
  std::string err;
  if (Replay::parse(std::string(text), kFile, &replay, &err)) return play(game, std::move(replay)), 0;
  fuzz::expectNamed(err, kFile + ":");
  if (Replay::parse(sealed(text), kFile, &replay, &err)) return play(game, std::move(replay)), 0;
  fuzz::expectNamed(err, kFile + ":");
  return 0;
}
