#pragma once
// The two places the coins build, made in code: Heaven on a cloud island in white, gold and sky
// blue, Hell on a basalt island over lava in dark reds, embers and violet.
//
// A place's root has its five groups as children, in the order of their group keys; a group's
// first child is the anchor its build button floats over, and every part the build data names
// is a child of its group under that name. Everything is built shown, as the scene is saved: the
// build scene's script hides what is not built yet.
//
// Scale: the island's top is at y = 0 and the groups stand kGroupSpacing apart along +x, one
// group to a portrait screen; the camera's track runs along them in front (-z).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Material;
class Transform;
}  // namespace engine

namespace content {

inline constexpr int kPlaceGroups = 5;
inline constexpr float kGroupSpacing = 11;
// Where group `key` stands (the root at the origin).
engine::Vec3 PlaceGroupPosition(int key);

engine::GameObject* BuildHeavenPlace();
engine::GameObject* BuildHellPlace();
// What stands around the place and never changes: the island, the sea of clouds or of lava far
// below, drifting clouds or smoke, and the sparks in the air.
void BuildHeavenSurroundings();
void BuildHellSurroundings();

// The gentle motions of the places, in game time, around where the object woke.
class PropMotion : public engine::Component {
public:
    COMPONENT_CLONE(PropMotion)
    enum class Kind {
        Spin,   // turns about its own y at `speed` degrees a second
        Bob,    // floats up and down by `amount`
        Swing,  // rocks about its own z by `amount` degrees (wings, chains, flowers in the wind)
        Orbit,  // circles its rest point at radius `amount`, bobbing a little (butterflies, wisps)
        Pulse,  // breathes its scale by `amount` (lava, glows)
    };
    Kind kind = Kind::Bob;
    float amount = 0.15f;
    float speed = 40;   // Spin only
    float period = 3;   // seconds
    float phase = 0;    // seconds

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Vec3 restPosition_{0, 0, 0};
    engine::Quat restRotation_{1, 0, 0, 0};
    engine::Vec3 restScale_{1, 1, 1};
    float time_ = 0;
};

}  // namespace content
