// Floating numbers, fog and sky settings, 3D text decoding, and the steady-state promise of the
// per-frame simulations (no heap growth once running).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/render/FloatingNumbers.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class RenderFloatingNumbersTest : public testing_support::EngineTest {};

TEST_F(RenderFloatingNumbersTest, RiseFadeAndAreGoneAfterTheirLifetime) {
    FloatingNumbers numbers;
    // The start height of 2 is the base for lastY and for the final height checked below.
    numbers.Spawn({1, 2, 3}, 25, FloatingNumbers::Style::Positive);
    numbers.Spawn({0, 0, 0}, -7, FloatingNumbers::Style::Negative);
    ASSERT_EQ(numbers.live().size(), 2u);
    EXPECT_EQ(numbers.live()[0].text(), "+25");
    EXPECT_EQ(numbers.live()[1].text(), "-7");
    EXPECT_EQ(numbers.live()[1].color, numbers.settings.negativeColor);

    float lastY = 2, lastAlpha = 1;
    for (int frame = 1; frame < 60; ++frame) {
        numbers.Advance(1.0f / 60);
        ASSERT_EQ(numbers.live().size(), 2u) << "frame " << frame;
        // The number is looked up by value, so the loop does not rely on the order of live().
        const auto& n = numbers.live()[0].value == 25 ? numbers.live()[0] : numbers.live()[1];
        ASSERT_GT(n.position.y, lastY);
        ASSERT_LE(n.alpha, lastAlpha);
        EXPECT_FLOAT_EQ(n.position.x, 1);
        EXPECT_FLOAT_EQ(n.color.a, n.alpha);
        if (frame == 15) {
            EXPECT_FLOAT_EQ(n.alpha, 1);  // fully visible for the first half
        }
        if (frame == 45) {
            // The fade runs over the second half of the one-second life: at 45/60 a quarter of the
            // life is left, and 0.25 / 0.5 gives 0.5.
            EXPECT_NEAR(n.alpha, 0.5f, 1e-3f);
        }
        lastY = n.position.y;
        lastAlpha = n.alpha;
    }
    // The rise totals 1.5 units and slows towards the end, so one frame before expiry the number
    // is already within a thousandth of the top.
    EXPECT_NEAR(lastY, 2 + 1.5f, 1e-3f);
    EXPECT_LT(lastAlpha, 0.05f);
    // The sixtieth step completes the one-second life and removes both numbers.
    numbers.Advance(1.0f / 60);
    EXPECT_TRUE(numbers.live().empty());
}

TEST_F(RenderFloatingNumbersTest, AFullPoolRecyclesTheOldestAndTheModuleRunsWithTheFrame) {
    FloatingNumbers pool(4);
    for (int i = 0; i < 4; ++i) {
        pool.Spawn({0, 0, 0}, i, FloatingNumbers::Style::Positive);
        // Advancing after each spawn gives every number its own age. When 99 arrives the ages are
        // 0.4, 0.3, 0.2 and 0.1 s, so value 0 is plainly the oldest and none has expired.
        pool.Advance(0.1f);
    }
    pool.Spawn({0, 0, 0}, 99, FloatingNumbers::Style::Positive);
    ASSERT_EQ(pool.live().size(), 4u);
    std::vector<int> values;
    for (auto& n : pool.live()) values.push_back(n.value);
    EXPECT_EQ(std::count(values.begin(), values.end(), 0), 0);  // the oldest made way
    EXPECT_EQ(std::count(values.begin(), values.end(), 99), 1);

    // Once added as a module, the numbers are advanced by the engine's frames, with no call to
    // Advance here.
    auto& module = eng().AddModule<FloatingNumbers>();
    module.Spawn({0, 0, 0}, 3, FloatingNumbers::Style::Positive);
    Frames(30);
    ASSERT_EQ(module.live().size(), 1u);
    // Half the life covers three quarters of the 1.5 rise, about 1.125; a steady rise would give
    // only 0.75.
    EXPECT_NEAR(module.live()[0].position.y, 1.5f * 0.75f, 0.01f);  // quick at first, then slowing
    Frames(30);
    EXPECT_TRUE(module.live().empty());
}

// These settings are static and need no engine, so the fixture only puts the defaults back.
// Without the reset, fog or a sky blend set here would leak into later tests in the same process.
class RenderSettingsTest : public ::testing::Test {
protected:
    void TearDown() override { RenderSettings::Reset(); }
};

