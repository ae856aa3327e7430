#pragma once
// The sound device, through SDL2_mixer. Only the app links this (engine_platform).
namespace engine {

class Engine;

// Opens the sound device and makes it the backend the engine's sources play on. When there is
// no device to open (no sound card, SDL_AUDIODRIVER=dummy or disk), logs why and returns false:
// the game then plays on the silent backend, exactly as in a headless run.
// Call once after the engine is created and before its first frame.
bool InstallSdlAudio(Engine& engine);
// The same, for the running engine.
bool InstallSdlAudio();

}  // namespace engine
