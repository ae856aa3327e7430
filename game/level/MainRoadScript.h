#pragma once
// The road's checkered strip of tiles and its staircase of steps, which can rise, sink or
// flatten on command (bound to scene controls or animation events; nothing in code calls them).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine { struct Prefab; }

namespace game {

class MainRoadScript : public engine::Component {
public:
    COMPONENT_CLONE(MainRoadScript)

    struct StepsData {
        engine::Ref<engine::Transform> steps;
        engine::Vec3 movePosition{0, 0, 0};  // the last target handed to the step
        bool isMaterial = false;
    };

    static constexpr float kStepInterval = 0.05f;  // seconds between two steps' starts

    std::vector<StepsData> steps;                // nearest first
    std::shared_ptr<engine::Prefab> baise;       // the white tile
    std::shared_ptr<engine::Prefab> heise;       // the black tile
    int stepsCount = 100;
    bool colorFlag = true;                       // the next tile is white
    float endPos = 0;                            // z of the last step
    engine::Ref<engine::Transform> StepsBase;    // parent of the steps

    void 楼梯重置();  // flatten
    void 楼梯上升();  // rise, farthest step first
    void 楼梯下降();  // sink, nearest step first

protected:
    void Awake() override;

private:
    engine::Routine 楼梯上升Wait();
    engine::Routine 楼梯下降Wait();
};

}  // namespace game
