// CPU particles: bursts, lifetimes, the cap, seeded repeatability, simulation spaces, gravity
// and fading, and no allocation once running.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Except in the last test, effects are stepped through Simulate by hand, so step length and count
// are under the test's control.
class ParticleTest : public testing_support::EngineTest {
protected:
    // With playOnAwake off and no rate, nothing is emitted until a test adds a burst or a rate and
    // calls Play. The two-second lifetime outlasts most runs below, so counts there change only
    // through emission.
    ParticleEffect* Make(const char* name = "sparks") {
        auto* p = GameObject::Create(name)->AddComponent<ParticleEffect>();
        p->playOnAwake = false;
        p->rateOverTime = 0;
        p->startLifetime = 2;
        p->startSpeed = 1;
        return p;
    }
    // The 1e-4 slack absorbs rounding in the summed steps: 0.5 s at 1/60 gives 30 steps, where a
    // sum landing just under 0.5 would otherwise add a 31st.
    static void Run(ParticleEffect* p, float seconds, float step = 1.0f / 60) {
        for (float t = 0; t < seconds - 1e-4f; t += step) p->Simulate(step);
    }
};

TEST_F(ParticleTest, BurstsEmitTheirCountAtTheStartOfEveryCycle) {
    ParticleEffect* p = Make();
    p->burstCount = 30;
    p->duration = 1;
    p->loop = true;
    p->Play();
    // Play alone emits nothing; the burst arrives with the first Simulate.
    EXPECT_EQ(p->particleCount(), 0);
    p->Simulate(1.0f / 60);
    EXPECT_EQ(p->particleCount(), 30);
    Run(p, 0.5f);
    EXPECT_EQ(p->particleCount(), 30);
    // 1 + 30 + 33 steps come to about 1.07 s, just past the one-second cycle. The first 30
    // particles live 2 s, so both bursts are counted.
    Run(p, 0.55f);  // into the second cycle
    EXPECT_EQ(p->particleCount(), 60);
    p->Play();  // already playing: no restart, no extra burst
    p->Simulate(1.0f / 60);
    EXPECT_EQ(p->particleCount(), 60);
}

TEST_F(ParticleTest, ParticlesExpireAtTheirLifetimeAndAStoppedEffectEndsWhenTheyAreGone) {
    ParticleEffect* p = Make();
    p->burstCount = 10;
    p->startLifetime = 1;
    p->loop = false;
    p->duration = 0.5f;
    p->Play();
    Run(p, 0.9f);
    EXPECT_EQ(p->particleCount(), 10);
    EXPECT_FALSE(p->isEmitting());  // past its duration
    EXPECT_TRUE(p->isPlaying());    // but still showing particles
    // Nine more steps bring the total to 63, or 1.05 s, just beyond the one-second lifetime.
    Run(p, 0.15f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());

    // Lifetimes drawn from a range: some gone halfway, all gone by the longest.
    ParticleEffect* q = Make("ranged");
    q->burstCount = 200;
    q->startLifetime = {0.5f, 1.5f};
    q->loop = false;
    q->duration = 0.1f;
    q->randomSeed = 3;
    q->Play();
    Run(q, 1.0f);
    // By 1.0 s, the middle of the 0.5 to 1.5 range, an even draw leaves about 100 of the 200
    // alive. The wide bounds allow for chance but still fail if every particle gets the same
    // lifetime.
    EXPECT_GT(q->particleCount(), 50);
    EXPECT_LT(q->particleCount(), 150);
    for (auto& particle : q->particles()) EXPECT_LT(particle.age, particle.lifetime);
    Run(q, 0.55f);
    EXPECT_EQ(q->particleCount(), 0);
}

TEST_F(ParticleTest, TheCapHoldsAgainstBurstsRateAndManualEmits) {
    ParticleEffect* p = Make();
    p->maxParticles = 25;
    p->burstCount = 100;
    p->rateOverTime = 1000;
    p->Play();
    // Each step asks for about 17 particles from the rate on top of the burst of 100, so the limit
    // is under pressure throughout.
    for (int i = 0; i < 120; ++i) {
        p->Simulate(1.0f / 60);
        ASSERT_LE(p->particleCount(), 25);
    }
    // Equality shows that the pool really fills up; the check in the loop would also pass with no
    // particles at all.
    EXPECT_EQ(p->particleCount(), 25);
    p->Emit(10);
    EXPECT_EQ(p->particleCount(), 25);
    // Passing true removes the live particles too, so the effect stops playing at once instead of
    // waiting for them to expire.
    p->Stop(true);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, ASeedRepeatsTheEffectExactlyAndAnotherSeedDoesNot) {
    // Runs a fresh effect for one second and returns a copy of its particles, taken before the
    // object is destroyed. Ranges for speed, size and colour let the seed show in more than the
    // spawn position.
    auto simulate = [&](std::uint32_t seed, ParticleEffect::ShapeType shape) {
        ParticleEffect* p = Make();
        p->randomSeed = seed;
        p->rateOverTime = 50;
        p->startSpeed = {1, 4};
        p->startSize = {0.1f, 0.3f};
        p->startColor = {Color{1, 0, 0, 1}, Color{1, 1, 0, 1}};
        p->shape.type = shape;
        p->Play();
        Run(p, 1.0f);
        std::vector<Particle> out(p->particles().begin(), p->particles().end());
        Destroy(&p->gameObject());
        return out;
    };
    // Floats are compared exactly, with no tolerance, because a repeated seed has to give the same
    // values and not merely close ones.
    auto same = [](const std::vector<Particle>& a, const std::vector<Particle>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].position != b[i].position || a[i].velocity != b[i].velocity || a[i].size != b[i].size ||
                !(a[i].color == b[i].color))
                return false;
        return true;
    };
    for (auto shape : {ParticleEffect::ShapeType::Sphere, ParticleEffect::ShapeType::Box, ParticleEffect::ShapeType::Cone}) {
        SCOPED_TRACE(static_cast<int>(shape));
        auto a = simulate(7, shape), b = simulate(7, shape), c = simulate(8, shape);
        // A rate of 50 for one second gives about 50 particles, none old enough to expire. Without
        // this floor two empty results would count as the same.
        ASSERT_GE(a.size(), 45u);
        EXPECT_TRUE(same(a, b));
        EXPECT_FALSE(same(a, c));
    }
    // Without a seed of its own the effect seeds from the game's generator: same game seed,
    // same effect.
    Random::InitState(99);
    // Seed 0 means no seed of its own. The generator is reset before each run because seeding the
    // first effect draws from it.
    auto d = simulate(0, ParticleEffect::ShapeType::Cone);
    Random::InitState(99);
    auto e = simulate(0, ParticleEffect::ShapeType::Cone);
    EXPECT_TRUE(same(d, e));
}

