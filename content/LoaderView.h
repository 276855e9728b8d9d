#pragma once
#include <string>

namespace marbleth {

class Node;

// The look of the loader scene, driven by LoaderController. Node names:
//   "MainImage" with one title picture per content language
//     ("LoaderTextEnglish", "LoaderTextFrench", ..., "LoaderTextJapanese");
//   "LoadingPanel": "LoadingText" and the bar "LoadingBar" (clips its fill
//     "LoadingFill", which slides in from the left);
//   "AcceptPanel" (first start): "AcceptPolicy", the links
//     "AcceptPolicyTerms" and "AcceptPolicyPrivacy" around "AcceptPolicyAnd",
//     and "AcceptButton";
//   "LanguageChoice" (first start): "LanguageTitle" and one button per
//     content database, "Language_data_en", "Language_data_fr", ...
class LoaderView {
 public:
  static constexpr const char* kTemplate = "loader";

  // Builds the tree under `parent` and returns its root ("LoaderCanvas").
  static Node* Build(Node* parent);
};

}  // namespace marbleth
