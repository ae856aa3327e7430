#include "game/build/BuildSceneCameraScript.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/CameraCart.h"
#include "game/frame/ManagementTool.h"

namespace game {

void BuildSceneCameraScript::Update() {
    if (!dollyCart) return;
    if (!placed_) {
        placed_ = true;
        MoveCart(startPosition);
    }
    if (engine::Input::GetMouseButtonDown(0) && !ManagementTool::IsPointerOverGameObject()) {
        startPos = pos = engine::Input::mousePosition();
        isMouseDown = true;
    }
    if (isMouseDown) {
        startPos = engine::Input::mousePosition();
        MoveCart(dollyCart->position + (startPos.x - pos.x) * engine::Time::deltaTime() * moveSpeed);
        pos = startPos;
    }
    if (engine::Input::GetMouseButtonUp(0)) isMouseDown = false;
}

void BuildSceneCameraScript::MoveCart(float position) {
    dollyCart->position = position;
    dollyCart->Advance(0);  // clamps to the track (it has no speed of its own here) and places
}

}  // namespace game
