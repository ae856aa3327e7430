#pragma once
// The store's in-app review: a manager requests a review flow, then launches it with what the
// request returned. Both steps finish later (the store answers across frames); the caller
// waits for `isDone`. The desktop build has a manager that logs its steps and succeeds; tests
// install one that can fail.
#include <functional>
#include <memory>
#include <string>

namespace game {

enum class ReviewErrorCode { NoError = 0, ServiceUnavailable = 1, NetworkError = 2, InternalError = 3 };
const char* ReviewErrorName(ReviewErrorCode code);

// What the store hands over for the launch.
struct ReviewInfo {
    std::string token;
};

struct ReviewOperation {
    bool isDone = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;  // the request's result; empty for a launch
    void Finish(ReviewErrorCode e, ReviewInfo result = {}) {
        error = e;
        info = std::move(result);
        isDone = true;
    }
};

class IReviewManager {
public:
    virtual ~IReviewManager() = default;
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

using ReviewManagerFactory = std::function<std::shared_ptr<IReviewManager>()>;

}  // namespace game
