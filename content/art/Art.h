#pragma once
// Everything the art makes in code, registered with the engine's resources: the runner and its
// items, the wings, clouds and the UI's pictures. Meshes are built once per process and shared,
// so later engines (tests, a content reload) only register them again.
namespace engine { class Engine; }

namespace content {

void RegisterArt(engine::Engine& engine);

}  // namespace content
