#pragma once
// Comparisons the tests share.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"

namespace testing_support {

// Each axis of `got` within `eps` of `want`; `what` names the value in a failure.
inline void ExpectNear(const engine::Vec3& got, const engine::Vec3& want, float eps = 1e-4f, const std::string& what = "") {
    EXPECT_NEAR(got.x, want.x, eps) << what;
    EXPECT_NEAR(got.y, want.y, eps) << what;
    EXPECT_NEAR(got.z, want.z, eps) << what;
}

}  // namespace testing_support
