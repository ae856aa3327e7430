#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

struct Registry {
    std::vector<Canvas*> canvases;
    std::vector<Selectable*> selectables;
};
Registry& Live() {
    static Registry r;
    return r;
}

struct Unit {
    const Canvas* canvas;
    int order;
};

// One object the collection walked through, in walk order (a parent before its children).
struct Node {
    const Transform* transform;
    Canvas* root;              // a root canvas lays itself out against the screen
    const RectTransform* rt;   // else its RectTransform, if any; without one it passes its parent's rect on
    std::int32_t parent;       // the node it lays out in; -1 for a root canvas
    bool hasGroups;            // whether it holds a CanvasGroup to fold in
    bool placed;               // whether its graphics are drawn (a root canvas or a RectTransform)
};
// One graphic of the list, in final draw order.
struct Slot {
    const Graphic* graphic;
    std::uint32_t node, unit, sequence;
};
// A canvas as it was when the list was built: its sorting fields are plain fields, so each
// frame compares them rather than waiting for a signal.
struct CanvasSnapshot {
    const Canvas* canvas;
    int sortingOrder;
    bool overrideSorting;
};
struct NodeState {
    Rect rect;
    GroupState groups;
};

// The collected list, kept between frames. What invalidates it:
//  - Object::structureGeneration() moving: an object made or destroyed, a component attached,
//    enabled, disabled or destroyed, an object (de)activated, a reparent or a sibling reorder,
//    a canvas becoming live or not;
//  - a canvas's sortingOrder or overrideSorting differing from when the list was built.
// Everything else is read again every frame from the cached nodes, with no search through
// components: the layout (anchors, sizes, tweened Transforms and the screen size all feed it),
// world matrices, colours and tints, raycastTarget and the CanvasGroups' fields.
struct Cache {
    bool valid = false;
    std::uint64_t generation = 0;
    std::uint64_t rebuilds = 0;
    std::vector<Node> nodes;
    std::vector<Slot> slots;
    std::vector<Unit> units;
    std::vector<CanvasSnapshot> canvases;
    std::vector<std::uint32_t> nodeOfSequence;
    std::vector<NodeState> states;
};

// Scratch kept between frames so that collecting does not allocate once warmed up.
struct Scratch {
    std::vector<std::uint32_t> byOrder, rank;
    std::vector<Canvas*> roots;
    std::vector<UiGraphic> layoutOnly;
    Cache cache;
};
Scratch& Work() {
    static Scratch s;
    return s;
}

class Collector {
public:
    explicit Collector(std::vector<UiGraphic>& out) : out_(out) {}

    void VisitRoot(Canvas& root) {
        std::uint32_t unit = AddUnit(root);
        Visit(root.transform(), Rect{}, GroupState{}, unit, &root, -1);
    }

private:
    Cache& cache() { return Work().cache; }

    std::uint32_t AddUnit(const Canvas& c) {
        auto& units = cache().units;
        units.push_back({&c, c.sortingOrder});
        return static_cast<std::uint32_t>(units.size() - 1);
    }

    void Visit(const Transform& t, const Rect& parentRect, GroupState groups, std::uint32_t unit, Canvas* root,
               std::int32_t parentNode) {
        const GameObject& go = t.gameObject();
        if (!go.activeSelf() || !go.alive()) return;
        Canvas* canvas = nullptr;
        RectTransform* rt = nullptr;
        bool hasGroups = false;
        for (auto& c : go.components()) {
            if (!canvas && c->uiRole() == Component::UiRole::Canvas) canvas = static_cast<Canvas*>(c.get());
            if (!rt && c->uiRole() == Component::UiRole::RectTransform) rt = static_cast<RectTransform*>(c.get());
            if (c->uiRole() == Component::UiRole::CanvasGroup) hasGroups = true;
        }
        if (canvas) cache().canvases.push_back({canvas, canvas->sortingOrder, canvas->overrideSorting});
        if (canvas && !root) {
            if (!canvas->enabled()) return;  // a switched-off canvas hides its part
            if (canvas->overrideSorting) unit = AddUnit(*canvas);
        }
        if (hasGroups) ApplyGroups(go, groups);

        Rect rect = parentRect;
        bool placed = false;
        if (root) {
            root->ApplyRootLayout();
            rect = root->rootRect();
            placed = true;
        } else if (rt) {
            rt->ApplyLayout(parentRect);
            rect = rt->ComputeRect(parentRect);
            placed = true;
        }
        auto& nodes = cache().nodes;
        const auto self = static_cast<std::int32_t>(nodes.size());
        nodes.push_back({&t, root, root ? nullptr : rt, parentNode, hasGroups, placed});

        if (placed) {
            for (auto& c : go.components()) {
                if (!c->isGraphic()) continue;
                auto* g = static_cast<const Graphic*>(c.get());
                if (!g->enabled() || !g->alive()) continue;
                cache().nodeOfSequence.push_back(static_cast<std::uint32_t>(self));
                Emit(out_.emplace_back(), *g, t, rect, groups, unit, sequence_++);
            }
        }
        for (Transform* child : t.children()) Visit(*child, rect, groups, unit, nullptr, self);
    }

