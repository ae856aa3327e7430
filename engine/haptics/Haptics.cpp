/*
 * Passes haptic requests to one replaceable backend while a global switch is on; until another
 * backend is installed, and again after a reset, requests are only logged.
 */
#include "engine/haptics/Haptics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

namespace engine {
namespace {

bool hapticsEnabled = true;

// Built on first use, so it exists even for a caller running during static initialisation.
// Returning the owning pointer by reference lets InstallBackend swap it in place.
std::unique_ptr<HapticBackend>& Installed() {
    static std::unique_ptr<HapticBackend> backend = std::make_unique<LoggingHaptics>();
    return backend;
}

}  // namespace

std::string_view HapticName(HapticType type) {
    switch (type) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
        case HapticType::RigidImpact: return "RigidImpact";
        case HapticType::SoftImpact: return "SoftImpact";
    }
    return "?";
}

void LoggingHaptics::Play(HapticType type) { Log::Info(std::string("haptic: ") + std::string(HapticName(type))); }

void Haptics::Play(HapticType type) {
    if (hapticsEnabled) backend().Play(type);
}

void Haptics::SetEnabled(bool enabled) { hapticsEnabled = enabled; }
bool Haptics::enabled() { return hapticsEnabled; }

HapticBackend& Haptics::backend() { return *Installed(); }

// Null means the logging backend, so backend() has an object to dereference. The previous backend
// is destroyed here, and references obtained from backend() earlier end with it.
void Haptics::InstallBackend(std::unique_ptr<HapticBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<LoggingHaptics>();
}

void Haptics::Reset() {
    InstallBackend(nullptr);
    hapticsEnabled = true;
}
const ForgetAtReset forgetHaptics{&Haptics::Reset};

}  // namespace engine