TEST_F(RenderSettingsTest, FogAmountAndSkyBlend) {
    EXPECT_EQ(RenderSettings::FogAmount(500), 0);  // off by default
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 30;
    struct Case { FogMode mode; float distance, amount; };
    // Linear fog is the share of the way from start to end, held within 0 and 1: at 20 that is (20
    // - 10) / (30 - 10) = 0.5. The exponential modes use density times distance, 0.01 * 50 = 0.5:
    // 1 - e^-0.5 is about 0.393, and squaring the 0.5 first gives 1 - e^-0.25, about 0.221.
    for (Case c : {Case{FogMode::Linear, 0, 0}, Case{FogMode::Linear, 10, 0}, Case{FogMode::Linear, 20, 0.5f},
                   Case{FogMode::Linear, 100, 1}, Case{FogMode::Exponential, 50, 1 - std::exp(-0.5f)},
                   Case{FogMode::ExponentialSquared, 50, 1 - std::exp(-0.25f)}}) {
        RenderSettings::fogMode = c.mode;
        RenderSettings::fogDensity = 0.01f;
        EXPECT_NEAR(RenderSettings::FogAmount(c.distance), c.amount, 1e-5f);
    }
    // The blend is still at its default of 0, which shows the heaven sky unmixed; 1 shows the hell
    // sky, and values between mix the two channel by channel.
    EXPECT_EQ(RenderSettings::SkyTop(), RenderSettings::heavenSky.top);
    RenderSettings::skyBlend = 1;
    EXPECT_EQ(RenderSettings::SkyBottom(), RenderSettings::hellSky.bottom);
    RenderSettings::skyBlend = 0.5f;
    EXPECT_NEAR(RenderSettings::SkyTop().r, (RenderSettings::heavenSky.top.r + RenderSettings::hellSky.top.r) / 2, 1e-5f);
    // Reset is checked here because TearDown relies on it.
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::skyBlend, 0);
}

TEST(RenderTextMeshTest, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::u32string expected;
    };
    // Every rejected byte yields its own U+FFFD, and decoding picks up again at the next byte. The
    // number of replacements therefore matters: three bytes for a surrogate half give three marks,
    // not one.
    const Case cases[] = {
        {"Go!", U"Go!"},
        {"天使\n恶魔", U"天使\n恶魔"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFFz", U"a\uFFFDz"},          // a byte that never starts a character
        {"\xE5\xA4", U"\uFFFD\uFFFD"},     // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},     // an overlong slash
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate half
    };
    for (auto& c : cases) {
        std::vector<char32_t> out;
        TextMesh::DecodeUtf8(c.text, out);
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.expected) << c.text;
    }
}

class RenderSteadyStateTest : public testing_support::EngineTest {};

// Heap in use must not grow while effects run at full tilt; a slow leak or a vector that keeps
// growing shows here. (glibc's own accounting; sanitizer builds use another allocator.)
TEST_F(RenderSteadyStateTest, ParticlesAndFloatingNumbersDoNotGrowTheHeap) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    GTEST_SKIP() << "heap accounting needs glibc's allocator";
#else
    // At 400 a second and an average life of about 0.6 s, some 240 particles from the rate are
    // alive at once, below the cap of 500. Particles are born and expire all the time, so their
    // storage has to be reused.
    auto* p = GameObject::Create("fountain")->AddComponent<ParticleEffect>();
    p->maxParticles = 500;
    p->rateOverTime = 400;
    p->burstCount = 50;
    p->startLifetime = {0.2f, 1.0f};
    p->duration = 0.5f;
    p->simulationSpace = ParticleEffect::SimulationSpace::World;
    p->Play();
    FloatingNumbers numbers(32);
    // One number is spawned per frame and each lives about 60 frames, so the pool of 32 fills up
    // early and then recycles on every spawn.
    auto frame = [&](int i) {
        p->transform().SetPosition({static_cast<float>(i % 7), 0, 0});
        p->Simulate(1.0f / 60);
        numbers.Spawn({0, 0, 0}, i, i % 2 ? FloatingNumbers::Style::Positive : FloatingNumbers::Style::Negative);
        numbers.Advance(1.0f / 60);
    };
    // Two seconds of warm-up, twice the longest particle life, let buffers reach their working
    // size before the baseline is read.
    for (int i = 0; i < 120; ++i) frame(i);
    // uordblks counts the bytes currently handed out. The comparison therefore catches net growth;
    // a frame that allocates and frees the same amount would still pass.
    const auto before = mallinfo2().uordblks;
    for (int i = 0; i < 600; ++i) frame(i);
    EXPECT_EQ(mallinfo2().uordblks, before);
    // Shows that the effect was still running, since an idle one would keep the heap flat too.
    EXPECT_GT(p->particleCount(), 100);
#endif
}

}  // namespace