    std::vector<UiGraphic>& out_;
    std::uint32_t sequence_ = 0;

public:
    static void Emit(UiGraphic& e, const Graphic& g, const Transform& t, const Rect& rect, const GroupState& groups,
                     std::uint32_t unit, std::uint32_t sequence) {
        const Mat4& m = t.localToWorldMatrix();
        const Unit& u = Work().cache.units[unit];
        e.graphic = &g;
        e.canvas = u.canvas;
        e.sortingOrder = u.order;
        e.color = Color{g.color.r * g.tint.r, g.color.g * g.tint.g, g.color.b * g.tint.b,
                        g.color.a * g.tint.a * groups.alpha};
        e.rect = rect;
        e.corners[0] = Vec3(m * Vec4(rect.x, rect.y, 0, 1));
        e.corners[1] = Vec3(m * Vec4(rect.x, rect.y + rect.height, 0, 1));
        e.corners[2] = Vec3(m * Vec4(rect.x + rect.width, rect.y + rect.height, 0, 1));
        e.corners[3] = Vec3(m * Vec4(rect.x + rect.width, rect.y, 0, 1));
        e.scale = glm::length(Vec3(m[0]));
        e.raycast = g.raycastTarget && groups.blocksRaycasts;
        e.interactable = groups.interactable;
        e.unit = unit;
        e.sequence = sequence;
    }
};

bool IsRoot(const Canvas& c) {
    for (const Transform* p = c.transform().parent(); p; p = p->parent())
        for (auto& comp : p->gameObject().components())
            if (comp->uiRole() == Component::UiRole::Canvas && !comp->destroyPending()) return false;
    return true;
}

bool CacheHolds(const Cache& cache) {
    if (!cache.valid || cache.generation != Object::structureGeneration()) return false;
    for (const CanvasSnapshot& c : cache.canvases)
        if (c.canvas->sortingOrder != c.sortingOrder || c.canvas->overrideSorting != c.overrideSorting) return false;
    return true;
}

// Walks the hierarchy, fills `out` in draw order and keeps what the walk found in the cache.
void Rebuild(std::vector<UiGraphic>& out) {
    Scratch& s = Work();
    Cache& cache = s.cache;
    // Laying out (a root canvas's scaler, RectTransforms) does not change the structure, so the
    // generation taken here still describes the list once built.
    cache.generation = Object::structureGeneration();
    cache.units.clear();
    cache.nodes.clear();
    cache.canvases.clear();
    cache.nodeOfSequence.clear();
    s.roots.clear();
    for (Canvas* c : Live().canvases)
        if (c->alive() && c->isActiveAndEnabled() && IsRoot(*c)) s.roots.push_back(c);
    // Creation order among equals.
    std::sort(s.roots.begin(), s.roots.end(),
              [](const Canvas* a, const Canvas* b) { return a->instanceId() < b->instanceId(); });
    Collector collector(out);
    for (Canvas* root : s.roots) collector.VisitRoot(*root);

    // Rank the canvases by sorting order, keeping discovery order among equals.
    const auto n = static_cast<std::uint32_t>(cache.units.size());
    s.byOrder.resize(n);
    s.rank.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) s.byOrder[i] = i;
    std::sort(s.byOrder.begin(), s.byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (cache.units[a].order != cache.units[b].order) return cache.units[a].order < cache.units[b].order;
        return a < b;
    });
    for (std::uint32_t i = 0; i < n; ++i) s.rank[s.byOrder[i]] = i;
    std::sort(out.begin(), out.end(), [&](const UiGraphic& a, const UiGraphic& b) {
        if (a.unit != b.unit) return s.rank[a.unit] < s.rank[b.unit];
        return a.sequence < b.sequence;
    });

    cache.slots.clear();
    for (const UiGraphic& e : out) cache.slots.push_back({e.graphic, cache.nodeOfSequence[e.sequence], e.unit, e.sequence});
    cache.states.resize(cache.nodes.size());
    // Rebuilding may have moved the generation only if laying out made or destroyed something;
    // then the next frame rebuilds again, which is safe.
    cache.valid = true;
    ++cache.rebuilds;
}

