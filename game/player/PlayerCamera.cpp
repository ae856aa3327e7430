// The camera rig's switches and the points it follows.
#include "engine/core/Time.h"
#include "game/player/PlayerController.h"

namespace game {

void PlayerController::shangshengYun(bool isUp) {
    if (CM_Vcam1) CM_Vcam1->SetActive(!isUp);
    if (CM_Vcam4) CM_Vcam4->SetActive(isUp);
}

// After the frame's moves: the camera follow point trails the runner, and while the camera
// moves with the runner it and the light take the runner's heading.
void PlayerController::LateUpdate() {
    if (cameraFollowPoint) {
        const float t = engine::Time::deltaTime() * playerSpeed->speed;
        cameraFollowPoint->SetPosition(engine::math::Lerp(cameraFollowPoint->position(), transform().position(), t));
        if (isCameraMove) cameraFollowPoint->SetRotation(transform().rotation());
    }
    if (lightT && isCameraMove) lightT->SetRotation(transform().rotation());
}

}  // namespace game
