#pragma once
// What the game asks of the device screen and the app loop. The app backend applies these.
namespace engine {

enum class SleepTimeout { SystemSetting = -2, NeverSleep = -1 };

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetResolution(int width, int height);  // set by the app when the window changes
    static ScreenRect safeArea();                       // the whole screen on desktop
    static void SetSafeArea(ScreenRect area);
    static SleepTimeout sleepTimeout();
    static void SetSleepTimeout(SleepTimeout timeout);
};

class Application {
public:
    static int targetFrameRate();  // -1: the platform default
    static void SetTargetFrameRate(int fps);
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
    static void Quit();  // ends the app after this frame
};

}  // namespace engine
