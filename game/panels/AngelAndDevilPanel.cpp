#include "game/panels/AngelAndDevilPanel.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/panels/AngelAndDevilItem.h"
#include "game/player/GameDataModel.h"

namespace game {

namespace {

AngelAndDevilItem& ItemOf(engine::GameObject& go) {
    auto* item = go.GetComponent<AngelAndDevilItem>();
    if (!item) throw std::runtime_error("skin panel: the item model " + go.name() + " has no AngelAndDevilItem");
    return *item;
}

}  // namespace

void AngelAndDevilPanel::Init() {
    UIBase::Init();
    gameData = ModelManager::GetModel<GameDataModel>();
    closeButton->AddListener([this] { CloseButton(); });

    const int count = static_cast<int>(gameData->angelAndDevilData.unlockItems.size());
    angelAndDevilItems.clear();
    angelAndDevilItems.emplace_back(&ItemOf(*itemObject));
    // Every copy is made from the template before any item is wired: a copy of a wired item
    // would carry its click listener along and pick the first skin as well as its own.
    auto* first = engine::RectTransform::Of(*itemObject);
    const engine::Vec2 origin = first ? first->anchoredPosition() : engine::Vec2(0);
    const int columns = itemColumns > 0 ? itemColumns : 1;
    for (int index = 1; index < count; ++index) {
        engine::GameObject* copy = engine::Instantiate(*itemObject, &itemParent->transform());
        if (auto* rect = engine::RectTransform::Of(*copy))
            rect->SetAnchoredPosition(origin + engine::Vec2(static_cast<float>(index % columns) * itemSpacing.x,
                                                            -static_cast<float>(index / columns) * itemSpacing.y));
        angelAndDevilItems.emplace_back(&ItemOf(*copy));
    }
    for (int index = 0; index < static_cast<int>(angelAndDevilItems.size()); ++index)
        angelAndDevilItems[static_cast<size_t>(index)]->Init(index, this);
}

void AngelAndDevilPanel::Show() {
    UIBase::Show();
    const AngelAndDevilData& data = gameData->angelAndDevilData;
    for (size_t i = 0; i < angelAndDevilItems.size() && i < data.unlockItems.size(); ++i)
        angelAndDevilItems[i]->RefreshItem(data.unlockItems[i], static_cast<float>(data.selectItemIndex));

    upMoveNumber = kClosedY;
    toMoveNumber = kOpenY;
    itemParent->SetAnchoredPosition({0, 0});
    baseImage->SetAnchoredPosition({0, kClosedY});
    isUpMove = true;
    isClosePanel = false;
    _canvasGroup->interactable = true;
}

void AngelAndDevilPanel::Update() {
    if (!isUpMove) return;
    upMoveNumber = engine::math::MoveTowards(upMoveNumber, toMoveNumber, kSlideSpeed * engine::Time::deltaTime());
    baseImage->SetAnchoredPosition({0, upMoveNumber});
    if (upMoveNumber != toMoveNumber) return;
    isUpMove = false;
    if (!isClosePanel) return;
    isClosePanel = false;
    // This panel goes first: should the side menu fail to open, the level screen is at least
    // not left under a panel that no longer reacts.
    UIManager& ui = UIManager::Instance();
    ui.CloseUI(PanelName::AngelAndDevilPanel);
    ui.OpenUI(PanelName::MainScenePanel);
}

void AngelAndDevilPanel::CloseButton() {
    _canvasGroup->interactable = false;
    toMoveNumber = kClosedY;
    isUpMove = true;
    isClosePanel = true;
    VibrateClassScript::GetInstancee()->Haptic(engine::HapticType::Selection);
}

void AngelAndDevilPanel::SelectItem(int _ID) {
    AngelAndDevilData& data = gameData->angelAndDevilData;
    if (_ID == data.selectItemIndex) return;
    const int count = static_cast<int>(data.unlockItems.size());
    if (_ID < 0 || _ID >= count) {
        engine::Log::Warning("skin panel: there is no skin " + std::to_string(_ID) + " (skins 0.." +
                             std::to_string(count - 1) + ")");
        return;
    }
    if (!data.unlockItems[static_cast<size_t>(_ID)]) return;

    // A stored index from a damaged store may name no item; there is no frame to clear then.
    const int previous = data.selectItemIndex;
    if (previous >= 0 && previous < static_cast<int>(angelAndDevilItems.size()))
        angelAndDevilItems[static_cast<size_t>(previous)]->SetSelectItemActive(false);
    data.selectItemIndex = _ID;
    if (_ID < static_cast<int>(angelAndDevilItems.size()))
        angelAndDevilItems[static_cast<size_t>(_ID)]->SetSelectItemActive(true);

    // Stored before the road is rebuilt, so the pick is kept even if the rebuild fails.
    data.SaveData();
    MsgManager::Invoke(MsgManagerType::RefreshWingsItem);
    AudioMrg::instance->PlaySound(AudioClipPath::skin_select);
}

}  // namespace game
