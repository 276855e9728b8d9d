#pragma once
#include <string>

namespace marbleth {

class Node;

// The "languages" look: a grid of the nine content databases
// ("LangButton_data_en", ... each with its flag, its name in its own
// language and a line under it), the confirm button "OkButton" (with
// "OkText") and the exit button "languagesExitButton" (the frame's close
// button, shown only from settings). Tap-outside closing is off: on a first
// start only the confirm button goes on.
class PopUpLanguagesView {
 public:
  static constexpr const char* kTemplate = "languages";
  static Node* Build(Node* parent);

  // A language's own name, ready for a text element of `rightToLeft`
  // direction (Arabic shaped, Hebrew drawn right to left).
  static std::string NativeName(int language, bool& rightToLeft);
  // The emoji flag shown for an interface language.
  static const char* Flag(int language);
};

}  // namespace marbleth
