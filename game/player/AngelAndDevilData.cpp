#include "game/player/AngelAndDevilData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/frame/SROptions.h"

namespace game {

using engine::PlayerPrefs;

void AngelAndDevilData::Load() {
    unlockItems.assign(static_cast<size_t>(std::max(itemCount, 1)), false);
    unlockItems[0] = true;
    for (size_t k = 1; k < unlockItems.size(); ++k)
        unlockItems[k] = PlayerPrefs::GetInt(UnlockKey(static_cast<int>(k)), 0) != 0;
    unlockItemIndex = PlayerPrefs::GetInt(kUnlockItemsIndexKey, 1);
    selectItemIndex = PlayerPrefs::GetInt(kSelectItemsIndexKey, 0);
    KeepSelectionOnASkin();
    progressNumber = PlayerPrefs::GetFloat(kProgressNumberKey, 0);
    sceneCount = PlayerPrefs::GetInt(kSceneCountKey, 0);
    FindLockItem(false);
}

void AngelAndDevilData::KeepSelectionOnASkin() {
    if (selectItemIndex >= 0 && selectItemIndex < static_cast<int>(unlockItems.size())) return;
    // A damaged or hand-edited save: the road's wings would be built in a skin that has no
    // model, and every level would fail to build. Skin 0 is always owned.
    engine::Log::Warning("the stored skin selection " + std::to_string(selectItemIndex) + " names none of the " +
                         std::to_string(unlockItems.size()) + " skins; using skin 0");
    selectItemIndex = 0;
    PlayerPrefs::SetInt(kSelectItemsIndexKey, selectItemIndex);  // mended once, not at every load
}

void AngelAndDevilData::SaveData() const {
    for (size_t k = 1; k < unlockItems.size(); ++k)
        PlayerPrefs::SetInt(UnlockKey(static_cast<int>(k)), unlockItems[k] ? 1 : 0);
    PlayerPrefs::SetInt(kUnlockItemsIndexKey, unlockItemIndex);
    PlayerPrefs::SetInt(kSelectItemsIndexKey, selectItemIndex);
    PlayerPrefs::SetFloat(kProgressNumberKey, progressNumber);
    PlayerPrefs::SetInt(kSceneCountKey, sceneCount);
}

void AngelAndDevilData::UnlockItem(int index) {
    if (index == -1) return;
    unlockItems.at(static_cast<size_t>(index)) = true;  // a negative index wraps huge and fails too
    selectItemIndex = index;
}

void AngelAndDevilData::FindLockItem(bool value) {
    const int count = static_cast<int>(unlockItems.size());
    int i = unlockItemIndex;
    // -1 marks "everything owned"; a damaged stored value below that means the same rather
    // than a read before the first skin.
    if (i < 0) {
        i = 0;
        unlockItemIndex = 0;
    }
    if (value) {
        ++i;
        unlockItemIndex = i;
        ++sceneCount;
        if (progressNumber >= 100) sceneCount = 0;
    }
    for (; i < count; ++i, unlockItemIndex = i)
        if (!unlockItems[static_cast<size_t>(i)]) return;

    unlockItemIndex = 0;
    isAllUnlock = true;
    for (int j = 0; j < count; ++j)
        if (!unlockItems[static_cast<size_t>(j)]) {
            unlockItemIndex = j;
            isAllUnlock = false;
            return;
        }
    unlockItemIndex = -1;
}

float AngelAndDevilData::GetRandomMoveNumber() const {
    if (unlockItemIndex == 1) return engine::Random::Range(50.0f, 60.0f);
    if (SROptions::fast_progress) return 100;
    return engine::Random::Range(8.0f, 13.0f);
}

}  // namespace game
