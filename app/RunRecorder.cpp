#include "app/RunRecorder.h"

#include "engine/scene/Engine.h"

namespace halvaro {

RunRecorder::RunRecorder(Engine& engine, std::string recordFile, std::string archiveDir)
    : engine_(engine), recordFile_(std::move(recordFile)), archive_(std::move(archiveDir)) {
  recorder_.setOnSceneLoaded([this](Engine& e) { sceneLoaded(e); });
  engine.setInputTap(&recorder_);
}

bool RunRecorder::isLevel(const std::string& name) {
  if (name.size() <= 5 || name.compare(0, 5, "Level") != 0) return false;
  return name.find_first_not_of("0123456789", 5) == std::string::npos;
}

void RunRecorder::sceneLoaded(Engine& engine) {
  if (!recordFile_.empty()) {  // one replay for the whole run, from the first scene
    if (!recorder_.recording()) recorder_.begin(engine);
    return;
  }
  if (recorder_.recording()) archive_.save(recorder_.finish(engine));  // ends with this load
  if (isLevel(engine.scene()->name())) recorder_.begin(engine);
}

bool RunRecorder::current(Replay* out) const {
  if (!recorder_.recording()) return false;
  *out = recorder_.snapshot(engine_);
  return true;
}

bool RunRecorder::finish(std::string* error) {
  if (!recorder_.recording()) return recordFile_.empty() ? true : (*error = "--record: nothing was recorded", false);
  Replay r = recorder_.finish(engine_);
  if (engine_.inputTap() == &recorder_) engine_.setInputTap(nullptr);
  if (recordFile_.empty()) {
    archive_.save(r);  // a refusal of the disk is logged; the run itself went well
    return true;
  }
  return r.writeFile(recordFile_, error);
}

}  // namespace halvaro
