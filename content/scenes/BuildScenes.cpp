// "Heaven Game Scene" and "Hell Game Scene": a place on its island, the camera on a cart along a
// track in front of it, the sun, and the place's root with the build scene's script.
//
// The intro of a first visit is the root's animation "Intro": the camera starts high over the
// far end of the track and glides back to where it rests while the groups rise into place one
// after another, far end first, so the player sees the whole place before it is taken back to
// what has been built.
#include <algorithm>
#include <cmath>
#include <memory>

#include "content/Content.h"
#include "content/art/BuildPlaces.h"
#include "content/art/Palette.h"
#include "content/art/Sky.h"
#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraCart.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "content/art/UiSprites.h"
#include "game/build/BuildSceneCameraScript.h"
#include "game/build/BuildSceneMain_Heaven.h"
#include "game/build/BuildSceneMain_Hell.h"
#include "game/build/BuildSceneMianScript.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kIntroSeconds = 4.3f;
constexpr const char* kIntroState = "Intro";
// The track: along the place at the camera's height, from a little before the first group to
// a little past the last.
constexpr float kTrackStartX = -3;
constexpr float kTrackEndX = kGroupSpacing * (kPlaceGroups - 1) + 3;
constexpr float kCameraHeight = 12.0f;
constexpr float kCameraBack = -22;
constexpr float kCameraPitch = 20;
// How high over its rest the camera starts the intro, and how deep the groups start below.
constexpr float kIntroLift = 7;
constexpr float kIntroSink = 7;

std::shared_ptr<const engine::AnimatorController> IntroController() {
    static const auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "PlaceIntro";
        c->states = {{kIntroState, kIntroSeconds, false, 1, {}}};
        return c;
    }();
    return controller;
}

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Turns the root's intro animation into the pose of the place and the camera, while it plays.
// When the animation is taken away, everything goes back to rest and the cart to where it was.
class PlaceIntro : public engine::Component {
public:
    COMPONENT_CLONE(PlaceIntro)
    engine::Ref<engine::CameraCart> cart;

protected:
    void LateUpdate() override {
        auto* animator = GetComponent<engine::Animator>();
        if (animator && animator->IsInState(kIntroState)) {
            if (!playing_) {
                playing_ = true;
                restCart_ = cart ? cart->position : 0;
            }
            const float t = std::clamp(animator->normalizedTime(), 0.0f, 1.0f);
            PoseGroups(t);
            PoseCamera(t);
        } else if (playing_) {
            playing_ = false;
            PoseGroups(1);
            // Back to rest, unless the scene has moved the camera on since the last pose (the
            // tutorial bringing a button on screen as the intro ends).
            if (cart && cart->position == posedCart_) {
                cart->position = restCart_;
                cart->Place();
            }
        }
    }

private:
    // The groups rise one after another, the far end first.
    void PoseGroups(float t) {
        engine::Transform& root = transform();
        for (int k = 0; k < root.childCount() && k < kPlaceGroups; ++k) {
            const float start = 0.08f + 0.14f * static_cast<float>(kPlaceGroups - 1 - k);
            const float up = Smooth((t - start) / 0.3f);
            root.GetChild(k)->SetLocalPosition(PlaceGroupPosition(k) - Vec3(0, kIntroSink * (1 - up), 0));
        }
    }
    // The camera glides back from high over the far end to where it rests.
    void PoseCamera(float t) {
        if (!cart) return;
        const float glide = Smooth(t);
        posedCart_ = cart->position = cart->pathLength() + (restCart_ - cart->pathLength()) * glide;
        cart->Place();
        cart->transform().SetPosition(cart->transform().position() + Vec3(0, kIntroLift * (1 - glide), 0));
    }

    bool playing_ = false;
    float restCart_ = 0;
    float posedCart_ = 0;
};

engine::CameraCart* BuildCameraRig() {
    GameObject* rig = GameObject::Create("CameraRig");
    GameObject* camera = GameObject::Create("CameraCart", &rig->transform());
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->fieldOfView = 50;
    cam->farClipPlane = 300;
    auto* cart = camera->AddComponent<engine::CameraCart>();
    cart->SetWaypoints({{kTrackStartX, kCameraHeight, kCameraBack}, {kTrackEndX, kCameraHeight, kCameraBack}});
    camera->transform().SetEulerAngles({kCameraPitch, 0, 0});
    auto* drag = rig->AddComponent<game::BuildSceneCameraScript>();
    drag->dollyCart = cart;
    drag->startPosition = 3;  // the gate, at the track's first group
    drag->moveSpeed = 1;
    cart->position = drag->startPosition;
    cart->Place();
    return cart;
}

void Sun(engine::Color color, float intensity) {
    auto* light = GameObject::Create("Directional Light");
    auto* sun = light->AddComponent<engine::Light>();
    sun->color = color;
    sun->intensity = intensity;
    light->transform().SetEulerAngles({48, -35, 0});
}

template <class Script> void BuildPlaceScene(bool heaven) {
    EnsureAppServices();
    ApplySkyLook(heaven ? 0 : 1);
    engine::CameraCart* cart = BuildCameraRig();
    if (heaven) {
        Sun(art::Rgb(0xFFF8E8), 0.75f);
        // A soft sun that rides with the camera, as a far sun seems to.
        GameObject* glow = GameObject::Create("SunGlow", &cart->transform());
        glow->transform().SetLocalPosition({5, 13, 60});
        auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
        sprite->sprite = GlowSprite();
        sprite->size = {34, 34};
        sprite->color = art::Rgb(0xFFF4D0, 0.85f);
        BuildHeavenSurroundings();
    } else {
        Sun(art::Rgb(0xFFB08A), 0.7f);
        BuildHellSurroundings();
    }
    GameObject* root = heaven ? BuildHeavenPlace() : BuildHellPlace();
    root->AddComponent<PlaceIntro>()->cart = cart;
    auto* script = root->AddComponent<Script>();
    script->animatorController = IntroController();
    script->aniTimeNum = kIntroSeconds;
}

}  // namespace

void RegisterBuildScenes(engine::Engine& engine) {
    engine.RegisterScene("Heaven Game Scene", [] { BuildPlaceScene<game::BuildSceneMain_Heaven>(true); });
    engine.RegisterScene("Hell Game Scene", [] { BuildPlaceScene<game::BuildSceneMain_Hell>(false); });
}

}  // namespace content
