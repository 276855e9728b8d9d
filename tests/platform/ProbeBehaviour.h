#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Behaviour.h"

namespace marbleth {

// A behaviour that writes "<name>.<hook>" into a shared log for every hook
// the engine calls, and runs an optional action from some of them.
class ProbeBehaviour : public Behaviour {
 public:
  ProbeBehaviour(std::vector<std::string>* log, std::string name, int order = 0)
      : log_(log), name_(std::move(name)), order_(order) {}

  int ExecutionOrder() const override { return order_; }
  void Awake() override { Hook("awake", onAwake); }
  void OnEnable() override { Hook("enable", onEnable); }
  void OnDisable() override { Hook("disable", onDisable); }
  void Start() override { Hook("start", onStart); }
  // Not logged (it would crowd every log); the action may log it.
  void FixedUpdate(float) override {
    if (onFixedUpdate) onFixedUpdate();
  }
  void Update(float) override { Hook("update", onUpdate); }
  void OnApplicationPause(bool paused) override { Record(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Record("quit"); }
  void OnDestroy() override { Hook("destroy", onDestroy); }

  std::function<void()> onAwake, onEnable, onDisable, onStart, onFixedUpdate, onUpdate, onDestroy;

 private:
  void Record(const char* hook) { log_->push_back(name_ + "." + hook); }
  void Hook(const char* hook, const std::function<void()>& action) {
    Record(hook);
    if (action) action();
  }

  std::vector<std::string>* log_;
  std::string name_;
  int order_;
};

// The entries of the log that start with the prefix, in order.
inline std::vector<std::string> Entries(const std::vector<std::string>& log,
                                        const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : log) {
    if (e.compare(0, prefix.size(), prefix) == 0) out.push_back(e);
  }
  return out;
}

}  // namespace marbleth
