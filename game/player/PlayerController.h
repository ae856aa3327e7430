#pragma once
// The script on the level scene's player object. The scene hands it the objects it steers: the
// motion component, the camera rig and its follow points, the road's centre line, the mist and
// the light. At level start it dresses the player object in the current role's model and
// starts the fraction at the role's starting score. Running, steering and the reactions to the
// road's objects build on these.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/player/PlayerSpeed.h"

namespace engine {
class Animator;
class CharacterMotion;
}

namespace game {

class PlayerController : public engine::Component {
public:
    COMPONENT_CLONE(PlayerController)

    engine::Ref<engine::CharacterMotion> movement;
    engine::Ref<engine::Transform> cameraFollowPoint;  // the light and the camera rig's anchor
    engine::Ref<engine::Transform> roadOrigin;         // centre line of the current road stretch
    engine::Ref<engine::Transform> mistTransform;      // the mist that follows the runner
    engine::Ref<engine::GameObject> CM_Vcam1;          // main camera
    engine::Ref<engine::GameObject> CM_Vcam2;          // end camera
    engine::Ref<engine::GameObject> CM_Vcam3;          // start camera
    engine::Ref<engine::GameObject> CM_Vcam4;          // fall camera
    engine::Ref<engine::Transform> CM_Vcam1_Follow;    // the main camera's target; its heading is the running direction
    engine::Ref<engine::Transform> lightT;             // the directional light, turned with the runner
    std::uint32_t groundLayerMask = 0;  // layers the downward probes count as ground
    std::uint32_t poolLM = 0;           // layers of pools
    PlayerSpeed* playerSpeed = nullptr;  // speed values in use
    float gravity = 50;
    float limitFloat = 4.5f;  // half width of the road

    engine::Ref<engine::Transform> playerTrans;  // the role's model, "Player Game Object"
    engine::Ref<engine::Animator> ani;           // its animator

    // Builds the current role's model under the player object and starts its fraction.
    void InitPlayer();
    // Tells the heart meter the colour and title of the current fraction's band.
    void ShowBand();

protected:
    void Start() override { InitPlayer(); }
};

}  // namespace game
