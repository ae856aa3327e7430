#pragma once
// The panel that closes every run that reaches the end of the road, won or failed. It gives
// the verdict on the role, moves the skin progress bar (and offers the next skin when the bar
// is full), then shows the reward screen: the coins of the run, a swinging pointer over ×2..×5
// with a rewarded video that multiplies the reward, and a plain button that takes it once.
// The reward is paid through the coin display, the level result goes to the analytics and
// publisher SDKs, and after a pause the next scene loads: the level scene as a rule, the
// Heaven build scene after level 3, now and then a build scene where something can be built.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/UIBase.h"
#include "game/panels/PanelKit.h"
#include "game/player/PlayerRoleModel.h"

namespace game {

class BuildDataModel;
class GameDataModel;
class PlayerModel;

class GameWinsPanel : public UIBase {
public:
    COMPONENT_CLONE(GameWinsPanel)

    static constexpr const char* kWingsTakenKey = "Get different wings";  // 1 once a completed skin was taken
    static constexpr const char* kBuildCountKey = "ShowBuildSceneCount";  // levels since the last build detour
    static constexpr const char* kHeavenScene = "Heaven Game Scene";
    static constexpr const char* kHellScene = "Hell Game Scene";
    // The reward multiplier of each dial zone (see kDialZoneEdges).
    static constexpr std::array<int, 4> kZoneMultipliers{5, 4, 3, 2};
    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kBarDelay = 0.5f, kNoThanksDelay = 1.5f, kTakeDelay = 1.5f;

    engine::Ref<engine::Button> nextButton;        // skin screen: on to the reward when the bar stops short
    engine::Ref<engine::GameObject> x3Button;      // the multiplier video's group
    engine::Ref<engine::GameObject> getCoinBase;   // the reward screen
    engine::Ref<engine::GameObject> getFillBase;   // the skin progress screen
    engine::Ref<engine::Text> youWinText;          // the verdict
    engine::Ref<engine::Button> noShanksButton;    // declines a completed skin
    engine::Ref<engine::Button> getFillADButton;   // takes it after a video
    engine::Ref<engine::Button> getFillNoADButton; // takes it free (the first time only)
    engine::Ref<engine::Text> fillNumberText;      // "57.3%"
    engine::Ref<engine::Image> fillImage;          // covers what is still to win: 1 empty bar, 0 full
    engine::Ref<engine::Image> angelImage, devilImage;  // the skin in progress
    engine::Ref<engine::Button> nextSceneButton;   // take the reward once
    engine::Ref<engine::Text> coinCountText;       // the coins of the run
    engine::Ref<engine::Button> nextADSceneButton; // the multiplier video
    engine::Ref<engine::Text> rewardCoinCountText; // what the pointer offers now
    engine::Ref<engine::Text> get_X_NumberText;    // "领取 X4"
    engine::Ref<engine::Transform> pointerImage;
    std::vector<engine::Ref<engine::GameObject>> angeCoinImage, devilCoinImage;
    engine::Ref<engine::Animator> ani;  // the card's "Show" and "Hide", when the layout has them
    PlayerModel* playerModel = nullptr;
    GameDataModel* gameData = nullptr;
    BuildDataModel* buildData = nullptr;
    std::int32_t coinCounr = 0;  // coins of the run times the terminal multiple
    std::int32_t itemIndex = -1;  // the skin whose bar was just completed
    float toMoveNumber = 0;
    bool isMoveNumber = false;
    float speedPluse = 0;  // this run's progress step, also the bar's speed per second
    bool useAd = false;
    bool isRotate = false;
    bool isUpRotate = true;
    float rotateNumber = 0;

    // The pointer's multiplier and its label: ×5 down to -50, ×4 to -100, ×3 to -155, ×2 below.
    static int Multiplier(float pointerAngle);
    static std::string MultiplierLabel(float pointerAngle);
    // The verdict on a role with target `target` ending at `fraction`, and whether it is good news.
    static std::string Verdict(LevelTargetType target, int fraction, bool roleIsMan);
    static bool RunFailed(LevelTargetType target, int fraction);
    // The scene after level `level` with `count` levels since the last build detour, given
    // which build scenes have something to build; `count` becomes the count to store.
    static std::string NextScene(int level, int& count, bool heavenCanBuild, bool hellCanBuild);

    // `scene` when this build has it; otherwise the level scene, saying so once per scene.
    static std::string SceneToLoad(const std::string& scene);
    static inline std::set<std::string> missingScenesReported;

    void Init() override;
    void Show() override;
    void Hide() override;

    void ShowGetFillItemPanel();
    void ShowNextScenePanel();
    void FillImageUpdate();
    void ShowNextButton(bool toShow);
    void ShowCoinObject(bool isShowAnge);
    void SetMoney(int X_Number);
    engine::Routine LoadNextScene();

    void NoShanksButton();
    void GetFillADButton();
    void OnNextButtonClick();
    void Level_Next();
    void Level_AD_Next();


protected:
    void Update() override;

private:
    bool RunFailed() const;
    void RefreshBar();
    void TakeSkin(int unlockWay);
    engine::Routine StartBar();
    engine::Routine ShowTakeButton();
};

}  // namespace game
