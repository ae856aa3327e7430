#pragma once
// One wearable item of the runner (a pair of wings, the halo, the tail, the horns): shown or
// hidden, at once or with a half-second grow or shrink. Each time its wanted visibility
// changes it publishes TextScale (the heart meter pulses its title, a good runner spins).
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class PlayerWingObject {
public:
    static constexpr float kAnimationSeconds = 0.5f;

    explicit PlayerWingObject(engine::GameObject* gameObject) : wingObject(gameObject) {}

    engine::Ref<engine::GameObject> wingObject;

    bool IsActive() const { return _isActive; }
    void SetActive(bool value, bool isAni);

private:
    bool _isActive = false;
    bool jilu = false;  // the visibility last reported with TextScale
};

}  // namespace game
