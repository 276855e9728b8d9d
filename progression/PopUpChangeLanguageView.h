#pragma once

namespace marbleth {

class Node;

// The "change_language" look: a grid of the interface languages English to
// Japanese ("ChangeLanguage_en", ... each with its flag, its own name and,
// as third child, a check mark shown on the current one).
class PopUpChangeLanguageView {
 public:
  static constexpr const char* kTemplate = "change_language";
  // Interface languages offered: indices 0 to 10.
  static constexpr int kOffered = 11;
  static Node* Build(Node* parent);
};

}  // namespace marbleth
