/*
 * Once a frame, turns the input snapshot into calls on UI handler components. OnFrameStart
 * hit-tests the mouse and the fingers against one collected list of graphics, then closes presses
 * whose touch has vanished, runs each current touch through PressBegin, PressMove and PressEnd,
 * and finally updates the selection and the pressed looks. The per-finger Pointer record carries a
 * press from frame to frame. The mouse record only tracks position and hover; presses come from
 * touches. Handlers may change the UI at will, so targets are held as Ref and looked up again
 * where it matters.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Set by the constructor, so the system created last is the one current() returns.
EventSystem* currentSystem = nullptr;

// Disabled components do not count, so an object whose only handler is switched off lets the event
// pass to its ancestors.
template <class I>
bool HasHandler(const GameObject& go) {
    for (auto& c : go.components())
        if (dynamic_cast<I*>(c.get()) && c->alive() && c->isActiveAndEnabled()) return true;
    return false;
}

// The object itself or the nearest ancestor with a live handler of that kind.
template <class I>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (HasHandler<I>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Calls every live handler of that kind on `go`, each as its own contained callback. The
// handlers are picked first: a handler may add components to the object.
template <class I, class F>
void Execute(GameObject* go, const char* what, F&& call) {
    if (!go || !go->alive()) return;
    // A fixed array avoids an allocation per event; handlers beyond the sixteenth on one object
    // are not called.
    constexpr size_t kMax = 16;
    std::array<Ref<Component>, kMax> targets;
    size_t n = 0;
    for (auto& c : go->components())
        if (n < kMax && dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) targets[n++] = c.get();
    for (size_t i = 0; i < n; ++i) {
        Component* c = targets[i].get();
        // Checked a second time because an earlier handler in this loop may have destroyed or
        // disabled this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        I* handler = dynamic_cast<I*>(c);
        Engine::Get().Invoke(c, what, [&] { call(*handler); });
    }
}

// One enabled drag handler that refuses the threshold is enough to drop it for the whole object.
bool WantsThreshold(GameObject& go) {
    for (auto& c : go.components())
        if (auto* d = dynamic_cast<IDragHandler*>(c.get()); d && c->isActiveAndEnabled() && !d->usesDragThreshold())
            return false;
    return true;
}

bool Finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

EventSystem& EventSystem::Install(Engine& engine) {
    InputModule::Install(engine);
    // Installing twice returns the existing module, so a second call is harmless to its state.
    if (auto* m = engine.GetModule<EventSystem>()) return *m;
    return engine.AddModule<EventSystem>();
}

EventSystem* EventSystem::current() { return currentSystem; }

EventSystem::EventSystem() {
    frame_.reserve(256);
    currentSystem = this;
}

EventSystem::~EventSystem() {
    // Leaves the pointer alone when a newer system has already taken over as current.
    if (currentSystem == this) currentSystem = nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const { return PointerTarget(pointerId) != nullptr; }

GameObject* EventSystem::PointerTarget(int pointerId) const {
    if (pointerId == -1) return mouse_.seen ? mouse_.over.get() : nullptr;
    if (pointerId < 0 || pointerId >= kMaxTouches) return nullptr;
    const Pointer& p = fingers_[static_cast<size_t>(pointerId)];
    return p.seen ? p.over.get() : nullptr;
}

bool EventSystem::PressBeganOverUi(int fingerId) const {
    if (fingerId < 0 || fingerId >= kMaxTouches) return false;
    return fingers_[static_cast<size_t>(fingerId)].pressBeganOverUi;
}

// Walks the list backwards, since what is drawn last lies on top. It reads frame_, which is filled
// only during the hit-testing part of OnFrameStart; at other times it finds nothing.
GameObject* EventSystem::Raycast(Vec2 point) const {
    for (auto it = frame_.rbegin(); it != frame_.rend(); ++it)
        if (UiSystem::Contains(it->corners, point)) return &it->graphic->gameObject();
    return nullptr;
}

// Collects afresh into its own buffer, so it can be called from a handler and sees the UI as it is
// then, not as it was at the start of the frame.
void EventSystem::RaycastAll(Vec2 point, std::vector<RaycastResult>& out) {
    out.clear();
    UiSystem::CollectRaycastTargets(scratch_);
    for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it)
        if (UiSystem::Contains(it->corners, point))
            out.push_back({&it->graphic->gameObject(), it->graphic, it->sortingOrder});
    scratch_.clear();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (go == old) return;
    // Cleared before the deselect handlers run, so they already see no selection and a nested
    // request to clear it returns at once.
    selected_.Reset();
    // A deselect handler may select something else; the last word wins.
    if (old) Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    // A deselect handler chose another object, so that choice stands and `go` is dropped.
    if (selected_) return;
    selected_ = go;
    if (go) Execute<ISelectHandler>(go, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
}

// Copies the pointer's state at this moment; later changes to the Pointer do not reach an event
// already built.
PointerEventData EventSystem::EventData(int fingerId, const Pointer& p) const {
    PointerEventData e;
    e.pointerId = fingerId;
    e.position = p.position;
    e.delta = p.delta;
    e.pressPosition = p.pressPosition;
    e.pointerCurrentRaycast = p.over.get();
    e.pointerPressRaycast = p.pressRaycast.get();
    e.pointerPress = p.press.get();
    e.pointerDrag = p.drag.get();
    e.dragging = p.dragging;
    e.eligibleForClick = p.eligibleForClick;
    return e;
}

void EventSystem::OnFrameStart() {
    // The snapshot must exist before the mouse and touches are read below.
    if (InputModule* input = InputModule::current()) input->EnsureSnapshot();
    UiSystem::CollectRaycastTargets(frame_);

    // Every hit first, against the UI as it stands at the start of the frame; the handlers
    // that run next may change it.
    Vec2 mouse(Input::mousePosition());
    mouse_.delta = mouse - mouse_.position;
    mouse_.position = mouse;
    mouse_.over = Raycast(mouse);
    mouse_.seen = true;

    std::array<bool, kMaxTouches> present{};
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId < 0 || t.fingerId >= kMaxTouches) continue;
        auto id = static_cast<size_t>(t.fingerId);
        present[id] = true;
        Pointer& p = fingers_[id];
        p.seen = true;
        p.position = t.position;
        p.delta = t.deltaPosition;
        p.over = Raycast(t.position);
    }
    // Fingers seen earlier but absent now keep their last position, so PointerTarget still answers
    // for them.
    for (size_t id = 0; id < fingers_.size(); ++id) {
        Pointer& p = fingers_[id];
        if (present[id] || !p.seen) continue;
        p.delta = Vec2(0);
        p.over = Raycast(p.position);  // the UI may have moved under where the finger was
    }
    frame_.clear();  // what it points at may be gone by the end of the frame

    // A press whose touch disappeared without an Ended phase is closed as cancelled: its handlers
    // hear the release and the end of a drag, but no click.
    for (size_t id = 0; id < fingers_.size(); ++id)
        if (!present[id] && fingers_[id].pressed) PressEnd(static_cast<int>(id), fingers_[id], true);
    for (int i = 0; i < count; ++i) {
        Touch t = Input::GetTouch(i);
        if (t.fingerId < 0 || t.fingerId >= kMaxTouches) continue;
        ProcessTouch(t.fingerId, fingers_[static_cast<size_t>(t.fingerId)], t);
    }
    UpdateSelected();
    UpdateTransitions();
}

// The move is handled before the end, so a finger that travels and lifts in the same frame
// delivers its last drag before the release. A resting finger sends no drag events.
void EventSystem::ProcessTouch(int fingerId, Pointer& p, const Touch& touch) {
    if (touch.phase == TouchPhase::Began && !p.pressed) PressBegin(fingerId, p);
    else if (p.pressed && p.delta != Vec2(0)) PressMove(fingerId, p);
    if (Finished(touch.phase) && p.pressed) PressEnd(fingerId, p, touch.phase == TouchPhase::Canceled);
}

void EventSystem::PressBegin(int fingerId, Pointer& p) {
    GameObject* over = p.over.get();
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = p.position;
    p.pressRaycast = over;
    p.pressBeganOverUi = over != nullptr;
    // Pressing anything that cannot be selected ends the current selection (an edit).
    if (FindHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
    GameObject* down = FindHandler<IPointerDownHandler>(over);
    // An object with a down handler owns the press even if a click handler sits higher up. Since a
    // click needs the same owner at release, a child with only a down handler keeps its parent
    // from being clicked.
    p.press = down ? down : FindHandler<IPointerClickHandler>(over);
    p.drag = FindHandler<IDragHandler>(over);
    if (down) {
        PointerEventData e = EventData(fingerId, p);
        Execute<IPointerDownHandler>(down, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    }
}

void EventSystem::PressMove(int fingerId, Pointer& p) {
    GameObject* drag = p.drag.get();
    if (!drag) return;
    if (!p.dragging) {
        bool threshold = WantsThreshold(*drag);
        // Measured from where the press began, not from the last frame. With a threshold of 10, a
        // press at (100, 100) is still no drag at (106, 107), about 9.2 away, but becomes one at
        // (106, 108), exactly 10 away.
        if (threshold && glm::length(p.position - p.pressPosition) < pixelDragThreshold) return;
        p.dragging = true;
        PointerEventData e = EventData(fingerId, p);
        Execute<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Dragging something else than what was pressed (a list behind a button) is no click.
        if (drag != p.press.get()) {
            // The pressed object gets its release now, and resetting press below keeps PressEnd
            // from sending a second one. When the same object takes both press and drag, this is
            // skipped and a click remains possible.
            if (GameObject* press = p.press.get()) {
                PointerEventData up = EventData(fingerId, p);
                Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
            }
            p.eligibleForClick = false;
            p.press.Reset();
        }
    }
    // Built anew because the drag's start may have changed press and eligibleForClick. The first
    // OnDrag therefore follows OnBeginDrag in the same frame.
    PointerEventData e = EventData(fingerId, p);
    Execute<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PressEnd(int fingerId, Pointer& p, bool canceled) {
    // Taken before the fields are cleared, so the handlers still see what was pressed and dragged.
    PointerEventData e = EventData(fingerId, p);
    GameObject* press = p.press.get();
    if (press) Execute<IPointerUpHandler>(press, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Compares handlers rather than hit objects: pressing a button's label and releasing on its
    // background is still a click. The order is release, click, end of drag.
    if (!canceled && press && p.eligibleForClick && FindHandler<IPointerClickHandler>(p.over.get()) == press)
        Execute<IPointerClickHandler>(press, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (p.dragging)
        if (GameObject* drag = p.drag.get())
            Execute<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    // pressBeganOverUi is left out on purpose, as PressBeganOverUi must still answer after the
    // release.
    p.pressed = p.dragging = p.eligibleForClick = false;
    p.press.Reset();
    p.drag.Reset();
    p.pressRaycast.Reset();
}

void EventSystem::UpdateSelected() {
    GameObject* sel = selected_.get();
    if (!sel) {
        selected_.Reset();
    } else if (!sel->activeInHierarchy()) {
        SetSelectedGameObject(nullptr);
    } else {
        Execute<IUpdateSelectedHandler>(sel, "OnUpdateSelected", [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
    }
    bool editing = false;
    // Reads the selection again, since the calls above may have changed it; the backend is told
    // each frame whether text is being edited.
    if (GameObject* now = selected_.get())
        if (auto* field = now->GetComponent<InputField>()) editing = field->isFocused();
    InputBackend::Get().SetTextInputWanted(editing);
}

void EventSystem::UpdateTransitions() {
    for (Selectable* s : UiSystem::selectables()) {
        bool pressed = false;
        for (const Pointer& p : fingers_) {
            GameObject* over = p.over.get();
            // The press must belong to this selectable and the finger must still be inside it, so
            // sliding off shows it released and sliding back shows it pressed again.
            if (p.pressed && p.press.get() == &s->gameObject() && over && over->transform().IsChildOf(&s->transform()))
                pressed = true;
        }
        s->SetPressedState(pressed);
        s->ApplyTransition();
    }
}

}  // namespace engine
