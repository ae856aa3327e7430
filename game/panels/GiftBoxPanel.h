#pragma once
// The gift box offer: a needle swings over a dial of four zones (×2, ×1.8, ×1.5, ×1.2) and the
// panel shows the player's whole balance of the box's coin kind multiplied by the zone under
// the needle. The first take per box kind on a device is free, later ones follow a rewarded
// video; the grant uses the needle of the moment it runs (for a video, when its reward arrives).
#include <any>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/UIBase.h"
#include "game/panels/PanelKit.h"

namespace game {

class GameDataModel;

class GiftBoxPanel : public UIBase {
public:
    COMPONENT_CLONE(GiftBoxPanel)

    // 1 once the free offer of that box kind has been taken on this device.
    static constexpr const char* kAngelFreeKey = "A_GiftBoxPanel";
    static constexpr const char* kDevilFreeKey = "D_GiftBoxPanel";
    static constexpr const char* kAdName = "GiftBox";
    // The multiplier of each dial zone (see kDialZoneEdges).
    static constexpr std::array<float, 4> kZoneMultipliers{2.0f, 1.8f, 1.5f, 1.2f};
    static constexpr float kNoThanksDelay = 1.5f, kNoThanksGrowSeconds = 0.3f;

    engine::Ref<engine::Text> showCoinCountText;              // the offered balance
    engine::Ref<engine::Button> noThanksButton, getADButton;  // children "Get Text" (free) and "AD Base" (video)
    engine::Ref<engine::GameObject> AngelImage, DevilImage;
    engine::Ref<engine::Transform> pointerImage;  // the needle
    engine::Ref<engine::Image> baseImage;         // tinted by box kind
    std::vector<engine::Color> colors;            // 0 angel tint, 1 devil tint
    engine::Ref<engine::Animator> ani;            // the card's "Show" and "Hide", when the layout has them
    GameDataModel* gameData = nullptr;
    std::int32_t coinCount = 0;  // the stored balance of the box's kind
    bool isAngel = false;
    bool isRotate = true;
    bool isUpRotate = true;
    float rotateNumber = 0;  // the needle, 0 down to -180 degrees

    // The dial: ×2 from 0 down to -50, ×1.8 to -100, ×1.5 to -155, ×1.2 below.
    static float Multiplier(float needleAngle);
    // The balance at that multiplier, computed in single precision and truncated.
    static std::int32_t Offer(std::int32_t balance, float needleAngle);
    static const char* FreeKey(bool angel) { return angel ? kAngelFreeKey : kDevilFreeKey; }

    void Init() override;
    void Show() override;
    void Hide() override;

    // Listener of ShowGiftBoxPanelType: a boxed bool, true for an angel box.
    void ShowGiftBoxPanelType(const std::any& obj);
    void NoThanksButton();
    void GetADButton();
    // Grants the offer at the needle's angle of this moment.
    void ADButtonDown();


protected:
    void Update() override;

private:
    engine::GameObject& Face(const char* name);
};

}  // namespace game
