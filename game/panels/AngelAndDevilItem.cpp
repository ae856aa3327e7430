/*
 * Shows one skin and passes its clicks on to the panel. Init has to run first, because it supplies
 * the id and the panel that the other methods use. A click does not change the frame here: the
 * panel's SelectItem decides, then calls SetSelectItemActive on the old and the new item.
 */
#include "game/panels/AngelAndDevilItem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/panels/AngelAndDevilPanel.h"

namespace game {
namespace {

std::shared_ptr<engine::Sprite> LoadPicture(const std::string& name) {
    auto sprite = ResourcesManager::Load<engine::Sprite>(ResourcesType::Sprite, name);
    // The item still works without its picture; say which one is missing so content can be fixed.
    if (!sprite) engine::Log::Warning("skin panel: no sprite Sprite/" + name);
    return sprite;
}

}  // namespace

void AngelAndDevilItem::Init(int id, AngelAndDevilPanel* panel) {
    selectItemButton->AddListener([this] { SelectItemButton(); });
    _ID = id;
    angelAndDevilPanel = panel;
    angelImage->sprite = LoadPicture("Angel_" + std::to_string(id));
    devilImage->sprite = LoadPicture("Devil_" + std::to_string(id));
}

void AngelAndDevilItem::SelectItemButton() {
    angelAndDevilPanel->SelectItem(_ID);
    VibrateClassScript::GetInstancee()->Haptic(engine::HapticType::Selection);
}

void AngelAndDevilItem::RefreshItem(bool unlocked, float selectID) {
    isUnlock = unlocked;
    angelImage->gameObject().SetActive(unlocked);
    devilImage->gameObject().SetActive(unlocked);
    lockTextObjhect->SetActive(!unlocked);
    // A locked skin is not framed even if its id is the stored choice. Small whole ids compare
    // exactly as floats.
    SetSelectItemActive(unlocked && selectID == static_cast<float>(_ID));
}

void AngelAndDevilItem::SetSelectItemActive(bool value) {
    selectImage->color = value ? kSelectedColor : kIdleColor;
    if (selectMark) selectMark->SetActive(value);
}

}  // namespace game