enum class Keep { All, RaycastTargets };

// The same list from the cache: layout, groups, matrices and colours as they are now.
void Replay(std::vector<UiGraphic>& out, Keep keep) {
    Cache& cache = Work().cache;
    for (std::size_t i = 0; i < cache.nodes.size(); ++i) {
        const Node& node = cache.nodes[i];
        NodeState& state = cache.states[i];
        const NodeState* parent = node.parent >= 0 ? &cache.states[static_cast<std::size_t>(node.parent)] : nullptr;
        state.groups = parent ? parent->groups : GroupState{};
        if (node.hasGroups) ApplyGroups(node.transform->gameObject(), state.groups);
        const Rect parentRect = parent ? parent->rect : Rect{};
        if (node.root) {
            node.root->ApplyRootLayout();
            state.rect = node.root->rootRect();
        } else if (node.rt) {
            node.rt->ApplyLayout(parentRect);
            state.rect = node.rt->ComputeRect(parentRect);
        } else {
            state.rect = parentRect;
        }
    }
    for (const Slot& slot : cache.slots) {
        const Node& node = cache.nodes[slot.node];
        const NodeState& state = cache.states[slot.node];
        if (keep == Keep::RaycastTargets && !(slot.graphic->raycastTarget && state.groups.blocksRaycasts)) continue;
        Collector::Emit(out.emplace_back(), *slot.graphic, *node.transform, state.rect, state.groups, slot.unit,
                        slot.sequence);
    }
}

void Collect(std::vector<UiGraphic>& out, Keep keep) {
    out.clear();
    if (CacheHolds(Work().cache)) {
        Replay(out, keep);
        return;
    }
    Rebuild(out);
    if (keep == Keep::RaycastTargets) std::erase_if(out, [](const UiGraphic& e) { return !e.raycast; });
}

}  // namespace

void UiSystem::CollectGraphics(std::vector<UiGraphic>& out) { Collect(out, Keep::All); }

void UiSystem::CollectRaycastTargets(std::vector<UiGraphic>& out) { Collect(out, Keep::RaycastTargets); }

std::uint64_t UiSystem::rebuilds() { return Work().cache.rebuilds; }

void UiSystem::CollectGraphics(const Canvas& canvas, std::vector<UiGraphic>& out) {
    CollectGraphics(out);
    const Transform* top = &canvas.transform();
    std::erase_if(out, [top](const UiGraphic& e) { return !e.graphic->transform().IsChildOf(top); });
}

void UiSystem::UpdateLayout() { CollectGraphics(Work().layoutOnly); }

bool UiSystem::Contains(const std::array<Vec3, 4>& c, Vec2 p) {
    // Convex quad, either winding: the point must be on the same side of all four edges.
    bool anyPositive = false, anyNegative = false;
    float area = 0;
    for (size_t i = 0; i < 4; ++i) {
        Vec2 a(c[i]), b(c[(i + 1) % 4]);
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        area += a.x * b.y - b.x * a.y;
        if (cross > 0) anyPositive = true;
        if (cross < 0) anyNegative = true;
    }
    if (std::abs(area) < 1e-6f) return false;
    return !(anyPositive && anyNegative);
}

const std::vector<Canvas*>& UiSystem::canvases() { return Live().canvases; }
const std::vector<Selectable*>& UiSystem::selectables() { return Live().selectables; }

void UiSystem::Register(Canvas* c) {
    auto& v = Live().canvases;
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    Object::NoteStructureChange();
}
void UiSystem::Unregister(Canvas* c) {
    std::erase(Live().canvases, c);
    Object::NoteStructureChange();
}
void UiSystem::Register(Selectable* s) {
    auto& v = Live().selectables;
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}
void UiSystem::Unregister(Selectable* s) { std::erase(Live().selectables, s); }

}  // namespace engine
