#pragma once
// The start-up object: lives for the whole app, registers the models, starts the SDKs and
// requests the level scene exactly once.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace game {

class GameDataModel;
class MediationAdManager;

class GameManager : public engine::Component {
public:
    COMPONENT_CLONE(GameManager)
    GameDataModel* gameData = nullptr;
    engine::Ref<MediationAdManager> mediationAdManager;
    bool isWaitLoadScene = true;
    bool isLoadScene = false;
    bool isWaitSocialSdk = true;
    bool isWaitAttributionSdk = true;

    void InitAttributionSdk();
    void InitSocialSdk() {}
    // The remote-config defaults as the mediation SDK would take them; the table is not kept.
    static std::vector<std::pair<std::string, std::string>> GetRemoteConfigDefaults();
    void InitAllSdk();
    void LoadScene();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine WaitLoadScene();
    engine::Routine WaitLoadScene10Time();
};

}  // namespace game
