/*
 * Adds a listener to the button on the same object, if there is one, that plays the click clip.
 */
#include "game/frame/ButtonSound.h"

#include "engine/ui/Button.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"

namespace game {

void ButtonSound::Start() {
    if (auto* button = GetComponent<engine::Button>())
        button->AddListener([] { AudioMrg::instance->PlaySound(AudioClipPath::click_btn, false); });
}

}  // namespace game
