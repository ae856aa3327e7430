#pragma once
// The camera of a build scene rides a cart along a fixed track past the place. A drag sideways
// that starts off the UI moves it: dragging right moves the cart forward along the track, by
// the pointer's horizontal movement in pixels × frame time × moveSpeed, and the track's ends
// stop it. A drag that starts on the UI moves nothing; wherever a drag ends, it ends.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine { class CameraCart; }

namespace game {

class BuildSceneCameraScript : public engine::Component {
public:
    COMPONENT_CLONE(BuildSceneCameraScript)

    engine::Ref<engine::CameraCart> dollyCart;
    float startPosition = 3;  // the cart's position when the scene starts, in the track's units
    float moveSpeed = 1;
    engine::Vec3 startPos{0, 0, 0};  // the pointer now...
    engine::Vec3 pos{0, 0, 0};       // ...and on the frame before
    bool isMouseDown = false;

    // Moves the camera of the live build scene to where its track comes closest to `point`
    // (seen from above), so that something the tutorial points at is on screen.
    static void ShowPoint(engine::Vec3 point);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Sets the cart's position, kept on its track, and places the camera there.
    void MoveCart(float position);
    bool placed_ = false;
    static inline engine::Ref<BuildSceneCameraScript> live_;
};

}  // namespace game
