#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/FrameTime.h"

namespace marbleth {

class DestroyQueue;
class Engine;
class Node;

// A scene load under way; done on a later frame.
struct AsyncOperation {
  int sceneIndex = -1;
  bool isDone = false;
  std::vector<std::function<void()>> completed;
};

// Scenes by index. A load asked for in one frame completes at the start of a
// later one: the old scene's nodes are destroyed (hooks included), the new
// scene is built under the scene root as one build (so its behaviours are
// set up in execution order), then the operation's callbacks run. Nodes
// under the persistent root are not touched.
class SceneManager {
 public:
  using Builder = std::function<void(Node* sceneRoot)>;
  SceneManager(Engine& engine, DestroyQueue& destroys, const FrameTime& time)
      : engine_(engine), destroys_(destroys), time_(time) {}

  void Register(int index, Builder build);
  std::shared_ptr<AsyncOperation> LoadAsync(int index);
  int activeIndex() const { return active_; }
  // Completes the loads asked for before this frame.
  void CompleteLoads();
  void Clear() { pending_.clear(); }

 private:
  void Load(AsyncOperation& op);

  struct PendingLoad {
    std::shared_ptr<AsyncOperation> op;
    uint64_t requestFrame = 0;  // completes in a frame after this one
  };
  Engine& engine_;
  DestroyQueue& destroys_;
  const FrameTime& time_;
  std::map<int, Builder> scenes_;
  std::vector<PendingLoad> pending_;
  int active_ = -1;
};

}  // namespace marbleth
