/*
 * Edits a line or block of UTF-8 text while its object is selected. Selection drives focus:
 * ActivateInputField asks the event system to select the object, which calls back OnSelect, and
 * deselecting leads to EndEdit. While focused, OnUpdateSelected applies the frame's typed
 * characters. Limits are counted in code points, never bytes, so a character is not cut in half.
 */
#include "engine/ui/InputField.h"

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Listeners.h"

namespace engine {

namespace utf8 {
namespace {
// Bytes of the form 10xxxxxx follow a lead byte, so skipping them counts characters.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

size_t CountCodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if (!Continuation(c)) ++n;
    return n;
}

// Returns the byte offset where code point n starts, or the full size if there are fewer. For
// "aéb" and n = 2 it is 3, as é takes two bytes.
size_t PrefixBytes(std::string_view s, size_t n) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (!Continuation(s[i]) && seen++ == n) return i;
    return s.size();
}

void PopBack(std::string& s) {
    while (!s.empty() && Continuation(s.back())) s.pop_back();
    if (!s.empty()) s.pop_back();
}
}  // namespace utf8

bool InputField::Assign(std::string_view text) {
    // Cut before the comparison, so a longer text that shortens to the current one counts as no
    // change. A limit of 0 or less means none.
    if (characterLimit > 0) text = text.substr(0, utf8::PrefixBytes(text, static_cast<size_t>(characterLimit)));
    if (text == text_) return false;
    text_.assign(text);
    UpdateLabel();
    return true;
}

void InputField::SetText(std::string_view text) {
    if (Assign(text)) NotifyChanged();
}

void InputField::SetTextWithoutNotify(std::string_view text) { Assign(text); }

void InputField::NotifyChanged() {
    const std::string value = text_;  // a listener may change the text
    ui_detail::RunListeners(this, "InputField.onValueChanged", onValueChanged,
                            [&value](const std::function<void(const std::string&)>& l) { l(value); });
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) label->text = text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    if (EventSystem* es = EventSystem::current())
        es->SetSelectedGameObject(&gameObject());
    else
        OnSelect();
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() == &gameObject())
        es->SetSelectedGameObject(nullptr);
    else
        EndEdit();
}

void InputField::OnPointerDown(const PointerEventData&) { ActivateInputField(); }

void InputField::OnSelect() {
    if (IsInteractable() && isActiveAndEnabled()) focused_.value = true;
}

void InputField::OnDeselect() { EndEdit(); }

void InputField::EndEdit() {
    if (!focused_.value) return;
    // Cleared before the listeners run, so one that deactivates the field again does not set off a
    // second round.
    focused_.value = false;
    const std::string value = text_;
    ui_detail::RunListeners(this, "InputField.onEndEdit", onEndEdit,
                            [&value](const std::function<void(const std::string&)>& l) { l(value); });
}

void InputField::OnUpdateSelected() {
    // A read-only field can hold focus but ignores all typing, including Enter.
    if (!focused_.value || readOnly) return;
    const std::string& typed = Input::inputString();
    if (typed.empty()) return;
    const std::string before = text_;  // typing happens on few frames; a copy is fine
    bool finished = false;
    size_t count = utf8::CountCodePoints(text_);
    for (size_t i = 0; i < typed.size() && !finished;) {
        char c = typed[i];
        if (c == '\b') {
            if (!text_.empty()) {
                utf8::PopBack(text_);
                --count;
            }
            ++i;
            continue;
        }
        if (c == '\n' || c == '\r') {
            if (lineType == LineType::SingleLine) {
                // Enter ends a single-line edit, and whatever was typed after it in the same frame
                // is dropped.
                finished = true;
            } else if (characterLimit <= 0 || count < static_cast<size_t>(characterLimit)) {
                text_.push_back('\n');
                ++count;
            }
            ++i;
            continue;
        }
        // Gathers the whole code point, so it is added or refused as one.
        size_t len = 1;
        while (i + len < typed.size() && (static_cast<unsigned char>(typed[i + len]) & 0xC0) == 0x80) ++len;
        // Control characters are dropped. At the limit the loop still goes on, as a backspace may
        // make room: with a limit of 5, "abcde" followed by x, backspace, y becomes "abcdy".
        if (static_cast<unsigned char>(c) >= 0x20 && (characterLimit <= 0 || count < static_cast<size_t>(characterLimit))) {
            text_.append(typed, i, len);
            ++count;
        }
        i += len;
    }
    // Compared with the text from before, so a letter typed and erased in one frame notifies
    // nobody.
    if (text_ != before) {
        UpdateLabel();
        NotifyChanged();
    }
    // Comes last, so listeners hear the final change before the end of the edit.
    if (finished) DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace engine
