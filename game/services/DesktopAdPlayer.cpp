#include "game/services/DesktopAdPlayer.h"

#include "engine/core/Engine.h"
#include "game/services/EventLog.h"

namespace game {

DesktopAdPlayer* DesktopAdPlayer::Find() {
    engine::GameObject* go = engine::GameObject::Find("DesktopSdkOverlay");
    return go ? go->GetComponent<DesktopAdPlayer>() : nullptr;
}

DesktopAdPlayer& DesktopAdPlayer::Get() {
    if (DesktopAdPlayer* p = Find()) return *p;
    engine::GameObject* go = engine::GameObject::Create("DesktopSdkOverlay");
    engine::DontDestroyOnLoad(go);
    return *go->AddComponent<DesktopAdPlayer>();
}

void DesktopAdPlayer::Show(Showing ad) {
    if (ad.kind == DesktopAdKind::Interstitial && ad.remaining <= 0) ad.remaining = kInterstitialSeconds;
    EventLog::Append({{"kind", "sdk_ad_shown"}, {"position", ad.position}});
    queue_.push_back(std::move(ad));
}

void DesktopAdPlayer::Close() {
    if (queue_.empty()) return;
    // Closing a video before its end is a cancelled video; anything else closed is done.
    Finish(queue_.front().kind == DesktopAdKind::Rewarded ? AdResult::Failed : AdResult::Success);
}

void DesktopAdPlayer::Update() {
    if (queue_.empty()) return;
    Showing& ad = queue_.front();
    if (ad.kind == DesktopAdKind::Page) return;
    ad.remaining -= engine::Time::unscaledDeltaTime();
    if (ad.remaining <= 1e-4f) Finish(AdResult::Success);  // frame times do not add up exactly
}

void DesktopAdPlayer::Finish(AdResult result) {
    Showing ad = std::move(queue_.front());
    queue_.pop_front();
    static const char* names[] = {"NotReady", "Success", "Failed"};
    EventLog::Append({{"kind", "sdk_ad_result"}, {"position", ad.position}, {"result", names[static_cast<int>(result) + 1]}});
    if (ad.callback) {
        AdInfo info{ad.position, "desktop"};
        engine::Engine::Get().Invoke(this, "ad callback", [&] { ad.callback(result, info); });
    }
}

}  // namespace game
