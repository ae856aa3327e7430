#pragma once
// Turns pointers into UI events. Each frame, right after the input snapshot, it hit-tests every
// finger top-most first (see Canvas.h for the order), sends press, release, click and drag
// events to the handlers (EventHandlers.h), keeps the selected object (an input field being
// edited) up to date, and remembers what each pointer is over for IsPointerOverGameObject.
//
// Hits: a graphic with raycastTarget under no CanvasGroup that stops blocking raycasts. Alpha
// plays no part. A click needs the press and the release on the same handler.
//
// Install it once after creating the engine: `engine::EventSystem::Install(engine)` (it
// installs the InputModule first). Game code reaches it through EventSystem::current().
#include <array>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UiSystem.h"

namespace engine {

struct RaycastResult {
    GameObject* gameObject = nullptr;
    const Graphic* graphic = nullptr;
    int sortingOrder = 0;
};

class EventSystem : public EngineModule {
public:
    ModuleSlot slot() const override { return ModuleSlot::UiEvents; }
    static EventSystem& Install(Engine& engine);
    // The running engine's event system, or null.
    static EventSystem* current();

    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // How far (pixels) a pointer travels before a press becomes a drag.
    float pixelDragThreshold = 10;

    // Whether that pointer's last position is over a UI element that takes pointers. -1 is the
    // mouse; a finger id asks about that touch (in the window the mouse is also finger 0).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // What that pointer is over (the hit graphic's object), or null.
    GameObject* PointerTarget(int pointerId = -1) const;
    // Whether the finger's latest press (held now, or let go this frame) began over a UI
    // element that takes pointers, wherever it has been dragged since. False for a finger
    // never pressed and for the mouse pointer (-1).
    bool PressBeganOverUi(int fingerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Every element under a screen point, top-most first (only those that take pointers).
    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out);

    void OnFrameStart() override;

private:
    struct Pointer {
        bool seen = false;
        Vec2 position{0, 0}, delta{0, 0}, pressPosition{0, 0};
        Ref<GameObject> over;         // top-most hit
        Ref<GameObject> pressRaycast; // what it was over when it went down
        Ref<GameObject> press;        // down/click handler
        Ref<GameObject> drag;         // drag handler
        bool pressed = false, dragging = false, eligibleForClick = false;
        bool pressBeganOverUi = false;  // kept past the release, until the next press
    };
    GameObject* Raycast(Vec2 point) const;
    void ProcessTouch(int fingerId, Pointer& p, const Touch& touch);
    void PressBegin(int fingerId, Pointer& p);
    void PressMove(int fingerId, Pointer& p);
    void PressEnd(int fingerId, Pointer& p, bool canceled);
    PointerEventData EventData(int fingerId, const Pointer& p) const;
    void UpdateSelected();
    void UpdateTransitions();

    std::vector<UiGraphic> frame_;
    std::vector<UiGraphic> scratch_;
    Pointer mouse_;
    std::array<Pointer, kMaxTouches> fingers_{};
    Ref<GameObject> selected_;
};

}  // namespace engine
