/*
 * Fills one door's sign from its record, reads the sign back into that record, and reports the
 * runner's touch to the pair. SetDoorData has to run first: it stores the id and the pair that the
 * trigger handlers use, and remembers the title and picture as shown. GetDoorData compares the
 * sign with those remembered values, so only what was changed since replaces the record's own text
 * and name.
 */
#include "game/objects/DoorScript.h"

#include <stdexcept>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Sprite.h"
#include "engine/haptics/Haptics.h"
#include "engine/physics/Collider.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/objects/DoorBase.h"

namespace game {

void DoorScript::SetDoorData(std::int32_t id, const DoorData& data, DoorBase* base) {
    _ID = id;
    doorData = data;
    doorBase = base;
    shownTitle_ = SignLines(data.titleText, titleCharsPerLine);
    if (titleText) titleText->text = shownTitle_;
    if (scoreText) {
        // A score of zero counts as good: it reads "+0" in goodScoreColor. Negative numbers bring
        // their own sign.
        scoreText->text = (data.score >= 0 ? "+" : "") + std::to_string(data.score);
        scoreText->color = data.score >= 0 ? goodScoreColor : badScoreColor;
    }
    loadedSprite_ = data.spriteName.empty()
                        ? nullptr
                        : ResourcesManager::Load<engine::Sprite>(ResourcesType::Sprite, data.spriteName);
    loadedSpriteName_ = data.spriteName;
    if (!loadedSprite_ && !data.spriteName.empty())
        engine::Log::Warningf("door \"", data.titleText, "\": no picture Sprite/", data.spriteName);
    if (RewardsSprite) RewardsSprite->sprite = loadedSprite_;
}

const DoorData& DoorScript::GetDoorData() {
    if (titleText && titleText->text != shownTitle_) doorData.titleText = titleText->text;
    if (RewardsSprite) {
        const auto& shown = RewardsSprite->sprite;
        // The same sprite object still on show means the picture was not swapped, so the name it
        // was loaded by goes back into the record.
        if (shown && shown == loadedSprite_)
            doorData.spriteName = loadedSpriteName_;
        else if (shown)
            doorData.spriteName = shown->name;
        // No picture shown: a missing picture keeps its name, so saving does not lose it.
    }
    return doorData;
}

std::string DoorScript::SignLines(const std::string& title, int perLine) {
    if (perLine <= 0) return title;
    // Where each character starts (UTF-8 lead bytes).
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a character and are skipped. Three 3-byte characters
    // give the starts 0, 3 and 6, so a cut can't split one.
    for (size_t i = 0; i < title.size(); ++i)
        if ((static_cast<unsigned char>(title[i]) & 0xC0) != 0x80) starts.push_back(i);
    const size_t count = starts.size(), per = static_cast<size_t>(perLine);
    // An empty title leaves here too, so lines is at least 2 below and the divisions are by a
    // nonzero number.
    if (count <= per) return title;
    const size_t lines = (count + per - 1) / per;
    std::string out;
    size_t at = 0;
    // Seven characters at 3 per line make 3 lines: 7 / 3 is 2 with 1 left over, so they take 2, 2
    // and 3.
    for (size_t line = 0; line < lines; ++line) {
        // The later lines take the leftover characters, one each.
        const size_t take = count / lines + (line >= lines - count % lines ? 1 : 0);
        const size_t from = starts[at], to = at + take < count ? starts[at + take] : title.size();
        if (line) out += '\n';
        out.append(title, from, to - from);
        at += take;
    }
    return out;
}

void DoorScript::OnTriggerEnter(engine::Collider& other) {
    // The flag makes the touch count once per door, however often the runner comes back.
    if (isTriggerEnter || other.gameObject().tag() != "Player") return;
    isTriggerEnter = true;
    if (doorBase) doorBase->DoorOnTriggerEnter(_ID);
    // Both doors answer the runner's touch, the one brushed on the way in as well.
    if (auto* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(engine::HapticType::LightImpact);
    if (auto* audio = AudioMrg::instance.get())
        audio->PlaySound(doorData.score < 0 ? AudioClipPath::game_door_devil : AudioClipPath::game_door_angle);
}

void DoorScript::OnTriggerExit(engine::Collider& other) {
    if (isTriggerExit || other.gameObject().tag() != "Player") return;
    isTriggerExit = true;
    if (doorBase) doorBase->DoorOnTriggerExit(_ID);
}

}  // namespace game
