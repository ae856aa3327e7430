#include "app/FrameLoop.h"

#include <chrono>
#include <thread>

#include "engine/core/Screen.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {
namespace {

// Sleeps until the next frame is due at the game's target rate (60 unless it asks otherwise).
class FramePacer {
public:
    void Wait() {
        int fps = engine::Application::targetFrameRate();
        if (fps <= 0) fps = 60;
        auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        auto now = Clock::now();
        next_ += period;
        // Far behind (a stall, a breakpoint): start afresh rather than rush to catch up.
        if (next_ < now - period) next_ = now;
        std::this_thread::sleep_until(next_);
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point next_ = Clock::now();
};

#ifdef __EMSCRIPTEN__
struct PageLoop {
    std::function<bool()> frame;
    std::function<int()> finish;
};

void PageFrame(void* arg) {
    auto* loop = static_cast<PageLoop*>(arg);
    if (loop->frame()) {
        // The page times its start up to here (app/web/index.html): the browser shows this
        // frame as soon as the callback returns.
        static bool told = false;
        if (!told) emscripten_run_script("if (Module.onFirstFrame) Module.onFirstFrame();");
        told = true;
        return;
    }
    emscripten_cancel_main_loop();
    emscripten_force_exit(loop->finish());
}
#endif

}  // namespace

int RunFrameLoop(const std::function<bool()>& frame, const std::function<int()>& finish, bool paced) {
#ifdef __EMSCRIPTEN__
    // The browser paces the frames to the display (requestAnimationFrame); the loop lives as
    // long as the page does.
    (void)paced;
    static PageLoop loop;
    loop.frame = frame;
    loop.finish = finish;
    emscripten_set_main_loop_arg(PageFrame, &loop, 0, 1);
    return 0;  // not reached: the call above hands the page its loop and leaves main
#else
    FramePacer pacer;
    while (frame())
        if (paced) pacer.Wait();
    return finish();
#endif
}

}  // namespace app
