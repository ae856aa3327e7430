/*
 * Steps a set of CPU particles through time and adds new ones. LateUpdate hands a frame time to
 * Simulate, which first ages and moves the live particles and then, while emitting, releases the
 * due burst and the rate's share through Emit and EmitOne. A particle born in a step is therefore
 * first moved in the next one. Particle values are drawn through Next01 from the state that Play
 * seeds, so adding or reordering draws changes what a given seed produces.
 */
#include "engine/render/ParticleEffect.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kGravity = 9.81f;
// Frame times summed in float fall a hair short of whole seconds: a 1 s particle is gone after
// 60 frames of 1/60 s, not 61.
constexpr float kLifetimeSlack = 1e-5f;
}  // namespace

float ParticleEffect::Next01() {
    // splitmix64: small, fast, and the same on every platform.
    std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216; more bits
    // could round up to 1.
    return static_cast<float>(z >> 40) / 16777216.0f;
}

void ParticleEffect::Reserve() {
    // A negative maxParticles would turn into a huge size_t without the clamp.
    auto cap = static_cast<size_t>(std::max(0, maxParticles));
    if (particles_.capacity() < cap) particles_.reserve(cap);
}

// A call while emitting returns before reseeding, so a restart needs Stop first. Particles still
// alive are kept, and the burst waits for the next Simulate with a positive step.
void ParticleEffect::Play() {
    if (emitting_) return;
    Reserve();
    rng_ = randomSeed != 0 ? randomSeed : static_cast<std::uint64_t>(Random::Range(1, INT_MAX));
    emitting_ = true;
    burstDue_ = true;
    time_ = 0;
    emitDebt_ = 0;
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    burstDue_ = false;
    if (clear) Clear();
}

void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Emit(int count) {
    Reserve();
    for (int k = 0; k < count; ++k) {
        // At the cap the rest of the count is dropped, not owed for later.
        if (static_cast<int>(particles_.size()) >= maxParticles) return;
        EmitOne();
    }
}

void ParticleEffect::EmitOne() {
    Vec3 p{0, 0, 0}, d{0, 0, 1};
    switch (shape.type) {
        case ShapeType::Sphere: {
            // Uniform z and angle cover the sphere evenly, and the cube root below fills the
            // volume evenly instead of crowding the centre.
            float z = 2 * Next01() - 1, phi = kTwoPi * Next01(), s = std::sqrt(std::max(0.0f, 1 - z * z));
            d = {s * std::cos(phi), s * std::sin(phi), z};
            p = d * (shape.radius * std::cbrt(Next01()));
            break;
        }
        case ShapeType::Box:
            p = {Next01() - 0.5f, Next01() - 0.5f, Next01() - 0.5f};
            break;
        case ShapeType::Cone: {
            // The square root spreads points evenly over the disc: a draw of 0.25 gives rim 0.5,
            // so half the radius and, at 25 degrees, a 12.5 degree tilt.
            float rim = std::sqrt(Next01()), phi = kTwoPi * Next01();
            float spread = glm::radians(shape.angle) * rim;  // straight at the centre, widest at the rim
            p = Vec3(std::cos(phi), std::sin(phi), 0) * (shape.radius * rim);
            d = {std::sin(spread) * std::cos(phi), std::sin(spread) * std::sin(phi), std::cos(spread)};
            break;
        }
    }
    Quat r = math::Euler(shape.rotation);
    p = shape.position + r * (shape.scale * p);
    // Directions take no offset, and scaling can change their length, so they are normalised
    // below; one scaled down to nothing falls back to +z.
    d = r * (shape.scale * d);
    if (simulationSpace == SimulationSpace::World) {
        p = transform().TransformPoint(p);
        d = transform().TransformDirection(d);
    }
    float len = glm::length(d);
    d = len > 1e-7f ? d / len : Vec3(0, 0, 1);

    Particle particle;
    particle.position = p;
    particle.velocity = d * Pick(startSpeed);
    // The floor keeps age / lifetime in Simulate from dividing by zero.
    particle.lifetime = std::max(1e-4f, Pick(startLifetime));
    particle.startSize = particle.size = Pick(startSize);
    particle.startColor = particle.color = math::Lerp(startColor.min, startColor.max, Next01());
    particles_.push_back(particle);
}

void ParticleEffect::Simulate(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    Vec3 gravity{0, -kGravity * gravityModifier, 0};
    // Local velocities are in the object's axes, so world-down is turned into them and a tilted
    // effect still falls downward.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
        gravity = transform().InverseTransformDirection(gravity);
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        // The last particle fills the gap and i stays put, because the one moved in has not had
        // its step yet.
        if (p.age >= p.lifetime - kLifetimeSlack) {
            p = particles_.back();  // order does not matter to additive or sorted drawing
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        float f = p.age / p.lifetime;
        // Colour and size are worked out afresh from the start values, so the fade does not
        // compound from step to step.
        p.color = p.startColor;
        if (fadeOut) p.color.a *= 1 - f;
        p.size = p.startSize * math::LerpUnclamped(1, endSizeMultiplier, f);
        ++i;
    }
    if (!emitting_) return;
    if (burstDue_) {
        burstDue_ = false;
        Emit(burstCount);
    }
    // The fraction carries over: at 10 per second and 0.25 s steps, 2.5 owed emits 2, and the next
    // step's 3.0 emits 3.
    emitDebt_ += std::max(0.0f, rateOverTime) * dt;
    int owed = static_cast<int>(std::floor(emitDebt_));
    emitDebt_ -= static_cast<float>(owed);
    Emit(owed);
    time_ += dt;
    if (time_ >= duration - kLifetimeSlack) {
        if (loop && duration > 0) {
            // The overshoot is kept: 5.25 in a 5 s cycle becomes 0.25. The clamp covers a cycle
            // ended slightly early by the slack. However many cycles a step spans, one burst falls
            // due, released in the next step.
            time_ = std::max(0.0f, time_ - duration);
            if (time_ >= duration) time_ = std::fmod(time_, duration);  // a step of several cycles
            burstDue_ = true;
        } else {
            emitting_ = false;
            time_ = duration;
        }
    }
}

Vec3 ParticleEffect::WorldPosition(const Particle& p) const {
    return simulationSpace == SimulationSpace::Local ? transform().TransformPoint(p.position) : p.position;
}

Bounds ParticleEffect::bounds() const {
    // Without this the infinite starting corners would come out as an inside-out box.
    if (particles_.empty()) return {transform().position(), Vec3(0)};
    Vec3 lo(INFINITY), hi(-INFINITY);
    for (auto& p : particles_) {
        Vec3 w = WorldPosition(p), h(p.size * 0.5f);
        lo = glm::min(lo, w - h);
        hi = glm::max(hi, w + h);
    }
    return Bounds::FromMinMax(lo, hi);
}

void ParticleEffect::OnEnable() {
    Renderer::OnEnable();
    if (started_ && playOnAwake) Play();
}

void ParticleEffect::Start() {
    // Not at the first OnEnable: a builder sets the fields (playOnAwake among them) after
    // AddComponent has already enabled the effect.
    started_ = true;
    if (playOnAwake) Play();
}

void ParticleEffect::LateUpdate() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace engine
