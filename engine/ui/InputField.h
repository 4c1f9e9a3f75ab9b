#pragma once
// InputField: a line of text the player types. Clicking it starts an edit; while editing, the keys
// pressed each frame append their characters (letters, digits, space; keys pressed in one frame
// are taken in key-name order), backspace removes the last character, and return ends the edit,
// as does pressing anywhere else. Ending an edit runs onEndEdit. The text shows in textComponent.
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IDeselectHandler,
                   public IUpdateSelectedHandler {
  public:
    InputField() = default;

    const std::string& text() const { return text_; }
    // Cut to the character limit; shown in the text component at once.
    void setText(const std::string& s);
    const Ref<Text>& textComponent() const { return textComponent_; }
    void setTextComponent(const Ref<Text>& t);
    // Characters at most; 0 for no limit.
    int characterLimit() const { return characterLimit_; }
    void setCharacterLimit(int n);

    UIEvent onEndEdit;

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

    static void RegisterType();

  protected:
    void OnDisable() override;

  private:
    void Show();

    std::string text_;
    Ref<Text> textComponent_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

}  // namespace engine
