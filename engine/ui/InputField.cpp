/*
 * Turns key presses into edits of a string kept within a character limit. A click or a call to
 * ActivateInputField sets focused_ and makes sure the object is selected; OnUpdateSelected then
 * edits a copy of the text and hands it to setText, which cuts, stores and shows it. Return,
 * deselection and disabling all end the edit in DeactivateInputField. Selection without focused_
 * types nothing.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// The character a key types, or 0.
char Typed(const std::string& key) {
    if (key.size() == 1) return key[0];  // a letter or a digit
    if (key == "space") return ' ';
    return 0;
}

// Counts UTF-8 code points (continuation bytes are not counted).
size_t Characters(const std::string& s) {
    return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Cuts at the lead byte of the first code point past the limit, so no multi-byte character is
// split. With limit 2, a two-byte letter followed by "ab" is cut at byte 3, keeping the letter and
// "a".
std::string Cut(const std::string& s, int limit) {
    if (limit <= 0) return s;
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if ((s[i] & 0xC0) != 0x80 && seen++ == static_cast<size_t>(limit)) return s.substr(0, i);
    return s;
}

}  // namespace

void InputField::setText(const std::string& s) {
    text_ = Cut(s, characterLimit_);
    Show();
}

void InputField::setTextComponent(const Ref<Text>& t) {
    textComponent_ = t;
    Show();
}

void InputField::setCharacterLimit(int n) {
    characterLimit_ = std::max(n, 0);
    // Runs the held text through the new limit; raising the limit does not bring back what was
    // cut.
    setText(text_);
}

void InputField::Show() {
    if (Text* t = textComponent_.get()) t->setText(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    if (EventSystem::currentSelectedGameObject() != Ref<GameObject>(gameObject()))
        EventSystem::SetSelectedGameObject(Ref<GameObject>(gameObject()));
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a handler that disables or deselects this field does not run
    // onEndEdit again.
    focused_ = false;
    onEndEdit.Invoke();
}

void InputField::OnPointerClick(PointerEventData& /*e*/) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnUpdateSelected() {
    if (!focused_) return;
    std::string s = text_;
    for (const std::string& key : KeyNames::All()) {
        if (!Input::GetKeyDown(key)) continue;
        if (key == "return") {
            // Commit first, so that onEndEdit handlers read the final text. Keys that come after
            // return in the list are dropped for this frame.
            setText(s);
            DeactivateInputField();
            return;
        }
        if (key == "backspace") {
            // Drop the last code point.
            while (!s.empty() && (s.back() & 0xC0) == 0x80) s.pop_back();
            if (!s.empty()) s.pop_back();
        } else if (char c = Typed(key);
                   c && (characterLimit_ <= 0 || Characters(s) < static_cast<size_t>(characterLimit_))) {
            s.push_back(c);
        }
    }
    if (s != text_) setText(s);
}

void InputField::RegisterType() {
    Registry::Register<InputField>("InputField")
        .Base<Selectable>()
        .Property("text", &InputField::text, &InputField::setText)
        .Property("textComponent", &InputField::textComponent, &InputField::setTextComponent)
        .Property("characterLimit", &InputField::characterLimit, &InputField::setCharacterLimit)
        .Field("onEndEdit", &InputField::onEndEdit);
}

}  // namespace engine
