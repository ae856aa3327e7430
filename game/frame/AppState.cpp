#include "game/frame/AppState.h"

#include "game/frame/ModelManager.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/UIManager.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

void ResetAppState() {
    MsgManager::Remove();
    ModelManager::Reset();
    UIManager::ResetInstance();
    ResourcesManager::RemoveObject();
    SceneLevelManager::Reset();
    Services::Reset();
    QZAdsManager::ResetStatics();
}

}  // namespace game
