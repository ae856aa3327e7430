/*
 * Runs the store's two-step review flow as a coroutine: a new review manager is asked for a
 * request, and once that has finished, the info it carries starts the launch step. A failed
 * request is logged and ends the flow with nothing launched. A missing manager or operation
 * throws, while an error reported by the store only leaves a warning.
 */
#include "game/services/AppStoreRatingTool.h"

#include <stdexcept>

#include "engine/runtime/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/frame/VibrateClassScript.h"
#include "game/services/PublisherSdk.h"
#include "game/services/QZAdsManager.h"

namespace game {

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
    // The launch takes the info of the finished request, so it has to come after both the wait and
    // the error check.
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
