#pragma once
// Scenes: named groups of objects built by registered builders.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }
    // Objects of this scene without a parent, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    bool operator==(const Scene& other) const { return this == &other; }

private:
    friend class World;
    explicit Scene(std::string name) : name_(std::move(name)) {}
    std::string name_;
    bool loaded_ = false;
    bool awakeHeld_ = false;  // objects are built but not woken (a load not yet activated)
};

// A scene is built in stages; a background load runs one stage a frame, so its progress
// reports real work done.
using SceneStage = std::function<void()>;

// A background scene load. Progress reaches 0.9 when built and stays there while activation
// is held back; activation replaces the active scene, sets progress 1 and fires `completed`.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    const std::string& sceneName() const { return sceneName_; }
    // Runs at completion, right after the new scene has woken.
    void OnCompleted(std::function<void(AsyncOperation&)> callback) { completed_.push_back(std::move(callback)); }

private:
    friend class World;
    std::string sceneName_;
    Scene* staging_ = nullptr;
    size_t nextStage_ = 0;
    float progress_ = 0;
    bool done_ = false;
    std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
