#pragma once
// The god's question while the runner waits in front of him: should God forgive the role (a
// Hell-bound runner) or punish it (a Heaven-bound one)? The player declines, or accepts with
// the action button: free for the first few times on a device (the remote-config count
// RVFreeTimes), after that behind a rewarded video. The answer goes to the god as TriggerGod.
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/UIBase.h"

namespace game {

class GameDataModel;
class PlayerModel;

class TriggerGodPanel : public UIBase {
public:
    COMPONENT_CLONE(TriggerGodPanel)

    // Accepted free uses on this device. The first free use stores 2 and each later one adds
    // 1, so with RVFreeTimes 3 the stored values 2, 3 and 4 are the three free ones.
    static constexpr const char* kFreeUsesKey = "isShowGodAdImagee";
    static constexpr float kPulseScale = 1.2f, kPulseSeconds = 0.7f;

    engine::Ref<engine::Text> showText;                   // the question
    engine::Ref<engine::Text> btnText, noAdsBtnText;      // the action word on the video and free faces
    engine::Ref<engine::Animator> ani;                    // "Show" and "Hide"
    engine::Ref<engine::Button> noButton;                 // decline
    engine::Ref<engine::Button> adButton;                 // accept: child 0 the free face, child 1 the video face
    // The action button's colour for each answer, when the layout gives its image.
    engine::Ref<engine::Image> adButtonImage;
    engine::Color forgiveColor{0.27f, 0.78f, 0.36f, 1}, punishColor{0.86f, 0.2f, 0.24f, 1};
    GameDataModel* gameData = nullptr;
    PlayerModel* playerModel = nullptr;

    // The question for fraction `fraction` about a role who is a man or not, and the action word.
    static std::string Question(int fraction, bool roleIsMan);
    static const char* ActionWord(int fraction);
    // The next acceptance is free: RVFreeTimes is not below the stored count.
    static bool NextUseIsFree();

    void Init() override;
    void Show() override;
    void Hide() override;

    void NO_Button();
    void AD_Button();
    // Grants the acceptance: a free use, or the reward of the video.
    void AdButtonDown();

};

}  // namespace game
