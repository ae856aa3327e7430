#pragma once
// Wings in four skins each: feathered angel wings (white and gold) and bat-like devil wings
// (red, violet and ember), the things a runner collects on the road and wears as it turns good
// or bad. One mesh is one wing, the right one, rooted at the origin and spreading toward +x
// and +y about one unit; the left is its mirror image.
//
// Prefabs "Wings/Angel_<n>" and "Wings/Devil_<n>" are the pickups the level places along the
// road: a hovering, flapping pair on a trigger volume tagged "angel" or "devil", so that the
// player's trigger volume reports the touch and the pickup can be destroyed as a whole. The big
// pickups are the same, larger, in one look of their own.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {
class Engine;
class GameObject;
class Material;
class Sprite;
class Transform;
}  // namespace engine

namespace content {

inline constexpr int kWingSkinCount = 4;
enum class WingKind { Angel, Devil };

struct WingMeshes {
    std::shared_ptr<engine::Mesh> right;
    std::shared_ptr<engine::Mesh> left;
};
// Built once and shared; `skin` is wrapped into 0..3.
const WingMeshes& GetWingMeshes(WingKind kind, int skin);
std::shared_ptr<engine::Material> WingMaterial();

// Moves a wing pair and its holder: the children "L" and "R" beat around their roots (each
// mirroring the other), and the holder itself may bob, sway and spin around the placement it
// had when it woke. Game time drives it, so a paused game holds the wings still.
class Flutter : public engine::Component {
public:
    COMPONENT_CLONE(Flutter)
    // The pair: swept back by `sweep`, raised by `lift`, beating ±`flap` degrees.
    float sweep = 25, lift = 15, flap = 0, flapsPerSecond = 1.2f;
    // The holder: up and down by `bob` units, turning ±`swing` degrees about each axis.
    float bob = 0, bobsPerSecond = 0.5f;
    engine::Vec3 swing{0, 0, 0};
    float swingsPerSecond = 0.8f;
    float spinDegreesPerSecond = 0;
    float phase = 0;  // seconds, so that neighbours do not move in step

    // Places the pair and the holder for `seconds` of motion (what LateUpdate does each frame).
    void Pose(float seconds);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Transform* Child(const char* name) const;
    engine::Ref<engine::Transform> left_, right_;  // the pair, found by name at the first pose
    engine::Vec3 restPosition_{0, 0, 0};
    engine::Quat restRotation_{1, 0, 0, 0};
    bool hasRest_ = false;
    float time_ = 0;
};

// A pair of wings under a new object "name" (children "L" and "R", `span` units per wing).
engine::GameObject* BuildWingPair(const std::string& name, WingKind kind, int skin, float span,
                                  engine::Transform* parent = nullptr);
// Points the pair under `holder` at the meshes of another skin.
void SetWingPairSkin(engine::GameObject& holder, WingKind kind, int skin);

// A picture of a skin's pair of wings for the skin panel, drawn from the very meshes the road
// shows (seen from their show side, on a clear background).
std::shared_ptr<engine::Sprite> WingIconSprite(WingKind kind, int skin);

// Registers "Wings/Angel_<n>" and "Wings/Devil_<n>" as prefabs (and the big pickups
// "Wings/BigAngelWings", "Wings/BigDevilWings", tagged "d_angel" and "d_devil"), their meshes as
// "Wings/Angel_<n>/R", ".../L" (and the same for the devil skins), and their pictures as the
// sprites "Sprite/Angel_<n>" and "Sprite/Devil_<n>".
void RegisterWingArt(engine::Engine& engine);

}  // namespace content
