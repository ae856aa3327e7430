#include "game/frame/AppState.h"

#include "engine/haptics/Haptics.h"
#include "engine/render/Light.h"
#include "game/frame/AudioMrg.h"
#include "game/frame/ExitDialog.h"
#include "game/frame/ModelManager.h"
#include "game/level/AllGameSceneData.h"
#include "game/frame/MsgManager.h"
#include "game/frame/ResourcesManager.h"
#include "game/frame/SceneLevelManager.h"
#include "game/frame/SROptions.h"
#include "game/player/PlayerSpeed.h"
#include "game/frame/UIManager.h"
#include "game/frame/VibrateClassScript.h"
#include "game/services/NativeAds.h"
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
    QZPushItem::currentQZPushItem.Reset();
    QZPushItem::popWindowsNum = 0;
    AudioMrg::ResetStatics();
    VibrateClassScript::ResetStatics();
    SROptions::ResetStatics();
    PlayerSpeed::ResetStatics();
    ExitView::IsShowing = false;
    ExitView::tmpTimeScale = 1;
    engine::Haptics::Reset();
    engine::RenderSettings::Reset();
    AllGameSceneData::Clear();
}

}  // namespace game
