/*
 * Keeps one chosen index into a list of options and builds the pop-up that changes it. The public
 * setters go through Set, which clamps, redraws the caption and then tells listeners. A click
 * toggles Show and Hide: Show builds a blocker and a list of rows as fresh objects, and a row's
 * click closes them before it sets the value. The references to the list and blocker double as the
 * open state, so both must be reset whenever the pop-up goes.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Above every panel the game builds.
constexpr int kListSortingOrder = 30000;
}  // namespace

// With 3 options, 7 becomes 2 and -1 becomes 0. The empty case returns first because std::clamp
// needs its low bound to be no greater than its high one.
int Dropdown::ClampIndex(int index) const {
    if (options.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int index) { Set(index, true); }
void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

// Compares after clamping, so asking for index 9 while the last of 3 options is chosen changes
// nothing and notifies nobody. Value and caption are updated before the listeners run, so they see
// the new state.
void Dropdown::Set(int index, bool notify) {
    int next = ClampIndex(index);
    if (next == value_) return;
    value_ = next;
    RefreshShownValue();
    if (!notify) return;
    ui_detail::RunListeners(this, "Dropdown.onValueChanged", onValueChanged,
                            [next](const std::function<void(int)>& l) { l(next); });
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// Goes back to index 0 without calling listeners, even if another option was chosen.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // Clamps again because options is public and may have shrunk since value_ was set; value_
    // itself stays as it was.
    const OptionData* chosen = options.empty() ? nullptr : &options[static_cast<size_t>(ClampIndex(value_))];
    if (Text* caption = captionText.get()) caption->text = chosen ? chosen->text : std::string();
    if (Image* image = captionImage.get()) {
        image->sprite = chosen ? chosen->image : nullptr;
        // An Image without a sprite draws as a plain coloured box, so it is switched off when the
        // option has no picture.
        image->SetEnabled(image->sprite != nullptr);
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !IsInteractable() || !isActiveAndEnabled()) return;
    Canvas* canvas = nullptr;
    // Walks up to the nearest canvas, starting with this object, so that the blocker can hang from
    // the root canvas and cover more than the dropdown's own area.
    for (const Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject().GetComponent<Canvas>();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;

    RectTransform* own = GetComponent<RectTransform>();
    float rowHeight = itemHeight > 0 ? itemHeight : (own ? own->rect().height : 100.0f);
    int fontSize = itemFontSize > 0 ? itemFontSize : (captionText ? captionText->fontSize : 40);
    Ref<Dropdown> self(this);

    GameObject* blocker = CreateUiObject("Blocker", root ? &root->transform() : &transform());
    blocker->GetComponent<RectTransform>()->Stretch();
    auto* blockerCanvas = blocker->AddComponent<Canvas>();
    blockerCanvas->overrideSorting = true;
    // One below the list: the blocker catches clicks meant for the rest of the UI, while the rows
    // stay above it.
    blockerCanvas->sortingOrder = kListSortingOrder - 1;
    blocker->AddComponent<Image>()->color = Color::Clear();
    blocker->AddComponent<PointerListener>()->onClick = [self](const PointerEventData&) {
        if (self) self->Hide();
    };

    GameObject* list = CreateUiObject("Dropdown List", &transform());
    auto* listRect = list->GetComponent<RectTransform>();
    // Anchored along the dropdown's bottom edge with its pivot at the top, the list hangs
    // downwards and is as wide as the dropdown. Three rows of 40 make it 120 tall.
    listRect->SetAnchors({0, 0}, {1, 0});
    listRect->SetPivot({0.5f, 1});
    listRect->SetSizeDelta({0, rowHeight * static_cast<float>(options.size())});
    listRect->SetAnchoredPosition({0, 0});
    auto* listCanvas = list->AddComponent<Canvas>();
    listCanvas->overrideSorting = true;
    listCanvas->sortingOrder = kListSortingOrder;
    list->AddComponent<Image>()->color = listColor;

    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* row = CreateUiObject("Item " + std::to_string(i) + ": " + options[i].text, &list->transform());
        auto* rowRect = row->GetComponent<RectTransform>();
        rowRect->SetAnchors({0, 1}, {1, 1});
        rowRect->SetPivot({0.5f, 1});
        rowRect->SetSizeDelta({0, rowHeight});
        // Rows stack down from the list's top edge: at a height of 40, row 2 sits at -80.
        rowRect->SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
        row->AddComponent<Image>()->color = static_cast<int>(i) == value_ ? chosenItemColor : itemColor;
        auto* item = row->AddComponent<Item>();
        item->dropdown = this;
        item->index = static_cast<int>(i);
        GameObject* label = CreateUiObject("Item Label", &row->transform());
        label->GetComponent<RectTransform>()->Stretch();
        auto* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->color = itemTextColor;
        text->fontSize = fontSize;
        text->alignment = TextAnchor::MiddleCenter;
        // Leaves the row's own image to take the hit.
        text->raycastTarget = false;
    }
    list_.value = list;
    blocker_.value = blocker;
}

void Dropdown::Hide() {
    // Gone from sight and from pointers at once; the objects themselves at the end of the frame.
    for (auto* part : {&list_.value, &blocker_.value}) {
        if (GameObject* go = part->get()) {
            go->SetActive(false);
            Destroy(go);
        }
        part->Reset();
    }
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Item::OnPointerClick(const PointerEventData&) {
    Dropdown* d = dropdown.get();
    if (!d || !IsInteractable()) return;
    // The index is copied before Hide, which deactivates and destroys the list this row belongs
    // to.
    int chosen = index;
    d->Hide();
    d->SetValue(chosen);
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

}  // namespace engine