TEST_F(ParticleTest, LocalParticlesMoveWithTheEmitterAndWorldOnesStayBehind) {
    struct Case {
        ParticleEffect::SimulationSpace space;
        float expectedX;
    };
    for (Case c : {Case{ParticleEffect::SimulationSpace::Local, 10}, Case{ParticleEffect::SimulationSpace::World, 0}}) {
        ParticleEffect* p = Make();
        p->simulationSpace = c.space;
        // No speed and a zero radius put the particle right on the emitter, so its x depends only
        // on the simulation space.
        p->startSpeed = 0;
        p->shape.type = ParticleEffect::ShapeType::Sphere;
        p->shape.radius = 0;
        p->burstCount = 1;
        p->Play();
        p->Simulate(0.01f);
        ASSERT_EQ(p->particleCount(), 1);
        p->transform().SetPosition({10, 0, 0});
        p->Simulate(0.01f);
        // WorldPosition gives the place in the world for either space: the local particle is
        // carried along to x = 10, the world one stays at 0.
        EXPECT_NEAR(p->WorldPosition(p->particles()[0]).x, c.expectedX, 1e-4f);
        Destroy(&p->gameObject());
    }
}

TEST_F(ParticleTest, ShapesEmitWhereAndWhichWayTheySay) {
    ParticleEffect* p = Make();
    p->randomSeed = 11;
    p->burstCount = 300;
    p->maxParticles = 300;
    p->startSpeed = 1;
    p->shape.type = ParticleEffect::ShapeType::Cone;
    p->shape.radius = 0.5f;
    p->shape.angle = 30;
    p->shape.position = {0, 1, 0};
    p->shape.rotation = {-90, 0, 0};  // the cone's +z turned to point up
    p->Play();
    // At speed 1 a step of 1e-4 s moves a particle at most 0.0001, well inside the 1e-3
    // tolerances, so the positions are still those of the spawn.
    p->Simulate(1e-4f);
    ASSERT_EQ(p->particleCount(), 300);
    for (auto& particle : p->particles()) {
        Vec3 dir = glm::normalize(particle.velocity);
        // The y of a unit vector is the cosine of its angle to +y, so staying within 30 degrees
        // means at least 0.866.
        ASSERT_GE(dir.y, std::cos(glm::radians(30.0f)) - 1e-3f);  // within the cone around +y
        ASSERT_LE(glm::length(Vec2(particle.position.x, particle.position.z)), 0.5f + 1e-3f);
        ASSERT_NEAR(particle.position.y, 1, 1e-3f);
    }
}

TEST_F(ParticleTest, GravityPullsDownAndParticlesFadeAndShrinkOverTheirLife) {
    ParticleEffect* p = Make();
    p->burstCount = 1;
    p->startSpeed = 0;
    p->startLifetime = 2;
    p->gravityModifier = 1;
    p->endSizeMultiplier = 0.5f;
    p->transform().SetEulerAngles({0, 0, 90});  // gravity stays world-down in local space
    p->Play();
    // A tiny step emits the burst first, so the second that follows ages the particle to the
    // middle of its two-second life.
    p->Simulate(1e-3f);
    Run(p, 1.0f, 0.01f);
    ASSERT_EQ(p->particleCount(), 1);
    const Particle& q = p->particles()[0];
    // The velocity is stored in the emitter's turned space, so it is brought back to world axes
    // before it is compared with gravity.
    Vec3 v = p->transform().TransformDirection(q.velocity);
    EXPECT_NEAR(v.y, -9.81f, 0.02f);
    EXPECT_NEAR(v.x, 0, 1e-3f);
    EXPECT_NEAR(q.color.a, 0.5f, 0.01f);
    // Halfway through life the size multiplier is halfway from 1 to 0.5, which is 0.75.
    EXPECT_NEAR(q.size, 0.75f, 0.01f);
}

TEST_F(ParticleTest, EffectsPlayOnAwakeAndSimulateWithTheFrame) {
    // Built without Make, which would turn playOnAwake off.
    auto* p = GameObject::Create("embers")->AddComponent<ParticleEffect>();
    p->rateOverTime = 60;
    p->startLifetime = 10;
    p->randomSeed = 5;  // set after AddComponent, still in time for the first Play
    EXPECT_FALSE(p->isEmitting());
    Frames(60);
    EXPECT_TRUE(p->isEmitting());
    // The tolerance of one allows for a fraction of a particle still owed at the end of the
    // second.
    EXPECT_NEAR(p->particleCount(), 60, 1);
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(p->particleCount(), 60, 1);  // a paused game pauses its effects
}

}  // namespace
