#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/NodeComponent.h"
#include "platform/Text.h"

namespace marbleth {

// Which characters a text field accepts.
enum class TextInputFilter {
  Any,            // every character but control characters
  Letters,        // letters of any script (and spaces)
  LettersDigits,  // letters, digits and spaces
  Digits,         // 0-9 only
};

// The case a text field's text takes when editing ends.
enum class TextCase { Keep, Upper, Lower };

enum class TextInputKeyboard { Text, Numeric };

// An editable one-line text (a player's name): the page shows a real input
// element, so phones open their keyboard. Everything typed or pasted
// arrives through Receive() as the field's whole new text; the filter and
// the character limit (code points; 0 = none) are applied to it, and a
// rejected character is taken out of the page's field again. EndEdit()
// converts the case and fires the end-edit listeners; Submit() (the Enter
// or Done key) fires the submit listeners, and the page then ends the edit.
// Listeners run in the order they were added, with the field's text.
class TextInput : public NodeComponent {
 public:
  using Listener = std::function<void(const std::string&)>;
  using NodeComponent::NodeComponent;

  MB_PROPERTY(std::string, placeholder, Placeholder, kDirtyTextInput, {})
  MB_PROPERTY(int, characterLimit, CharacterLimit, kDirtyTextInput, 0)
  MB_PROPERTY(TextInputFilter, filter, Filter, kDirtyTextInput, TextInputFilter::Any)
  MB_PROPERTY(TextCase, endEditCase, EndEditCase, kDirtyTextInput, TextCase::Keep)
  MB_PROPERTY(TextInputKeyboard, keyboard, Keyboard, kDirtyTextInput, TextInputKeyboard::Text)
  MB_PROPERTY(float, fontSize, FontSize, kDirtyTextInput, 48.f)
  MB_PROPERTY(Color, color, Color, kDirtyTextInput, Color::White())
  MB_PROPERTY(TextAlignment, alignment, Alignment, kDirtyTextInput, TextAlignment::Left)
  MB_PROPERTY(bool, rightToLeft, RightToLeft, kDirtyTextInput, false)

  const std::string& text() const { return text_; }
  // Sets the text from the game (filtered and limited like typing), without
  // firing the value-changed listeners.
  void SetText(const std::string& text);
  bool focused() const { return focused_; }

  void AddValueChangedListener(Listener l) { valueChanged_.push_back(std::move(l)); }
  void AddEndEditListener(Listener l) { endEdit_.push_back(std::move(l)); }
  void AddSubmitListener(Listener l) { submit_.push_back(std::move(l)); }
  void RemoveAllListeners();

  // --- from the page (or the test driver) ---
  void Focus();
  void Receive(const std::string& typed);
  void EndEdit();
  void Submit();

  // The text as this field accepts it: filtered, then cut to the limit.
  std::string Clean(const std::string& typed) const;
  static bool Accepts(TextInputFilter filter, char32_t c);
  static std::string ConvertCase(const std::string& text, TextCase to);

 private:
  void Fire(const std::vector<Listener>& listeners) const;

  std::string text_;
  bool focused_ = false;
  std::vector<Listener> valueChanged_;
  std::vector<Listener> endEdit_;
  std::vector<Listener> submit_;
};

}  // namespace marbleth
