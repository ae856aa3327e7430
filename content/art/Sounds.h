#pragma once
// The game's sounds, synthesised at start-up: no sound files ship with the game.
#include <memory>
#include <string_view>

namespace engine {
class AudioClip;
class Engine;
}  // namespace engine

namespace content {

// Registers every clip the game plays in the engine's audioClips registry, under its name
// (game::AudioClipPath). The first call synthesises them (a few tens of milliseconds in a
// release build); later calls, for later engines, register the same clips again.
void RegisterSounds(engine::Engine& engine);

// One clip by name, freshly synthesised; null for a name the game does not use.
std::shared_ptr<engine::AudioClip> SynthesizeSound(std::string_view name);

}  // namespace content
