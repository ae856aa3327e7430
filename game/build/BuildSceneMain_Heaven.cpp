/*
 * Selects Heaven before FirstLoad, which on a repeat visit refreshes from the selected place at
 * once.
 */
#include "game/build/BuildSceneMain_Heaven.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "game/build/BuildDataModel.h"

namespace game {

void BuildSceneMain_Heaven::Start() {
    buildData->SetLoadBuildSceneType(LoadBuildSceneType::Heaven);
    FirstLoad(!BuildDataModel::isA_Look());
    // Set after the read above, or no visit would count as the first.
    BuildDataModel::SetIsA_Look(true);
}

}  // namespace game
