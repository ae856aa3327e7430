/*
 * Selects Hell before calling FirstLoad, because a repeat visit shows the selected place's parts
 * immediately.
 */
#include "game/build/BuildSceneMain_Hell.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/build/BuildDataModel.h"

namespace game {

void BuildSceneMain_Hell::Start() {
    buildData->SetLoadBuildSceneType(LoadBuildSceneType::Hell);
    FirstLoad(!BuildDataModel::isD_Look());
    // Follows the read above; set earlier, it would suppress the intro.
    BuildDataModel::SetIsD_Look(true);
}

}  // namespace game
