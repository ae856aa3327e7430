/*
 * Registers the art in one call, passing the same engine to the picture, sky, wing and runner
 * registrations.
 */
#include "content/art/Art.h"

#include "content/art/Runner.h"
#include "content/art/Sky.h"
#include "content/art/UiSprites.h"
#include "content/art/Wings.h"

namespace content {

void RegisterArt(engine::Engine& engine) {
    RegisterUiSprites(engine);
    RegisterSkyArt(engine);
    RegisterWingArt(engine);
    RegisterRunnerArt(engine);
}

}  // namespace content
