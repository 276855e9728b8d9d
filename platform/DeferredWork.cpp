/*
 * Runs each queue from a local vector swapped out beforehand, so an action that queues more work
 * does not disturb the loop.
 */
#include "platform/DeferredWork.h"

namespace marbleth {

void DeferredWork::Post(std::function<void()> action) {
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.push_back(std::move(action));
}

void DeferredWork::RunAtEndOfFrame(std::function<void()> action) {
  endOfFrame_.push_back(std::move(action));
}

void DeferredWork::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(postedMutex_);
    // The lock covers only the swap: an action that calls Post would otherwise deadlock on the
    // mutex.
    work.swap(posted_);
  }
  for (auto& w : work) w();
}

void DeferredWork::RunEndOfFrame() {
  std::vector<std::function<void()>> work;
  work.swap(endOfFrame_);
  for (auto& w : work) w();
}

void DeferredWork::Clear() {
  endOfFrame_.clear();
  std::lock_guard<std::mutex> lock(postedMutex_);
  posted_.clear();
}

}  // namespace marbleth
