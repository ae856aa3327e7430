#pragma once
// The audio manager's sources. A source is handed out for one sound and comes back to the free
// queue only once that sound has finished, so sounds that overlap each get their own source.
// The pool never shrinks: it settles at the most sounds the game ever plays at once.
#include <cstdint>
#include <deque>
#include <list>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace game {

class AudioSourcePool {
public:
    // New sources are created on objects under `owner` (the audio manager's object).
    explicit AudioSourcePool(engine::GameObject& owner) : owner_(&owner) {}

    std::deque<engine::Ref<engine::AudioSource>> audioSources;  // free, next one first
    std::list<engine::Ref<engine::AudioSource>> inuse;          // handed out, oldest first
    std::int64_t lastCheckFrame = -1;

    // Plays `clip` (null plays nothing) on a free source, or a new one when none is free.
    engine::AudioSource* Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    // About the oldest in-use source that holds `clip`; false when there is none.
    bool IsPlaying(const std::shared_ptr<engine::AudioClip>& clip);
    bool IsMute(const std::shared_ptr<engine::AudioClip>& clip);
    void Stop(const std::shared_ptr<engine::AudioClip>& clip);

private:
    // Sources whose sound has finished go back to the free queue, in the order they were handed out.
    void CheckInUse();
    engine::AudioSource* GetInUse(const std::shared_ptr<engine::AudioClip>& clip);

    engine::Ref<engine::GameObject> owner_;
};

}  // namespace game
