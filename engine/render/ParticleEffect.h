#pragma once
// Particle effects simulated on the CPU: sparks, feathers, embers, confetti. The renderer
// draws each live particle as a camera-facing square of `size` in `color`, with the
// renderer's material (usually additive or alpha-blended).
//
// Deterministic: each Play seeds the effect's own generator, from `randomSeed` when it is not
// 0, else with one draw from engine::Random, so a seeded run repeats exactly without the
// effect's draws shifting the game's. The particle store is sized once to maxParticles; the
// simulation does not allocate after that.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

// A value picked uniformly between min and max (both included) for each particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// A colour picked between two (one random mix for all channels).
struct ColorRange {
    Color min = Color::White(), max = Color::White();
    constexpr ColorRange() = default;
    constexpr ColorRange(const Color& value) : min(value), max(value) {}
    constexpr ColorRange(const Color& a, const Color& b) : min(a), max(b) {}
};

struct Particle {
    Vec3 position{0, 0, 0};  // in the simulation space (see WorldPosition)
    Vec3 velocity{0, 0, 0};
    float age = 0;
    float lifetime = 1;
    float startSize = 1;
    float size = 1;
    Color startColor = Color::White();
    Color color = Color::White();
};

class ParticleEffect : public Renderer {
public:
    COMPONENT_CLONE(ParticleEffect)
    enum class SimulationSpace {
        Local,  // particles move with the object
        World,  // particles stay where they were emitted
    };
    enum class ShapeType {
        Sphere,  // from inside a ball of `radius`, flying outward
        Box,     // from inside the unit box scaled by `scale`, flying along the shape's +z
        Cone,    // from a disc of `radius`, flying along +z, spread up to `angle` at the rim
    };
    struct Shape {
        ShapeType type = ShapeType::Cone;
        float radius = 1;
        float angle = 25;  // degrees, cones only
        // Placement of the shape in the object's space.
        Vec3 position{0, 0, 0};
        Vec3 rotation{0, 0, 0};  // Euler degrees
        Vec3 scale{1, 1, 1};
    };

    // Main.
    float duration = 5;  // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // plays from its first frame, and again whenever re-enabled
    FloatRange startLifetime{5};
    FloatRange startSpeed{5};
    FloatRange startSize{1};
    ColorRange startColor;
    float gravityModifier = 0;  // × 9.81 units/s² down the world's y
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    bool useUnscaledTime = false;
    std::uint32_t randomSeed = 0;  // 0: drawn from engine::Random at each Play

    // Emission.
    float rateOverTime = 10;  // particles per second
    int burstCount = 0;       // emitted at once at the start of every cycle

    // Over each particle's lifetime.
    bool fadeOut = true;           // alpha falls to 0 at the end of life
    float endSizeMultiplier = 1;   // size at the end of life, as a share of its start size

    Shape shape;

    void Play();                    // starts a cycle unless already emitting
    void Stop(bool clear = false);  // stops emitting; live particles finish their lives
    void Clear();                   // removes every particle
    void Emit(int count);           // extra particles now, even when stopped
    // Advances the effect by `seconds` (LateUpdate calls it with the frame time).
    void Simulate(float seconds);

    bool isEmitting() const { return emitting_; }
    // Emitting, or with particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    float time() const { return time_; }  // into the current cycle
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    Vec3 WorldPosition(const Particle& p) const;
    Bounds bounds() const override;

protected:
    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

private:
    float Next01();  // [0, 1)
    float Pick(const FloatRange& r) { return r.min + (r.max - r.min) * Next01(); }
    void EmitOne();
    void Reserve();

    std::vector<Particle> particles_;
    std::uint64_t rng_ = 0x9E3779B97F4A7C15ull;
    float time_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by the rate
    bool emitting_ = false;
    bool burstDue_ = false;
    bool started_ = false;
};

}  // namespace engine
