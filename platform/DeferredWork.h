#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace marbleth {

// The two queues of work that waits for a point of the frame: work posted
// from any thread (run at the start of the next frame, on the main thread;
// the page queues its input here) and end-of-frame work (run after every
// update and routine step of the frame; work queued while it runs waits for
// the next frame's end).
class DeferredWork {
 public:
  // Thread-safe.
  void Post(std::function<void()> action);
  void RunAtEndOfFrame(std::function<void()> action);

  void RunPosted();
  void RunEndOfFrame();
  void Clear();

 private:
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> endOfFrame_;
};

}  // namespace marbleth
