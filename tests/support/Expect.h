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

// Two JSON values alike, numbers with a fraction within `eps` (placements pass through world
// matrices); `at` names where a difference sits ("roadDatas[2].transformData.position.x").
template <class Json>
void ExpectJsonNear(const Json& a, const Json& b, const std::string& at = "", double eps = 1e-4) {
    if (a.is_number_float() || b.is_number_float()) {
        ASSERT_TRUE(a.is_number() && b.is_number()) << at;
        EXPECT_NEAR(a.template get<double>(), b.template get<double>(), eps) << at;
        return;
    }
    ASSERT_EQ(a.type(), b.type()) << at << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        ASSERT_EQ(a.size(), b.size()) << at;
        for (auto it = a.begin(); it != a.end(); ++it) {
            ASSERT_TRUE(b.contains(it.key())) << at << "." << it.key();
            ExpectJsonNear(it.value(), b[it.key()], at + "." + it.key(), eps);
        }
    } else if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << at;
        for (size_t i = 0; i < a.size(); ++i) ExpectJsonNear(a[i], b[i], at + "[" + std::to_string(i) + "]", eps);
    } else {
        EXPECT_EQ(a, b) << at;
    }
}

}  // namespace testing_support
