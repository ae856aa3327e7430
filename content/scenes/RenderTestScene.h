#pragma once
// "RenderTest": a stretch of road with everything the renderer draws (lit low-poly props in
// both worlds' colours, fog, sky, glass, sparks, world text, a sprite, floating numbers and a
// HUD with rounded buttons, fill bars and rich text). `destiny --scene RenderTest` shows it; the
// render tests and the draw-call figures use it until the level scenes fill up.
namespace engine { class Engine; }

namespace content {

inline constexpr const char* kRenderTestScene = "RenderTest";
void RegisterRenderTestScene(engine::Engine& engine);

}  // namespace content
