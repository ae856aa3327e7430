// The ads manager's object and the rectangles in which the SDK draws its native ads. The
// canvas sorts above the game's panels (the native ad belongs to the panel that asked for it)
// and below the SDK's own full-screen views. Nothing here takes taps: the rectangles have no
// graphic of their own.
#include "engine/runtime/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/OriginAdsRect.h"
#include "game/services/QZPushItem.h"
#include "game/services/QZAdsManager.h"

namespace game {
namespace {

constexpr int kAdsCanvasOrder = 900;

engine::RectTransform* Place(const std::string& name, engine::Transform* parent, engine::Vec2 anchor,
                             engine::Vec2 position, engine::Vec2 size) {
    auto* rect = engine::CreateUiObject(name, parent)->GetComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

}  // namespace

QZAdsManager* CreateAdsManager() {
    engine::GameObject* go = engine::GameObject::Create("QZAdsManager");
    auto* manager = go->AddComponent<QZAdsManager>();  // wakes now: the object is kept from here on
    go->AddComponent<engine::Canvas>()->sortingOrder = kAdsCanvasOrder;
    go->AddComponent<engine::CanvasScaler>();
    go->AddComponent<engine::RectTransform>();
    engine::Transform* root = &go->transform();

    // The native ad frame: a strip over the banner; the ad is drawn in its square middle.
    engine::RectTransform* frame = Place("OriginAdsRect", root, {0.5f, 0}, {0, 420}, {980, 320});
    engine::RectTransform* square = Place("RealRect", &frame->transform(), {0.5f, 0.5f}, {0, 0}, {320, 320});
    auto* origin = frame->gameObject().AddComponent<OriginAdsRect>();
    origin->realTrans = square;
    manager->originAdsRect = origin;

    // The mini-video holder at the right edge under the skin button, where the Heaven-or-Hell
    // menu leaves room: clear of the role card above, the start hint's swing and the banner.
    engine::RectTransform* holder = Place("QZPushItem", root, {1, 1}, {-160, -1500}, {240, 320});
    engine::RectTransform* content = Place("Content", &holder->transform(), {0.5f, 0.5f}, {0, 0}, {240, 320});
    content->Stretch();
    auto* push = holder->gameObject().AddComponent<QZPushItem>();
    push->content = content;
    manager->qzPushItem = push;
    return manager;
}

}  // namespace game
