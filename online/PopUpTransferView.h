#pragma once

namespace marbleth {

class Node;

// The look of the transfer pop-up (PopUpTransfer): the common pop-up frame
// with, in its content, "description" at the top; below it, one at a time,
// the code "codeText" (large), the field "codeField" (its text input
// "codeInput") or the comparison "comparison" (a header row and the rows
// of stars, coins and solved questions, one column for this device, one
// for the code); at the bottom "primaryButton" and under it
// "secondaryButton", each with its label.
class PopUpTransferView {
 public:
  static Node* Build(Node* parent);
};

}  // namespace marbleth
