// The page's services for the engine's platform layer in the web build: what a
// phone's browser offers in place of the desktop's programs.
#pragma once

#include <string>

namespace halvaro::web {

// Opens the URL in a new tab (the page's own window.open; a store or mail link goes to
// whatever the phone has for it).
void openUrl(const std::string& url);
// The browser's share sheet where it has one, else the clipboard; false when neither
// took the text.
bool shareText(const std::string& text);
// Writes the stored files (the data folder, kept in the browser's IndexedDB) through to
// the browser's storage now, so that a save just before the tab is closed is kept.
void persistStoredFiles();

}  // namespace halvaro::web
