#pragma once
// The game's audio manager: plays the named clips on pooled sources, keeps the sound and
// vibration switches (stored in the preferences) and applies the sound switch as the master
// volume, so a muted game still plays everything, at volume 0.
#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/frame/AudioSourcePool.h"

namespace game {

class AudioMrg : public engine::Component {
public:
    COMPONENT_CLONE(AudioMrg)
    AudioMrg() = default;
    // A copy gets its own pool when it wakes.
    AudioMrg(const AudioMrg& other) : Component(other) {}

    static inline engine::Ref<AudioMrg> instance;
    static inline bool isSoundActive = true;
    static inline bool isVibrateActive = true;
    static inline const std::string isSoundActive_ = "isSoundActive";
    static inline const std::string isVibrateActive_ = "isVibrateActive";

    std::unique_ptr<AudioSourcePool> audioSourcePool;

    // Plays the clip at `path` among the resources; a path without a clip plays nothing.
    void PlaySound(const std::string& path, bool loop = false);
    bool IsPlaying(const std::string& path);
    bool IsMute(const std::string& path);
    // Stops every playing source in the loaded scenes that holds the clip at `path`.
    void StopSound(const std::string& path);
    void MuteSound();
    void UnMuteSound();
    void StopAllSound();
    // Master volume from the sound switch: 1 on, 0 off.
    void UpdateSoundState();

    static void ToggleSound(bool active);
    static void ToggleVibrate(bool active);
    // One short vibration through the publisher's SDK, when the vibration switch is on.
    void PhoneShock();

    // The game calls these at its button and money effects; they are meant to be silent (the
    // buttons have their own ButtonSound).
    void PlayButtonClick() {}
    void OnPlayMoneyFX() {}

    // Back to a fresh run's switches and master volume (tests, or the app starting over).
    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
