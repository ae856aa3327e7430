#pragma once
// Builders for physics scenes and a component that writes down the trigger callbacks it gets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"
#include "support/Expect.h"

namespace physics_test {

using namespace engine;

// Writes "<self> enter <other>" / "<self> exit <other>" lines to a shared journal.
class TriggerRecorder : public Component {
public:
    COMPONENT_CLONE(TriggerRecorder)
    std::vector<std::string>* journal = nullptr;
    std::function<void(TriggerRecorder&, Collider&)> onEnter;
    std::function<void(TriggerRecorder&, Collider&)> onExit;
    std::vector<Collider*> entered;  // the other colliders, in order

protected:
    void OnTriggerEnter(Collider& other) override {
        entered.push_back(&other);
        if (journal) journal->push_back(gameObject().name() + " enter " + other.gameObject().name());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(Collider& other) override {
        if (journal) journal->push_back(gameObject().name() + " exit " + other.gameObject().name());
        if (onExit) onExit(*this, other);
    }
};

using testing_support::ExpectNear;

class PhysicsFixture : public testing_support::EngineTest {
public:
    static constexpr double kStep = 0.02;  // exactly one fixed step per frame

    GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger = false,
                    const Vec3& euler = {0, 0, 0}, int layer = 0) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return go;
    }

    // A character whose transform sits at its feet: capsule centre one half height up.
    GameObject* Character(const std::string& name, const Vec3& feet, float radius = 0.5f, float height = 2.0f) {
        auto* go = GameObject::Create(name);
        go->transform().SetPosition(feet);
        auto* motion = go->AddComponent<CharacterMotion>();
        motion->SetRadius(radius);
        motion->SetHeight(height);
        motion->SetCenter({0, height / 2, 0});
        return go;
    }

    TriggerRecorder* Record(GameObject* go) {
        auto* r = go->AddComponent<TriggerRecorder>();
        r->journal = &journal;
        return r;
    }

    void Step(int n = 1) { Frames(n, kStep); }

    PhysicsWorld& World() { return PhysicsWorld::Ensure(); }

    std::vector<std::string> TakeJournal() {
        std::vector<std::string> out;
        out.swap(journal);
        return out;
    }

    std::vector<std::string> journal;
};

}  // namespace physics_test
