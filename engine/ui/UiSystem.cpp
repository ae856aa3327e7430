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

// Scratch kept between frames so that collecting does not allocate once warmed up.
struct Scratch {
    std::vector<Unit> units;
    std::vector<std::uint32_t> byOrder, rank;
    std::vector<Canvas*> roots;
    std::vector<UiGraphic> layoutOnly;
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
        Visit(root.transform(), Rect{}, GroupState{}, unit, &root);
    }

private:
    std::uint32_t AddUnit(const Canvas& c) {
        auto& units = Work().units;
        units.push_back({&c, c.sortingOrder});
        return static_cast<std::uint32_t>(units.size() - 1);
    }

    void Visit(const Transform& t, const Rect& parentRect, GroupState groups, std::uint32_t unit, Canvas* root) {
        const GameObject& go = t.gameObject();
        if (!go.activeSelf() || !go.alive()) return;
        Canvas* canvas = nullptr;
        RectTransform* rt = nullptr;
        for (auto& c : go.components()) {
            if (!canvas && c->uiRole() == Component::UiRole::Canvas) canvas = static_cast<Canvas*>(c.get());
            if (!rt && c->uiRole() == Component::UiRole::RectTransform) rt = static_cast<RectTransform*>(c.get());
        }
        if (canvas && !root) {
            if (!canvas->enabled()) return;  // a switched-off canvas hides its part
            if (canvas->overrideSorting) unit = AddUnit(*canvas);
        }
        ApplyGroups(go, groups);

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

        if (placed) {
            const Mat4* m = nullptr;
            for (auto& c : go.components()) {
                if (!c->isGraphic()) continue;
                auto* g = static_cast<const Graphic*>(c.get());
                if (!g->enabled() || !g->alive()) continue;
                if (!m) m = &t.localToWorldMatrix();
                UiGraphic& e = out_.emplace_back();
                e.graphic = g;
                e.canvas = Work().units[unit].canvas;
                e.sortingOrder = Work().units[unit].order;
                e.color = Color{g->color.r * g->tint.r, g->color.g * g->tint.g, g->color.b * g->tint.b,
                                g->color.a * g->tint.a * groups.alpha};
                e.rect = rect;
                e.corners[0] = Vec3(*m * Vec4(rect.x, rect.y, 0, 1));
                e.corners[1] = Vec3(*m * Vec4(rect.x, rect.y + rect.height, 0, 1));
                e.corners[2] = Vec3(*m * Vec4(rect.x + rect.width, rect.y + rect.height, 0, 1));
                e.corners[3] = Vec3(*m * Vec4(rect.x + rect.width, rect.y, 0, 1));
                e.scale = glm::length(Vec3((*m)[0]));
                e.raycast = g->raycastTarget && groups.blocksRaycasts;
                e.interactable = groups.interactable;
                e.unit = unit;
                e.sequence = sequence_++;
            }
        }
        for (Transform* child : t.children()) Visit(*child, rect, groups, unit, nullptr);
    }

    std::vector<UiGraphic>& out_;
    std::uint32_t sequence_ = 0;
};

bool IsRoot(const Canvas& c) {
    for (const Transform* p = c.transform().parent(); p; p = p->parent())
        for (auto& comp : p->gameObject().components())
            if (comp->uiRole() == Component::UiRole::Canvas && !comp->destroyPending()) return false;
    return true;
}

}  // namespace

void UiSystem::CollectGraphics(std::vector<UiGraphic>& out) {
    out.clear();
    Scratch& s = Work();
    s.units.clear();
    s.roots.clear();
    for (Canvas* c : Live().canvases)
        if (c->alive() && c->isActiveAndEnabled() && IsRoot(*c)) s.roots.push_back(c);
    // Creation order among equals.
    std::sort(s.roots.begin(), s.roots.end(),
              [](const Canvas* a, const Canvas* b) { return a->instanceId() < b->instanceId(); });
    Collector collector(out);
    for (Canvas* root : s.roots) collector.VisitRoot(*root);

    // Rank the canvases by sorting order, keeping discovery order among equals.
    const auto n = static_cast<std::uint32_t>(s.units.size());
    s.byOrder.resize(n);
    s.rank.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) s.byOrder[i] = i;
    std::sort(s.byOrder.begin(), s.byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (s.units[a].order != s.units[b].order) return s.units[a].order < s.units[b].order;
        return a < b;
    });
    for (std::uint32_t i = 0; i < n; ++i) s.rank[s.byOrder[i]] = i;
    std::sort(out.begin(), out.end(), [&](const UiGraphic& a, const UiGraphic& b) {
        if (a.unit != b.unit) return s.rank[a.unit] < s.rank[b.unit];
        return a.sequence < b.sequence;
    });
}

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
}
void UiSystem::Unregister(Canvas* c) { std::erase(Live().canvases, c); }
void UiSystem::Register(Selectable* s) {
    auto& v = Live().selectables;
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}
void UiSystem::Unregister(Selectable* s) { std::erase(Live().selectables, s); }

}  // namespace engine
