#pragma once
// What the last frame drawn cost, for tools inside the game (the debug console's live panel).
// The renderer writes it after every frame; without a renderer it stays at zero.
#include <cstdint>

namespace engine {

struct FrameStats {
    static inline int drawCalls = 0;
    static inline std::int64_t triangles = 0;
};

}  // namespace engine
