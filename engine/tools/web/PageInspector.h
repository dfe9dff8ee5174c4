// What the browser tests read of the running game from the page, and nothing they
// can change with it (their input comes as touches, a player's way):
//
//   Module.halvaroPrint("Trailer:ZKTTrailer.connected_Bool")  // "true", as --print
//   Module.halvaroRect("Canvas/Play")  // {x, y, width, height}: CSS pixels from the top-left
//
// Both answer null when the expression or the object is not there (yet): the tests
// poll them.
#pragma once

namespace halvaro {

class Engine;

// The engine must outlive the page's use of it (in the browser it never goes).
void exposeToPage(Engine& engine);

}  // namespace halvaro
