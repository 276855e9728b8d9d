#pragma once
#include <functional>
#include <string>

namespace marbleth {

// One-shot answers from JavaScript. A service registers its callback and
// hands the returned id to the page; when the page answers (through the
// exported mb_callback), the callback runs at the start of the next frame
// on the main thread, exactly once.
class WebCallbacks {
 public:
  using Callback = std::function<void(int code, const std::string& text)>;
  static int Register(Callback callback);
  // Queues the answer of `id`; unknown ids are ignored.
  static void Deliver(int id, int code, std::string text);
  // Queues `action` for the next frame (answers that need no page round trip).
  static void Later(std::function<void()> action);
};

}  // namespace marbleth
