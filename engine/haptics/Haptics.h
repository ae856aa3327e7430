#pragma once
// Short vibrations of the phone. Game code asks for a kind of feedback; a backend turns it into
// something the hardware does. The desktop build rumbles an SDL haptic device when there is
// one (engine/haptics/sdl) and otherwise logs; tests record.
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticType {
    Selection,     // a tick: picking something
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

std::string_view HapticName(HapticType type);

class HapticBackend {
public:
    virtual ~HapticBackend() = default;
    virtual void Play(HapticType type) = 0;
};

// What runs when no device is installed: one info line per haptic, so a desktop run still shows
// where the phone would have buzzed.
class LoggingHaptics : public HapticBackend {
public:
    void Play(HapticType type) override;
};

// Remembers what was played, in order.
class RecordingHaptics : public HapticBackend {
public:
    void Play(HapticType type) override { played.push_back(type); }
    std::vector<HapticType> played;
};

class Haptics {
public:
    // Plays through the installed backend; nothing happens while haptics are switched off.
    static void Play(HapticType type);
    static void Selection() { Play(HapticType::Selection); }
    static void LightImpact() { Play(HapticType::LightImpact); }
    static void Failure() { Play(HapticType::Failure); }

    static void SetEnabled(bool enabled);
    static bool enabled();

    // Replaces the backend; returns it, so a test can keep a handle on its fake.
    template <class T> static T& Install(std::unique_ptr<T> backend) {
        T& ref = *backend;
        InstallBackend(std::move(backend));
        return ref;
    }
    static HapticBackend& backend();
    // Back to the logging backend, switched on (a new run of the app, or a test starting over).
    static void Reset();

private:
    static void InstallBackend(std::unique_ptr<HapticBackend> backend);
};

}  // namespace engine
