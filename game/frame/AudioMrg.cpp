/*
 * Looks up clips by path and hands them to an AudioSourcePool, while two switches kept in the
 * player preferences decide on volume and vibration. Awake has to run before a sound is played,
 * since it creates the pool and reads the switches; Start then applies the volume and loops the
 * background music. The switches are static, so they outlive the component. Stopping and muting go
 * over what AudioSource::FindAll returns, not over the pool's own lists.
 */
#include "game/frame/AudioMrg.h"

#include "engine/runtime/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"
#include "game/frame/AudioClipPath.h"
#include "game/services/PublisherSdk.h"
#include "engine/core/ProcessState.h"

namespace game {
namespace {

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
    return engine::Engine::Get().resources().audioClips.Find(path);
}

}  // namespace

void AudioMrg::Awake() {
    instance = this;
    audioSourcePool = std::make_unique<AudioSourcePool>(gameObject());
    // Only a stored 1 means on: anything else a damaged or older store might hold reads as off.
    isSoundActive = engine::PlayerPrefs::GetInt(isSoundActive_, 1) == 1;
    isVibrateActive = engine::PlayerPrefs::GetInt(isVibrateActive_, 1) == 1;
}

void AudioMrg::Start() {
    UpdateSoundState();
    PlaySound(AudioClipPath::bgm, true);
}

void AudioMrg::OnDestroy() {
    // A newer manager may have taken over the instance in its own Awake; the older one going away
    // must not clear it.
    if (instance == this) instance.Reset();
}

void AudioMrg::PlaySound(const std::string& path, bool loop) {
    audioSourcePool->Play(LoadClip(path), loop);
    UpdateSoundState();
}

bool AudioMrg::IsPlaying(const std::string& path) { return audioSourcePool->IsPlaying(LoadClip(path)); }

bool AudioMrg::IsMute(const std::string& path) { return audioSourcePool->IsMute(LoadClip(path)); }

void AudioMrg::StopSound(const std::string& path) {
    auto clip = LoadClip(path);
    for (engine::AudioSource* source : engine::AudioSource::FindAll())
        if (source->clip == clip && source->isPlaying()) source->Stop();
}

void AudioMrg::MuteSound() {
    for (engine::AudioSource* source : engine::AudioSource::FindAll()) source->mute = true;
}

void AudioMrg::UnMuteSound() {
    for (engine::AudioSource* source : engine::AudioSource::FindAll()) source->mute = false;
}

void AudioMrg::StopAllSound() {
    for (engine::AudioSource* source : engine::AudioSource::FindAll()) source->Stop();
}

void AudioMrg::UpdateSoundState() { engine::AudioListener::SetVolume(isSoundActive ? 1.0f : 0.0f); }

// Static, so it cannot call UpdateSoundState and sets the master volume itself; the switch
// therefore works with no manager alive.
void AudioMrg::ToggleSound(bool active) {
    isSoundActive = active;
    engine::AudioListener::SetVolume(active ? 1.0f : 0.0f);
    engine::PlayerPrefs::SetInt(isSoundActive_, active ? 1 : 0);
}

void AudioMrg::ToggleVibrate(bool active) {
    isVibrateActive = active;
    engine::PlayerPrefs::SetInt(isVibrateActive_, active ? 1 : 0);
}

void AudioMrg::PhoneShock() {
    // The publisher's SDK owns the phone's vibrator (and its permission), so the buzz goes
    // through it rather than through the haptics engine.
    if (isVibrateActive) Services::Sdk().VibrateOnce();
}

void AudioMrg::ResetStatics() {
    instance.Reset();
    isSoundActive = true;
    isVibrateActive = true;
    engine::AudioListener::SetVolume(1);
}
// Ties ResetStatics to the process-wide reset that ResetAppState sets off. The stored preferences
// are not touched by it.
const engine::ForgetAtReset forgetAudioMrg{&AudioMrg::ResetStatics};

}  // namespace game
