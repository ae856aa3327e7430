/*
 * Adapts pieces of the game's layouts to the store channel when they start: a line or button that
 * does not apply destroys its own object, and the others fill in their text or attach their
 * listener. The video icon differs in that it keeps following the ads manager's switch for as long
 * as it lives. The rating flow here runs as a coroutine over two store operations, the second fed
 * by the first.
 */
#include "game/services/ChannelComponents.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/VibrateClassScript.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

// Joining in Awake means a notice sent before Start is not missed. Hiding the object leaves the
// subscription in place, so a later notice can show the icon again. The action holds this, which
// is why OnDestroy has to remove it.
void RefreshADIcon::Awake() { subscription_ = QZAdsManager::OnGetADIconSwitch.Add([this] { Refresh(); }); }

void RefreshADIcon::OnDestroy() {
    QZAdsManager::OnGetADIconSwitch.Remove(subscription_);
    // ActionList numbers its entries from 1, so 0 stands for no subscription.
    subscription_ = 0;
}

void RefreshADIcon::Refresh() { gameObject().SetActive(QZAdsManager::showADIcon); }

void Channel4399Setting::Start() {
    if (!QZAdsManager::Is4399Channel()) return;
    static constexpr const char* kCaption = "放弃";
    if (auto* ui = GetComponent<engine::Text>()) {
        ui->text = kCaption;
    } else if (auto* mesh = GetComponent<engine::TextMesh>()) {
        mesh->text = kCaption;
    }
}

void OppoChannelSetting::Start() {
    if (QZAdsManager::IsOppoChannel()) {
        std::string qq = QZAdsManager::isEditor ? QZAdsManager::settings.editorContactNumber
                                                : SdkCore::QueryConfigValue("QQ");
        if (!qq.empty()) {
            text->text = "客服QQ:" + qq;
            return;
        }
    }
    // Reached on other channels and also when the number is empty; only the return above keeps the
    // object.
    engine::Destroy(&gameObject());
}

void VivoEmailAddressText::Start() {
    if (QZAdsManager::IsVivoChannel()) {
        std::string email = SdkCore::QueryConfigValue("Email");
        engine::Log::Info("邮箱：" + email);
        if (!email.empty()) {
            text->text = "反馈邮箱:\n" + email;
            return;
        }
    }
    engine::Destroy(&gameObject());
}

void MoreGameBtn::Start() {
    if (!QZAdsManager::IsOppoChannel()) {
        engine::Destroy(&gameObject());
        // Without this return the code below would go on to look for a button on an object already
        // given up, and could throw.
        return;
    }
    auto* button = GetComponent<engine::Button>();
    if (!button) throw std::runtime_error("MoreGameBtn sits on a button");
    button->AddListener([this] { OpebMoreGame(); });
}

void MoreGameBtn::OpebMoreGame() {
    // Haptics are optional: with no instance the pulse is skipped and the page still opens.
    if (auto* haptics = VibrateClassScript::GetInstancee()) haptics->Haptic(engine::HapticType::Selection);
    SdkPay::ShowMoreGames();
}

void AppStoreRatingTool::PullUpRatingWindow() {
    engine::Log::Info("Pull Up Rating Window");
    StartCoroutine(RequestReview());
}

engine::Routine AppStoreRatingTool::RequestReview() {
    std::shared_ptr<IReviewManager> manager = Services::CreateReviewManager();
    if (!manager) throw std::runtime_error("no in-app review manager could be created");
    // The waits look through plain pointers: the operations live in this routine's frame, and
    // this compiler mishandles owning copies captured inside a co_await expression.
    std::shared_ptr<ReviewOperation> request = manager->RequestReviewFlow();
    if (!request) throw std::runtime_error("the review manager gave no request operation");
    const ReviewOperation* requested = request.get();
    co_await engine::WaitUntil([requested] { return requested->isDone; });
    if (request->error != ReviewErrorCode::NoError) {
        engine::Log::Warning(std::string("requestFlowOperation:") + ReviewErrorName(request->error));
        co_return;
    }
    // Only a request that finished without error gets here, so its info can be passed on.
    std::shared_ptr<ReviewOperation> launch = manager->LaunchReviewFlow(request->info);
    if (!launch) throw std::runtime_error("the review manager gave no launch operation");
    const ReviewOperation* launched = launch.get();
    co_await engine::WaitUntil([launched] { return launched->isDone; });
    if (launch->error == ReviewErrorCode::NoError)
        engine::Log::Info("open review over !");
    else
        engine::Log::Warning(std::string("launchReviewFlow:") + ReviewErrorName(launch->error));
}

}  // namespace game
