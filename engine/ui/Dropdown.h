#pragma once
// A choice among text options. A click opens a list of the options over everything else (with a
// screen-wide catcher behind it: a click outside closes the list); a click on an option picks it
// and closes the list. The caption shows the chosen option.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    COMPONENT_CLONE(Dropdown)
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    // How the shown list looks. Heights are in the canvas's reference units; 0 makes each row as
    // tall as the dropdown.
    float itemHeight = 0;
    Color listColor{1, 1, 1, 1};
    Color itemColor{1, 1, 1, 1};
    Color chosenItemColor{0.85f, 0.92f, 1, 1};
    Color itemTextColor{0.2f, 0.2f, 0.2f, 1};
    int itemFontSize = 0;  // 0: the caption's size
    // Hears the new index on every real change; each listener is contained on its own.
    std::vector<std::function<void(int)>> onValueChanged;

    int value() const { return value_; }
    // Clamped to the options.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list_.value); }
    // The list while it is shown (its rows are its children, in option order), else null.
    GameObject* list() const { return list_.value.get(); }

    void OnPointerClick(const PointerEventData&) override;

    // A row of the shown list; not for game code.
    class Item : public Selectable, public IPointerClickHandler {
    public:
        COMPONENT_CLONE(Item)
        Ref<Dropdown> dropdown;
        int index = 0;
        void OnPointerClick(const PointerEventData&) override;
    };

protected:
    void OnEnable() override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override;

private:
    void Set(int index, bool notify);
    int ClampIndex(int index) const;
    int value_ = 0;
    Transient<Ref<GameObject>> list_, blocker_;
};

}  // namespace engine
