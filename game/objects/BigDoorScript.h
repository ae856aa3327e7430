#pragma once
// The destiny gate near the start of a level: it shows the role's target (Heaven or Hell),
// its figure nods at the first touch, and passing it turns the sky to the target's side and
// lights the level banner of the heads-up display ("LEVELIMAGE" with its "LEVELTEXT").
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace game {

class GameDataModel;

class BigDoorScript : public engine::Component {
public:
    COMPONENT_CLONE(BigDoorScript)

    static constexpr const char* kHeavenColor = "#51BBFF";
    static constexpr const char* kHellColor = "#FF5157";

    std::shared_ptr<engine::Material> aMaterial, dMaterial;  // the gate body for Heaven, for Hell
    engine::Ref<engine::GameObject> aObject, dObject;        // decoration; first child an animated figure
    engine::Ref<engine::MeshRenderer> doorMR;
    engine::Ref<engine::TextMesh> showText;
    GameDataModel* gameData = nullptr;
    bool isKeyDown = true;
    bool isTrigger = false;

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    bool hellBound_ = false;  // the role's target, read when the gate starts
};

}  // namespace game
