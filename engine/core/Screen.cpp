/*
 * Keeps the screen and app loop settings in one process-wide record, which the static getters and
 * setters read and write without checking values or calling a device. The exception is Quit, which
 * passes the request to the running World and so throws when none exists.
 */
#include "engine/core/Screen.h"

#include "engine/core/World.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1080, height = 1920;
    bool safeAreaSet = false;
    ScreenRect safeArea;
    SleepTimeout sleep = SleepTimeout::SystemSetting;
    int targetFrameRate = -1;
    bool multiTouch = true;
};
ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
void Screen::SetResolution(int width, int height) {
    State().width = width;
    State().height = height;
}
// Until SetSafeArea is called, the area follows the resolution: with the defaults it is 0, 0,
// 1080, 1920. After that the stored rectangle is returned as it is, even when the resolution
// changes.
ScreenRect Screen::safeArea() {
    auto& s = State();
    if (s.safeAreaSet) return s.safeArea;
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void Screen::SetSafeArea(ScreenRect area) {
    State().safeArea = area;
    State().safeAreaSet = true;
}
SleepTimeout Screen::sleepTimeout() { return State().sleep; }
void Screen::SetSleepTimeout(SleepTimeout timeout) { State().sleep = timeout; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
bool Application::multiTouchEnabled() { return State().multiTouch; }
void Application::SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }
void Application::Quit() { World::Get().RequestQuit(); }

}  // namespace engine
