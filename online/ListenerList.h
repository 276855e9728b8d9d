#pragma once
#include <functional>
#include <map>

namespace marbleth {

// Listeners without arguments that stay registered until removed by the
// token Add returned (an owner removes its own when it goes). Invoke calls
// them in the order they were added, on a copy, so a listener may add or
// remove listeners.
class ListenerList {
 public:
  using Listener = std::function<void()>;

  int Add(Listener listener) {
    const int token = next_++;
    listeners_[token] = std::move(listener);
    return token;
  }
  void Remove(int token) { listeners_.erase(token); }
  void Clear() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }
  void Invoke() const {
    const auto snapshot = listeners_;
    for (const auto& [token, listener] : snapshot) {
      if (listener) listener();
    }
  }

 private:
  std::map<int, Listener> listeners_;
  int next_ = 1;
};

}  // namespace marbleth
