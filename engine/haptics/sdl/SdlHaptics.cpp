/*
 * Plays haptics as timed rumbles on an SDL device. InstallSdlHaptics opens the first device that
 * can rumble and hands it to an SdlHaptics, which becomes the installed backend; Play then looks
 * up a pulse for the type and sends it. If no device can be used, the logging backend goes in
 * instead, so a backend is installed on either path.
 */
#include "engine/haptics/sdl/SdlHaptics.h"

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"

namespace engine {
namespace {

struct Pulse {
    float strength;
    Uint32 milliseconds;
};

// Phone haptics are a few milliseconds long; a rumble motor needs a little longer to be felt,
// so these are the shortest pulses that still register, stronger for the heavier kinds.
Pulse PulseFor(HapticType type) {
    switch (type) {
        case HapticType::Selection: return {0.25f, 15};
        case HapticType::SoftImpact: return {0.3f, 20};
        case HapticType::LightImpact: return {0.4f, 20};
        case HapticType::MediumImpact: return {0.6f, 30};
        case HapticType::RigidImpact: return {0.7f, 25};
        case HapticType::HeavyImpact: return {0.9f, 40};
        case HapticType::Success: return {0.5f, 40};
        case HapticType::Warning: return {0.7f, 60};
        case HapticType::Failure: return {0.9f, 80};
    }
    // Reached only for a value outside the enumerators, since the switch has no default.
    return {0.5f, 20};
}

// Owns the open device and the hold on the haptic subsystem that OpenRumble took, and gives both
// up in its destructor.
class SdlHaptics final : public HapticBackend {
public:
    explicit SdlHaptics(SDL_Haptic* device) : device_(device) {}
    ~SdlHaptics() override {
        // The app may have shut SDL down already, taking the device with it.
        if (SDL_WasInit(SDL_INIT_HAPTIC)) {
            // The device is closed before the subsystem it belongs to is released.
            SDL_HapticClose(device_);
            SDL_QuitSubSystem(SDL_INIT_HAPTIC);
        }
    }
    void Play(HapticType type) override {
        Pulse p = PulseFor(type);
        if (SDL_HapticRumblePlay(device_, p.strength, p.milliseconds) != 0)
            Log::Infof("haptic: ", HapticName(type), " (rumble failed: ", SDL_GetError(), ")");
    }

private:
    SDL_Haptic* device_;
};

// On success the subsystem stays initialised for the caller; on failure null is returned and `why`
// holds the reason.
SDL_Haptic* OpenRumble(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        why = SDL_GetError();
        return nullptr;
    }
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) return h;
        SDL_HapticClose(h);
    }
    why = "no haptic device that can rumble";
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

}  // namespace

bool InstallSdlHaptics() {
    std::string why;
    if (SDL_Haptic* device = OpenRumble(why)) {
        const char* name = SDL_HapticName(SDL_HapticIndex(device));
        Log::Infof("haptics: rumbling '", name ? name : "?", "'");
        Haptics::Install(std::make_unique<SdlHaptics>(device));
        return true;
    }
    Log::Infof("haptics: ", why, "; haptics are logged");
    Haptics::Install(std::make_unique<LoggingHaptics>());
    return false;
}

}  // namespace engine
