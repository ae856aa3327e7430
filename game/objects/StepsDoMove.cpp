#include "game/objects/StepsDoMove.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"
#include "engine/tween/Tween.h"
#include "game/frame/AudioClipPath.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/UIManager.h"
#include "game/objects/TurnACorner.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerModel.h"
#include "game/services/PublisherSdk.h"

namespace game {

void StepsDoMove::Init(const engine::Vec3& pos, bool angelColor) {
    movePosition = pos;
    isAngelColor = angelColor;
    isMove = true;
}

void StepsDoMove::Update() {
    if (!isMove) return;
    engine::Transform& t = transform();
    t.SetPosition(engine::math::MoveTowards(t.position(), movePosition, kSpeed * engine::Time::deltaTime()));
    if (glm::distance(t.position(), movePosition) >= kArrivedWithin) return;
    isMove = false;
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        renderer->material().SetColor("_Color", isAngelColor ? LineageColor : InfernalColor);
}

}  // namespace game
