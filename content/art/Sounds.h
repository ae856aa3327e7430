#pragma once
// The game's sounds, synthesised in code: no sound files ship with the game.
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
class Engine;
}  // namespace engine

namespace content {

// Registers every clip the game plays in the engine's audioClips registry, under its name
// (game::AudioClipPath). The first call starts synthesising them on a worker thread (a few
// tens of milliseconds in a release build, the music first) and returns at once; finding a
// clip that is not made yet waits for it. Later calls, for later engines, register the same
// clips again.
void RegisterSounds(engine::Engine& engine);

// One clip by name, freshly synthesised; null for a name the game does not use.
std::shared_ptr<engine::AudioClip> SynthesizeSound(std::string_view name);

}  // namespace content
