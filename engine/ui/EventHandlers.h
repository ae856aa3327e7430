#pragma once
// What the event system tells UI components about pointers. A component takes part by deriving
// from the handler interfaces it cares about (as Button, Slider and the others do), or, for a
// one-off, by carrying a PointerListener with std::function hooks.
//
// An event goes to the object that was hit or, when that object has no handler of the kind,
// to the nearest ancestor that has one; there every enabled component of that kind receives it.
// So a Text inside a Button lets the Button take the click.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;           // a touch's fingerId (the mouse is finger 0 in the window)
    Vec2 position{0, 0};          // screen pixels, origin bottom-left
    Vec2 delta{0, 0};             // since the last frame
    Vec2 pressPosition{0, 0};
    GameObject* pointerCurrentRaycast = nullptr;  // what the pointer is over now
    GameObject* pointerPressRaycast = nullptr;    // what it was over when it went down
    GameObject* pointerPress = nullptr;           // the object handling the press
    GameObject* pointerDrag = nullptr;            // the object handling the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Press and release on the same handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
    // A drag normally starts once the pointer has travelled EventSystem::pixelDragThreshold;
    // a slider wants every movement.
    virtual bool usesDragThreshold() const { return true; }
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};
// The selected object (an input field being edited) hears about selection and every frame.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class IUpdateSelectedHandler {
public:
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected() = 0;
};

// Hooks for custom UI (a joystick pad, a tap-anywhere area): set the ones needed. The object
// needs a raycast-target graphic (an Image with a clear colour will do) to be hit.
class PointerListener : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    COMPONENT_CLONE(PointerListener)
    using Hook = std::function<void(const PointerEventData&)>;
    Hook onPointerDown, onPointerUp, onClick, onBeginDrag, onDrag, onEndDrag;
    bool dragThreshold = true;

    void OnPointerDown(const PointerEventData& e) override { if (onPointerDown) onPointerDown(e); }
    void OnPointerUp(const PointerEventData& e) override { if (onPointerUp) onPointerUp(e); }
    void OnPointerClick(const PointerEventData& e) override { if (onClick) onClick(e); }
    void OnBeginDrag(const PointerEventData& e) override { if (onBeginDrag) onBeginDrag(e); }
    void OnDrag(const PointerEventData& e) override { if (onDrag) onDrag(e); }
    void OnEndDrag(const PointerEventData& e) override { if (onEndDrag) onEndDrag(e); }
    bool usesDragThreshold() const override { return dragThreshold; }
};

}  // namespace engine
