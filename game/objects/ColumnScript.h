#pragma once
// A score column: a pillar with a number (a random 20..60) and a devil pig on top. The runner
// that reaches it stops while the number counts down to zero at 50 a second, the pillar sinking
// with it; then the column and its pigs vanish and the runner runs on. While one column counts
// down, every column ignores the runner and the score refreshes (LockRefreshScore).
#include <any>
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class ColumnScript : public engine::Component {
public:
    COMPONENT_CLONE(ColumnScript)

    static constexpr int kLowest = 20, kHighest = 60;
    static constexpr float kCountRate = 50;        // units of the number per second
    static constexpr float kPigLift = 1.8f;        // where the pigs are made, above the column
    static constexpr float kTopBase = 0.85f;       // the pillar's top: base + step per unit
    static constexpr float kTopStep = 0.11f;
    static constexpr float kLabelAhead = 2.5f;
    static constexpr float kLabelDrop = 0.7f;

    // By the number: entry 0 from 50 up, 1 for 40..49, 2 for 30..39, 3 below 30.
    std::array<engine::Color, 4> showColor{engine::Color::White(), engine::Color::White(), engine::Color::White(),
                                           engine::Color::White()};
    engine::Ref<engine::MeshRenderer> mr;
    float _number = 0;
    engine::Ref<engine::Transform> tsPag, emPag;  // angel pig, devil pig
    engine::Ref<engine::TextMesh> showNumberText;
    bool isLockScore = false;
    engine::Vec3 tempPos{0, 0, 0};
    float scaleNumber = 0;
    bool isDown = false;

    void RefreshScore(const std::any& obj);
    void LockRefreshScore(const std::any& obj);
    // Lays out the pillar, the pigs and the label for the current number.
    void GaoDu();
    // The colour entry for a number.
    static int ColorIndex(float number);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool subscribed_ = false;
};

}  // namespace game
