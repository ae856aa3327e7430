#pragma once

namespace game {

// A long-lived holder of the player's progress. The registry creates each once and loads it.
class ModelBase {
public:
    virtual ~ModelBase() = default;
    virtual void Load() {}
    virtual void UnLoad() {}
    virtual void SaveModelData() {}
    virtual void LoadModelData() {}
};

}  // namespace game
