/*
 * Builds the share text from the settings' store address, then sends it through calls shaped like
 * Android's Intent: action, type, subject and text first, startActivity last, since the intent
 * must be complete when it is handed over.
 */
#include "scene/ShareApp.h"

#include "common/GameServices.h"
#include "engine/scene/ClassInfo.h"

namespace halvaro {

void ShareApp::fill() {
  if (GameServices* s = GameServices::of(*this))
    body = "I share this wonderfull app + " + s->settings().storeWebAddress() + " ";
}

void ShareApp::onLoad() { fill(); }

void ShareApp::shareText() {
  // The body is still empty if game services were not found at load, so it is tried again here.
  if (body.empty()) fill();
  GameServices* services = GameServices::of(*this);
  if (!services) return;
  ShareSheet& phone = services->shareSheet();
  const std::string intentClass = ShareSheet::kIntentClass;
  ShareSheet::Handle intent = phone.newObject(intentClass);
  phone.call(intent, "setAction", {phone.staticString(intentClass, "ACTION_SEND")});
  phone.call(intent, "setType", {"text/plain"});
  phone.call(intent, "putExtra", {phone.staticString(intentClass, "EXTRA_SUBJECT"), subject});
  phone.call(intent, "putExtra", {phone.staticString(intentClass, "EXTRA_TEXT"), body});
  ShareSheet::Handle activity = phone.currentActivity();
  phone.call(activity, "startActivity", intent);
}

void ShareApp::describe(ClassInfo<ShareApp>& c) { c.operation("shareText", &ShareApp::shareText); }

}  // namespace halvaro
