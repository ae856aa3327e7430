#pragma once
// Who drives the frames. On the desktop the app does, in a plain loop; in a browser the page
// does (one callback per display refresh), since a page whose script never returns freezes.
#include <functional>
#include <optional>

#include "app/Options.h"

namespace app {

// Calls `frame` until it returns false, then returns what `finish` returns. `paced` sleeps
// between desktop frames to the game's target rate (a window; headless runs go flat out).
//
// In the web build the page's refresh drives `frame` instead and this call never returns to
// its caller: the caller's stack stays as it is, so what `frame` captures by reference stays
// alive. `finish` runs after the last frame and its result becomes the page's exit status.
int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finish, bool paced);

// `--lose-context`: when the GL context goes and when it comes back. Due() once game time
// reaches the loss; then each frame spent without a context counts toward the duration until
// Over(), which is true once.
class ContextLossPlan {
public:
    explicit ContextLossPlan(std::optional<ContextLossRequest> request) : request_(request) {}
    bool Due(double gameTime) {
        if (!request_ || state_ != State::Waiting || gameTime + 1e-9 < request_->seconds) return false;
        state_ = State::Lost;
        return true;
    }
    bool Over(double frameTime) {
        if (state_ != State::Lost) return false;
        lostFor_ += frameTime;
        if (lostFor_ + 1e-9 < request_->duration) return false;
        state_ = State::Done;
        return true;
    }

private:
    enum class State { Waiting, Lost, Done };
    std::optional<ContextLossRequest> request_;
    State state_ = State::Waiting;
    double lostFor_ = 0;
};

}  // namespace app
