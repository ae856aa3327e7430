#pragma once
// Keeps a backend in step with the sources once a frame: volume, mute and master volume
// changes reach the voices, and voices that have played out are released from their sources.
// Play, Stop and Pause reach the backend at once, so a sound starts in the frame it is asked for.
//
// Without a module the sources play on the process-wide silent backend, which needs no
// per-frame work: that is how tests and headless runs go unless they install one.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/runtime/Engine.h"

namespace engine {

class AudioModule : public EngineModule {
public:
    ModuleSlot slot() const override { return ModuleSlot::Audio; }
    explicit AudioModule(std::unique_ptr<AudioBackend> backend);
    ~AudioModule() override;

    AudioBackend& backend() { return *backend_; }
    // Sounds playing on the old backend end; sources play on the new one from their next Play.
    void SetBackend(std::unique_ptr<AudioBackend> backend);

    void OnFrameEnd() override;

private:
    std::unique_ptr<AudioBackend> backend_;
};

// Installs `backend` for `engine` (adding the module, or swapping its backend) and returns the
// module. Call it before the first frame; it is not for use from inside a module callback.
AudioModule& InstallAudioBackend(Engine& engine, std::unique_ptr<AudioBackend> backend);

}  // namespace engine
