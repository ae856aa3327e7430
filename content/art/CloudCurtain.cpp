/*
 * Drives the cloud curtain from a fixed table of clouds and an animator's state.
 * BuildCurtainClouds makes one UI object per table entry, and Refresh later pairs objects with
 * entries by index, so both must keep the same order. Refresh works out each position afresh from
 * the state and its time, carrying nothing over between frames. The state names are plain strings
 * shared by the controller and CurtainCloudClosed, so they must change together.
 */
#include "content/art/CloudCurtain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/Palette.h"
#include "content/art/UiSprites.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace content {

std::shared_ptr<const engine::AnimatorController> CloudCurtainController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "CloudAnimationPanel";
        c->states = {
            {"Idle", 1.0f, true, 1.0f, {}},
            {"聚拢", kCurtainCloseSeconds, false, 1.0f, {{1.0f, "AnimatorOpenPanel_"}}},
            {"散开", kCurtainOpenSeconds, false, 1.0f, {{1.0f, "AnimatorCloasPanel_"}}},
        };
        return c;
    }();
    return controller;
}

const std::vector<CurtainCloud>& CurtainLayout() {
    // Two staggered columns of wide clouds, each column overlapping the other across the
    // middle and each row the next, so the clouds' opaque cores tile the whole screen (with a
    // margin to spare beyond every edge) at any portrait shape. Rows are listed top to bottom:
    // lower clouds are drawn over higher ones, as a heap of clouds looks.
    static const std::vector<CurtainCloud> layout = [] {
        std::vector<CurtainCloud> out;
        // Rows rise by less than a cloud's height, so neighbours in a column overlap by 0.14 of
        // the screen.
        constexpr float kHeight = 0.27f, kStep = 0.13f;
        const float shiftLeft[] = {0, -0.03f, 0.02f, -0.01f, 0.03f, -0.02f, 0.01f, -0.03f, 0.02f};
        struct Column {
            float side, x0, x1, firstBottom;
            int rows;
        };
        const Column columns[] = {{-1, -0.2f, 0.75f, -0.06f, 8}, {1, 0.25f, 1.2f, -0.125f, 9}};
        for (int row = 8; row >= 0; --row)
            for (const Column& c : columns) {
                if (row >= c.rows) continue;
                float y0 = c.firstBottom + kStep * static_cast<float>(row);
                float dx = shiftLeft[row] * c.side;
                // Offsetting the right column by one gives the two clouds of a row different
                // pictures and delays. Right row 4 has k = 5, so its delay is 0.08 + 0.05 = 0.13.
                int k = row + (c.side > 0 ? 1 : 0);
                out.push_back({{c.x0 + dx, y0},
                               {c.x1 + dx, y0 + kHeight},
                               c.side,
                               0.04f * static_cast<float>(k % 3) + (c.side > 0 ? 0.05f : 0.0f),
                               k % kUiCloudVariants});
            }
        return out;
    }();
    return layout;
}

float CurtainCloudClosed(std::string_view state, float normalizedTime, float delay) {
    // A time that is not finite counts as the clip's end, and times past 1 hold the final pose.
    float t = std::isfinite(normalizedTime) ? std::clamp(normalizedTime, 0.0f, 1.0f) : 1.0f;
    float d = std::clamp(delay, 0.0f, 0.9f);
    // The time left after the delay is stretched to 0..1, so late clouds still finish with the
    // clip. With delay 0.13, t = 0.5 gives u of about 0.43. Capping d at 0.9 keeps the divisor
    // above zero.
    float u = std::clamp((t - d) / (1 - d), 0.0f, 1.0f);
    if (state == "聚拢") return 1 - (1 - u) * (1 - u) * (1 - u);  // rushing in, settling softly
    if (state == "散开") return 1 - u * u * u;                    // a slow start, then away
    // Any other state, including the empty one used without an animator, keeps the clouds away.
    return 0;
}

void CloudCurtainView::Refresh() {
    const engine::Animator* a = animator.get();
    std::string_view state = a ? std::string_view(a->currentState()) : std::string_view();
    float t = a ? a->normalizedTime() : 0;
    const auto& layout = CurtainLayout();
    auto* panel = GetComponent<engine::RectTransform>();
    float width = panel ? panel->rect().width : 1080.0f;
    float least = 1;
    for (size_t i = 0; i < clouds.size() && i < layout.size(); ++i) {
        engine::RectTransform* rect = clouds[i].get();
        if (!rect) continue;
        const CurtainCloud& c = layout[i];
        float closed = CurtainCloudClosed(state, t, c.delay);
        least = std::min(least, closed);
        // Open: just past the screen's edge on its own side.
        float away = c.side < 0 ? -(c.anchorMax.x + 0.05f) : (1.05f - c.anchorMin.x);
        // An unshifted left cloud ends at 0.75, so away is -0.8: at width 1080 it moves 864 units
        // left when open.
        rect->SetAnchoredPosition({away * width * (1 - closed), 0});
    }
    // The veil follows the least closed cloud, and the power holds it back until late: 0.5 gives
    // about 0.02, 0.9 about 0.53.
    if (engine::Image* v = veil.get()) v->color.a = std::pow(least, 6.0f);
}

CloudCurtainView* BuildCurtainClouds(engine::Transform& panel, engine::Animator& animator) {
    // Created before the clouds so that it is drawn behind them.
    auto* veilRect = engine::CreateUiObject("CloudVeil", &panel)->GetComponent<engine::RectTransform>();
    veilRect->Stretch();
    auto* veil = veilRect->gameObject().AddComponent<engine::Image>();
    veil->color = art::kSkyPale;
    veil->color.a = 0;
    veil->raycastTarget = false;

    auto* view = panel.gameObject().AddComponent<CloudCurtainView>();
    view->animator = &animator;
    view->veil = veil;
    int n = 0;
    for (const CurtainCloud& c : CurtainLayout()) {
        auto* go = engine::CreateUiObject("Cloud_" + std::to_string(n++), &panel);
        auto* rect = go->GetComponent<engine::RectTransform>();
        rect->SetAnchors(c.anchorMin, c.anchorMax);
        // With no extra size, the anchors alone set the cloud's rectangle.
        rect->SetSizeDelta({0, 0});
        auto* image = go->AddComponent<engine::Image>();
        image->sprite = UiCloudSprite(c.sprite);
        image->raycastTarget = false;
        view->clouds.emplace_back(rect);
    }
    // A cloud without an offset sits in its closed place, so position them now instead of waiting
    // for the first LateUpdate.
    view->Refresh();
    return view;
}

}  // namespace content
