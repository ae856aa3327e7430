#pragma once
// The four wing skins: skin 0 is owned from the start, the others are unlocked one after
// another by the progress bar of the level-win panel; the selected skin is the one the road's
// wings are built in.
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class AngelAndDevilData {
public:
    static constexpr const char* kUnlockItemKey = "UnlockItem_";  // followed by the skin number 1..3
    static constexpr const char* kUnlockItemsIndexKey = "UnlockItems_Index";
    static constexpr const char* kSelectItemsIndexKey = "SelectItems_Index";
    static constexpr const char* kProgressNumberKey = "ProgressNumber";
    static constexpr const char* kSceneCountKey = "UnlockItem_SceneCount";

    std::int32_t itemCount = 4;
    std::vector<bool> unlockItems;    // owned skins; entry 0 always true once loaded
    std::int32_t unlockItemIndex = 0;  // the skin the bar fills toward; -1 when all are owned
    std::int32_t selectItemIndex = 0;  // the skin in use
    float progressNumber = 0;          // the bar, 0..100
    std::int32_t sceneCount = 0;       // completed unlock cycles (stored only)
    bool isAllUnlock = false;

    // Reads the store, then moves the target to the next locked skin. A stored selection that
    // names no skin is put back on skin 0.
    void Load();
    void SaveData() const;
    // Puts skin `index` in use and owns it; -1 does nothing. An index outside the skins fails.
    void UnlockItem(int index);
    // Moves the target to the first locked skin at or after it, wrapping to the start; with
    // `value` (a bar just completed) the search starts one past the current target.
    void FindLockItem(bool value);
    // The bar's step for one won level: 50..60 toward skin 1, else 8..13 (100 with the debug
    // option fast_progress).
    float GetRandomMoveNumber() const;

    static std::string UnlockKey(int item) { return kUnlockItemKey + std::to_string(item); }

private:
    // A stored selection that names no skin falls back to skin 0 (logged); the rest stays.
    void KeepSelectionOnASkin();
};

}  // namespace game
