#include "platform/ChangeTracker.h"

#include <algorithm>

#include "platform/ChangeListBuilder.h"
#include "platform/Engine.h"
#include "platform/LayoutEngine.h"
#include "platform/Node.h"

namespace marbleth {

namespace {
constexpr uint32_t kLayoutBits = kDirtyRect | kDirtyActive | kDirtyChildren | kDirtyCreated;
}  // namespace

Node* ChangeTracker::LayoutRootOf(Node* node) {
  Node* r = node;
  while (r->parent_ && r->parent_->layoutGroup_) r = r->parent_;
  return r;
}

bool ChangeTracker::InTree(const Node* node) {
  const Node* top = node;
  while (top->parent_) top = top->parent_;
  return top == Engine::Get().root();
}

void ChangeTracker::OnNodeDirty(Node* node, uint32_t bits) {
  if (bits & kLayoutBits) {
    Node* r = LayoutRootOf(node);
    if (!r->layoutPending_) {
      r->layoutPending_ = true;
      layoutRoots_.push_back(r);
    }
  }
  node->dirty_ |= bits;
  if (!node->inDirtyList_) {
    node->inDirtyList_ = true;
    dirtyNodes_.push_back(node);
  }
}

void ChangeTracker::OnNodeGone(Node* node) {
  if (node->inDirtyList_) {
    std::replace(dirtyNodes_.begin(), dirtyNodes_.end(), node, static_cast<Node*>(nullptr));
  }
  if (node->layoutPending_) {
    layoutRoots_.erase(std::remove(layoutRoots_.begin(), layoutRoots_.end(), node),
                       layoutRoots_.end());
  }
}

void ChangeTracker::OnNodeDeleted(Node* node) {
  if (node->sentToRenderer_) deletedIds_.push_back(node->id_);
}

void ChangeTracker::InvalidateAll(Node* root) {
  OnNodeDirty(root, kDirtyRect);
}

void ChangeTracker::LayOut(Node* r, Vec2 canvasSize) {
  layoutRanSinceChangeList_ = true;
  if (!r->parent_) {
    LayoutEngine::Layout(r, canvasSize);
  } else {
    LayoutEngine::LayoutSubtree(r);
  }
}

void ChangeTracker::LayOutAll(Vec2 canvasSize) {
  if (layoutRoots_.empty()) return;
  std::vector<Node*> roots;
  roots.swap(layoutRoots_);
  // A root inside another root's subtree is covered by it; a root outside
  // the tree (a detached node) is laid out when it is attached again.
  std::vector<Node*> top;
  for (Node* r : roots) {
    bool covered = false;
    for (Node* a = r->parent_; a && !covered; a = a->parent_) covered = a->layoutPending_;
    if (!covered && InTree(r)) top.push_back(r);
  }
  for (Node* r : roots) r->layoutPending_ = false;
  for (Node* r : top) LayOut(r, canvasSize);
}

void ChangeTracker::LayOutFor(Node* node, Vec2 canvasSize) {
  if (layoutRoots_.empty()) return;
  Node* highest = nullptr;
  for (Node* a = node; a; a = a->parent_) {
    if (a->layoutPending_) highest = a;
  }
  if (!highest || !InTree(highest)) return;
  // Its layout covers every root in its subtree.
  auto inside = [highest](Node* r) {
    for (Node* a = r; a; a = a->parent_) {
      if (a == highest) return true;
    }
    return false;
  };
  auto split = std::stable_partition(layoutRoots_.begin(), layoutRoots_.end(),
                                     [&](Node* r) { return !inside(r); });
  for (auto it = split; it != layoutRoots_.end(); ++it) (*it)->layoutPending_ = false;
  layoutRoots_.erase(split, layoutRoots_.end());
  LayOut(highest, canvasSize);
}

std::string ChangeTracker::TakeChangeList(Node* root, const Screen& screen, bool sendRoot) {
  LayOutAll(screen.canvasSize);
  bool fullPass = layoutRanSinceChangeList_;
  layoutRanSinceChangeList_ = false;
  ChangeListBuilder builder(buffer_);
  if (sendRoot) builder.Root(root, screen.canvasSize, screen.scale, screen.width, screen.height);
  for (uint32_t id : deletedIds_) builder.Deleted(id);
  deletedIds_.clear();
  if (fullPass) {
    builder.FullPass(root);
  } else {
    for (Node* n : dirtyNodes_) {
      if (n) builder.Changed(n);
    }
  }
  for (Node* n : dirtyNodes_) {
    if (n) {
      n->inDirtyList_ = false;
      n->dirty_ = 0;
    }
  }
  dirtyNodes_.clear();
  return builder.Finish();
}

}  // namespace marbleth
