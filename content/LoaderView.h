#pragma once

namespace marbleth {

class Node;

// The look of the loader scene: a full-screen canvas with the loading panel
// (title, bar and fill) and the tap counter, driven by LoaderController.
class LoaderView {
 public:
  static constexpr const char* kTemplate = "loader";

  // Builds the tree under `parent` and returns its root ("LoaderCanvas").
  static Node* Build(Node* parent);
};

}  // namespace marbleth
