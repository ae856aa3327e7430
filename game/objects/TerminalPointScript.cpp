/*
 * Sends the runner down one branch of the fork. The first entry closes the head panel, picks the
 * branch from the fraction and turns the runner and its camera target. Half a second later the run
 * resumes along the chosen road, while the sky change is announced at once.
 */
#include "game/objects/TerminalPointScript.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"

namespace game {

void TerminalPointScript::OnTriggerEnter(engine::Collider& other) {
    namespace tween = engine::tween;
    // Here isTrigger true means already used, the reverse of its sense in TerminalPoint.
    if (isTrigger || other.gameObject().tag() != "Player") return;
    PlayerController* runner = other.gameObject().GetComponent<PlayerController>();
    if (!runner) return;
    UIManager::Instance().CloseUI(PanelName::HeadStatePanel);
    isTrigger = true;
    runner->SetTurnACorner();
    const bool heaven = playerModel ? PlayerModel::IsHeaven(playerModel->GetFraction()) : true;
    engine::Transform* branch = (heaven ? Angel : Demon).get();
    if (branch) {
        // The runner faces opposite to the branch's own yaw: a branch at 270 degrees gives a
        // heading of 90.
        const engine::Vec3 heading = branch->eulerAngles() - engine::Vec3(0, 180, 0);
        tween::DORotate(runner->transform(), heading, 0.5f).SetEase(engine::Ease::Linear);
        if (runner->CM_Vcam1_Follow) tween::DORotate(*runner->CM_Vcam1_Follow, heading, 0.3f);
        engine::Ref<engine::Transform> road = branch;
        engine::Ref<PlayerController> who = runner;
        tween::Sequence()
            .AppendInterval(0.5f)
            .AppendCallback([who, road, heading] {
                if (!who || !road) return;
                who->PlayerPlayMove();
                who->SetRoadOrigin(*road, heading);
            })
            .SetTarget(&gameObject());
    }
    MsgManager::Invoke(MsgManagerType::ChangeSky, heaven);
}

}  // namespace game
