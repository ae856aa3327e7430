#pragma once
// Who drives the frames. On the desktop the app does, in a plain loop; in a browser the page
// does (one callback per display refresh), since a page whose script never returns freezes.
#include <functional>

namespace app {

// Calls `frame` until it returns false, then returns what `finish` returns. `paced` sleeps
// between desktop frames to the game's target rate (a window; headless runs go flat out).
//
// In the web build the page's refresh drives `frame` instead and this call never returns to
// its caller: the caller's stack stays as it is, so what `frame` captures by reference stays
// alive. `finish` runs after the last frame and its result becomes the page's exit status.
int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finish, bool paced);

}  // namespace app
