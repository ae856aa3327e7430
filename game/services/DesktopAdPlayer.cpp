/*
 * Simulates the publisher's ads on the desktop with a queue and an overlay built in code. Show
 * appends an ad, and only the front one is on screen and counts down in Update; Close or the end
 * of the countdown leads to Finish, which removes it, shows the next and reports the result.
 * Banners and native frames bypass the queue and stay until their placement is closed.
 * RefreshOverlay redraws from the queue and the open placements, so state has to be changed before
 * it is called.
 */
#include "game/services/DesktopAdPlayer.h"

#include <cmath>

#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/DesktopPages.h"
#include "game/services/EventLog.h"
#include "engine/resources/Resources.h"

namespace game {
namespace {

using engine::Color;
using engine::Vec2;

constexpr int kBannerOrder = 890;

// The size is added to the span between the anchors. With equal anchors it is the full size; with
// anchors {0, 0} and {1, 1} a size of {0, 0} fills the parent, and the banner's {0, 0} to {1, 0}
// with {0, 180} gives full width and a height of 180.
engine::RectTransform* Box(const std::string& name, engine::Transform* parent, Vec2 anchorMin, Vec2 anchorMax,
                           Vec2 position, Vec2 size) {
    auto* rect = engine::CreateUiObject(name, parent)->GetComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Image* Fill(engine::RectTransform* rect, Color color) {
    auto* image = rect->gameObject().AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* Label(engine::RectTransform* rect, const std::string& text, int size, Color color) {
    auto* t = rect->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = engine::TextAnchor::MiddleCenter;
    // Labels lie over buttons and cards, so they stay out of hit tests and let the tap reach what
    // is behind them.
    t->raycastTarget = false;
    return t;
}

// The kind decides first; the position matters only for pages, where one without its own title
// gets the last.
const char* TitleFor(const DesktopAdPlayer::Showing& ad) {
    if (ad.kind == DesktopAdKind::Rewarded) return "激励视频（桌面模拟）";
    if (ad.kind == DesktopAdKind::Interstitial) return "插屏广告（桌面模拟）";
    if (ad.position == "privacy_policy") return "隐私政策";
    if (ad.position == "user_agreement") return "用户协议";
    return "更多游戏";
}

// Rounds up, so 1.2 seconds left reads 2 and 0.3 reads 1; a negative rest is clamped and reads 0.
int SecondsShown(const DesktopAdPlayer::Showing& ad) {
    return static_cast<int>(std::ceil(std::max(0.0f, ad.remaining)));
}

}  // namespace

DesktopAdPlayer* DesktopAdPlayer::Find() {
    engine::GameObject* go = engine::GameObject::Find("DesktopSdkOverlay");
    return go ? go->GetComponent<DesktopAdPlayer>() : nullptr;
}

// The overlay is built here, so a player added to an object by other means has no card, and
// RefreshOverlay returns at once for it.
DesktopAdPlayer& DesktopAdPlayer::Get() {
    if (DesktopAdPlayer* p = Find()) return *p;
    engine::GameObject* go = engine::GameObject::Create("DesktopSdkOverlay");
    engine::DontDestroyOnLoad(go);
    auto* player = go->AddComponent<DesktopAdPlayer>();
    player->BuildOverlay();
    return *player;
}

namespace {

// The rounded pictures the game's own panels are drawn with, when the game has them (a bare
// engine in a test has none, and the overlay falls back to plain rectangles).
void Round(engine::Image* image, const char* path) {
    if (auto sprite = engine::Engine::Get().resources().sprites.Find(path)) {
        image->sprite = std::move(sprite);
        image->type = engine::Image::Type::Sliced;
    }
}

engine::Button* RoundButton(engine::Transform* parent, Vec2 position, Vec2 size, const std::string& label, Color colour) {
    auto* rect = Box("CloseButton", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Round(Fill(rect, colour), "Sprite/UI/Pill");
    Label(Box("Text", &rect->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), label, 56, Color::White())->fontStyle =
        engine::FontStyle::Bold;
    return rect->gameObject().AddComponent<engine::Button>();
}

constexpr Color kPageInk{0.16f, 0.14f, 0.22f, 1};
constexpr Vec2 kSheetSize{940, 1280};

}  // namespace

void DesktopAdPlayer::BuildOverlay() {
    auto* canvas = gameObject().AddComponent<engine::Canvas>();
    canvas->sortingOrder = 1000;  // above every game panel, as the SDK's own views are
    gameObject().AddComponent<engine::CanvasScaler>();
    gameObject().AddComponent<engine::RectTransform>();

    auto* card = Box("AdCard", &transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Fill(card, Color(0.06f, 0.06f, 0.10f, 0.92f));  // takes every tap while an ad shows
    card_ = &card->gameObject();

    // A video or an interstitial: its name, the seconds left and a rounded close button.
    auto* video = Box("Video", &card->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    title_ = Label(Box("Title", &video->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 260}, {960, 140}), "", 72,
                   Color::White());
    detail_ = Label(Box("Detail", &video->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {960, 220}), "", 56,
                    Color(0.85f, 0.9f, 1.0f));
    closeButton_ = RoundButton(&video->transform(), {0, -220}, {420, 130}, "关闭", Color(0.95f, 0.36f, 0.40f));
    closeButton_->AddListener([this] { Close(); });
    video_ = &video->gameObject();

    // A page: its text on a rounded sheet, as the game's own cards are drawn.
    auto* sheet = Box("Page", &card->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kSheetSize);
    Round(Fill(sheet, Color(0.97f, 0.97f, 1.0f)), "Sprite/UI/Menu/CardBack");
    pageTitle_ = Label(Box("Title", &sheet->transform(), {0.5f, 1}, {0.5f, 1}, {0, -110}, {800, 110}), "", 68, kPageInk);
    pageTitle_->fontStyle = engine::FontStyle::Bold;
    pageText_ = Label(Box("Text", &sheet->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {800, 880}), "", 40, kPageInk);
    pageText_->alignment = engine::TextAnchor::UpperLeft;
    pageText_->lineSpacing = 1.25f;
    // The sheet is 1280 high, so y is -1280 / 2 + 120 = -520 from its middle, which is 120 above
    // its lower edge.
    RoundButton(&sheet->transform(), {0, -kSheetSize.y / 2 + 120}, {480, 130}, "我知道了", Color(0.30f, 0.62f, 0.98f))
        ->AddListener([this] { Close(); });
    page_ = &sheet->gameObject();
    card_->SetActive(false);

    // A child of the overlay and not of the card, so the strip can show while no ad is up and the
    // card is hidden.
    auto* banner = Box("Banner", &transform(), {0, 0}, {1, 0}, {0, 90}, {0, 180});
    Fill(banner, Color(0.95f, 0.95f, 0.98f, 0.95f));
    // The banner stands over the game's panels but under the loading curtain (920).
    auto* bannerCanvas = banner->gameObject().AddComponent<engine::Canvas>();
    // Needed for the banner to leave the overlay's order of 1000 and take its own lower one.
    bannerCanvas->overrideSorting = true;
    bannerCanvas->sortingOrder = kBannerOrder;
    Label(Box("Text", &banner->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "横幅广告（桌面模拟）", 44,
          Color(0.3f, 0.3f, 0.4f));
    banner_ = &banner->gameObject();
    banner_->SetActive(false);
}

void DesktopAdPlayer::RefreshOverlay() {
    if (!card_) return;
    const Showing* ad = current();
    card_->SetActive(ad != nullptr);
    if (ad) {
        const bool page = ad->kind == DesktopAdKind::Page;
        video_->SetActive(!page);
        page_->SetActive(page);
        if (page) {
            const DesktopPage text = DesktopPageFor(ad->position);
            pageTitle_->text = TitleFor(*ad);
            // Only the two legal pages have a text; for another position, such as more_games,
            // DesktopPageFor returns an empty one and this line stands in.
            pageText_->text = text.text.empty() ? "更多好玩的游戏，敬请期待。" : std::string(text.text);
        } else {
            title_->text = TitleFor(*ad);
            detail_->text = std::to_string(SecondsShown(*ad)) + " 秒";
        }
        // Update compares against this number to decide whether the card has to be redrawn.
        shownSeconds_ = SecondsShown(*ad);
    }
    banner_->SetActive(openPlacements.count("banner") > 0);
}

void DesktopAdPlayer::Show(Showing ad) {
    // Callers may leave an interstitial's time at 0. Without this default the first Update would
    // finish it at once.
    if (ad.kind == DesktopAdKind::Interstitial && ad.remaining <= 0) ad.remaining = kInterstitialSeconds;
    // Logged when the ad joins the queue, which is before it appears if another is still on
    // screen.
    EventLog::Append({{"kind", "sdk_ad_shown"}, {"position", ad.position}});
    queue_.push_back(std::move(ad));
    RefreshOverlay();
}

void DesktopAdPlayer::Close() {
    if (queue_.empty()) return;
    // Closing a video before its end is a cancelled video; anything else closed is done.
    Finish(queue_.front().kind == DesktopAdKind::Rewarded ? AdResult::Failed : AdResult::Success);
}

void DesktopAdPlayer::OpenPlacement(const std::string& position, engine::RectTransform* rect) {
    openPlacements.insert(position);
    EventLog::Append({{"kind", "sdk_ad_shown"}, {"position", position}});
    if (rect) {
        // A placeholder frame inside the rectangle the game gave, so it moves with its panel.
        auto* frame = Box("NativeAd " + position, &rect->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
        Fill(frame, Color(0.92f, 0.92f, 0.96f, 0.9f))->raycastTarget = false;
        Label(Box("Text", &frame->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), "原生广告", 40,
              Color(0.35f, 0.35f, 0.45f));
        // The set holds a position once, but each call with a rectangle adds a frame;
        // ClosePlacement removes them all.
        nativeFrames_.emplace_back(position, &frame->gameObject());
    }
    RefreshOverlay();
}

void DesktopAdPlayer::ClosePlacement(const std::string& position) {
    openPlacements.erase(position);
    for (auto& [pos, frame] : nativeFrames_)
        if (pos == position && frame) engine::Destroy(frame.get());
    // Also drops entries of other positions whose frame no longer exists, for instance because its
    // panel was destroyed.
    std::erase_if(nativeFrames_, [&](auto& entry) { return entry.first == position || !entry.second; });
    EventLog::Append({{"kind", "sdk_ad_closed"}, {"position", position}});
    RefreshOverlay();
}

void DesktopAdPlayer::Update() {
    if (queue_.empty()) return;
    // Ads waiting behind the front one keep their full time.
    Showing& ad = queue_.front();
    if (ad.kind != DesktopAdKind::Page) {
        // Unscaled time keeps the countdown running while the game's time scale is zero.
        ad.remaining -= engine::Time::unscaledDeltaTime();
        if (ad.remaining <= 1e-4f) {  // frame times do not add up exactly
            Finish(AdResult::Success);
            // Finish has removed the entry that ad refers to, so ad must not be touched after it.
            return;
        }
        // The card changes only when the whole seconds shown change; no text is built otherwise.
        if (SecondsShown(ad) != shownSeconds_) RefreshOverlay();
    }
}

// The queue must not be empty; both callers check. The entry is moved out before the pop so that
// its callback survives, and the callback runs last, so it sees the queue without this ad and may
// call Show itself.
void DesktopAdPlayer::Finish(AdResult result) {
    Showing ad = std::move(queue_.front());
    queue_.pop_front();
    RefreshOverlay();
    static const char* names[] = {"NotReady", "Success", "Failed"};
    // The + 1 turns the result into an index, which needs NotReady, Success and Failed to be -1, 0
    // and 1.
    EventLog::Append({{"kind", "sdk_ad_result"}, {"position", ad.position}, {"result", names[static_cast<int>(result) + 1]}});
    if (ad.callback) {
        AdInfo info{ad.position, "desktop"};
        // The lambda refers to locals of this call, so it must not be kept beyond it.
        engine::Engine::Get().Invoke(this, "ad callback", [&] { ad.callback(result, info); });
    }
}

}  // namespace game
