// The display's frame loop: frame(dt) runs once a display refresh, with the real
// seconds since the last frame (capped at 0.1 s), until it returns false.
//
// Desktop: a plain loop; runMainLoop returns when frame says so.
// Browser: the page calls frame from its animation frames and runMainLoop never
// returns: main's stack is reused afterwards, so whatever frame uses must live on the
// heap, owned by frame itself.
#pragma once

#include <functional>

namespace halvaro {

void runMainLoop(std::function<bool(float dt)> frame);

}  // namespace halvaro
