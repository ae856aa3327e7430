#pragma once
// A text box the player types into. A press on it starts editing (the event system selects it
// and the app is told to show the keyboard through InputBackend::textInputWanted); typed text
// arrives through Input::inputString. Return ends a single-line edit, as does pressing anywhere
// else; onEndEdit then hears the text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IUpdateSelectedHandler {
public:
    COMPONENT_CLONE(InputField)
    enum class LineType { SingleLine, MultiLineNewline };

    int characterLimit = 0;  // characters (not bytes); 0 for no limit
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    Ref<Text> textComponent;  // shows the text
    Ref<Graphic> placeholder; // shown while the text is empty
    // Each hears the text; each listener is contained on its own. onValueChanged fires once a
    // frame at most, and only when the text really changed.
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    bool isFocused() const { return focused_.value; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerDown(const PointerEventData&) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

protected:
    void OnEnable() override;
    void Start() override { UpdateLabel(); }
    void OnDisable() override;
    bool isSelectedState() const override { return focused_.value; }

private:
    bool Assign(std::string_view text);  // true when it changed
    void NotifyChanged();
    void EndEdit();
    void UpdateLabel();
    std::string text_;
    Transient<bool> focused_;
};

namespace utf8 {
size_t CountCodePoints(std::string_view s);
// The byte length of the first `n` characters.
size_t PrefixBytes(std::string_view s, size_t n);
// Drops the last character.
void PopBack(std::string& s);
}  // namespace utf8

}  // namespace engine
