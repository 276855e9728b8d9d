#pragma once

namespace marbleth {

// The game-wide busy overlay of the main menu ("loadingHelper", above the
// pop-ups): it swallows taps while a platform prompt or a link request is
// under way. Nothing happens outside the main menu.
class LoadingHelper {
 public:
  static constexpr const char* kNodeName = "loadingHelper";
  static void Show(bool shown);
  static bool IsShown();
};

}  // namespace marbleth
