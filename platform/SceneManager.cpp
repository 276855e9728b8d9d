/*
 * Queues scene loads with the frame they were asked for and carries them out in a later frame, in
 * that order. Load empties the scene root, has the builder fill it, marks the operation done and
 * then calls back.
 */
#include "platform/SceneManager.h"

#include <iostream>

#include "platform/DestroyQueue.h"
#include "platform/Engine.h"

namespace marbleth {

void SceneManager::Register(int index, Builder build) {
  scenes_[index] = std::move(build);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneIndex = index;
  pending_.push_back({op, time_.frame});
  return op;
}

void SceneManager::CompleteLoads() {
  if (pending_.empty()) return;
  std::vector<std::shared_ptr<AsyncOperation>> due;
  std::vector<PendingLoad> later;
  for (auto& pending : pending_) {
    if (pending.requestFrame < time_.frame) {
      due.push_back(std::move(pending.op));
    } else {
      later.push_back(std::move(pending));
    }
  }
  // The queue is settled before a load runs, so a builder or callback may call LoadAsync; that
  // load waits for a later frame.
  pending_.swap(later);
  for (auto& op : due) Load(*op);
}

void SceneManager::Load(AsyncOperation& op) {
  auto scene = scenes_.find(op.sceneIndex);
  if (scene == scenes_.end()) {
    std::cerr << "engine: no scene " << op.sceneIndex << "\n";
    // The current scene and active_ stay as they are, and the callbacks are not called.
    op.isDone = true;
    return;
  }
  Node* sceneRoot = engine_.sceneRoot();
  while (sceneRoot->ChildCount() > 0) {
    destroys_.DestroyNow(sceneRoot->Child(sceneRoot->ChildCount() - 1));
  }
  active_ = op.sceneIndex;
  auto build = scene->second;  // copy: a builder may register scenes
  engine_.Instantiate(
      [&build](Node* parent) {
        build(parent);
        return parent;
      },
      sceneRoot);
  op.isDone = true;
  auto callbacks = op.completed;
  for (auto& c : callbacks) c();
}

}  // namespace marbleth
