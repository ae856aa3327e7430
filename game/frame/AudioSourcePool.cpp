/*
 * Lends audio sources to sounds and takes them back once they fall silent. Play first sweeps
 * finished sources from the in-use list to the free queue, at most once a frame, then takes the
 * front free source or creates one on a child of the owner. The queries and Stop search the in-use
 * list by clip pointer.
 */
#include "game/frame/AudioSourcePool.h"

#include "engine/core/Time.h"

namespace game {

using engine::AudioSource;
using engine::Ref;

engine::AudioSource* AudioSourcePool::Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    // Once a frame is enough: sounds only finish between frames.
    if (lastCheckFrame != engine::Time::frameCount()) {
        lastCheckFrame = engine::Time::frameCount();
        CheckInUse();
    }
    Ref<AudioSource> source;
    if (!audioSources.empty()) {
        source = audioSources.front();
        audioSources.pop_front();
    } else {
        auto* go = engine::GameObject::Create("audio Source", &owner_->transform());
        source = go->AddComponent<AudioSource>();
    }
    inuse.push_back(source);
    source->clip = clip;
    source->loop = loop;
    source->Play();
    return source.get();
}

bool AudioSourcePool::IsPlaying(const std::shared_ptr<engine::AudioClip>& clip) {
    AudioSource* source = GetInUse(clip);
    return source && source->isPlaying();
}

bool AudioSourcePool::IsMute(const std::shared_ptr<engine::AudioClip>& clip) {
    AudioSource* source = GetInUse(clip);
    return source && source->mute;
}

// The stopped source stays in the in-use list until a later sweep from Play moves it to the free
// queue.
void AudioSourcePool::Stop(const std::shared_ptr<engine::AudioClip>& clip) {
    if (AudioSource* source = GetInUse(clip)) source->Stop();
}

void AudioSourcePool::CheckInUse() {
    for (auto it = inuse.begin(); it != inuse.end();) {
        if (*it && !(*it)->isPlaying()) {
            audioSources.push_back(*it);
            // erase returns the following element, so this branch must not advance the iterator
            // again.
            it = inuse.erase(it);
        } else {
            ++it;
        }
    }
}

engine::AudioSource* AudioSourcePool::GetInUse(const std::shared_ptr<engine::AudioClip>& clip) {
    // A source destroyed behind the pool's back is a failure of the caller, as any use of a
    // destroyed object is.
    for (auto& source : inuse)
        if (source->clip == clip) return source.get();
    return nullptr;
}

}  // namespace game
