/*
 * Gathers node changes into two backlogs, layout roots and dirty nodes, then drains them into a
 * new layout and a change list. OnNodeDirty fills both; LayOutAll and LayOutFor consume the roots,
 * TakeChangeList the dirty nodes and deleted ids. A nonzero layoutPending_ marks membership of
 * layoutRoots_. Both lists hold raw pointers, so a node must go through OnNodeGone before it is
 * freed.
 */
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

namespace {
// MarkRoot keeps the larger of two marks, so the wider layout must have the higher value.
constexpr uint8_t kChildrenPending = 1;
constexpr uint8_t kSubtreePending = 2;

bool Fits(const Node* n) {
  const LayoutGroup* g = n->layoutGroup();
  return g && (g->fitWidth() || g->fitHeight());
}
}  // namespace

// Climbs while the parent has a layout group. For a node in a fitting column inside a non-fitting
// row, the column gives kSubtreePending, then the row gives kChildrenPending and ends the climb,
// as its own size does not follow its children.
void ChangeTracker::MarkRoot(Node* node) {
  Node* root = node;
  uint8_t kind = kSubtreePending;
  while (Node* p = root->parent_) {
    if (!p->layoutGroup_) break;
    root = p;
    kind = kChildrenPending;
    if (!Fits(p)) break;
    kind = kSubtreePending;
  }
  if (root->layoutPending_ == 0) layoutRoots_.push_back(root);
  root->layoutPending_ = std::max(root->layoutPending_, kind);
}

bool ChangeTracker::InTree(const Node* node) {
  const Node* top = node;
  while (top->parent_) top = top->parent_;
  return top == Engine::Get().root();
}

void ChangeTracker::OnNodeDirty(Node* node, uint32_t bits) {
  if (bits & kLayoutBits) MarkRoot(node);
  node->dirty_ |= bits;
  if (!node->inDirtyList_) {
    node->inDirtyList_ = true;
    dirtyNodes_.push_back(node);
  }
}

void ChangeTracker::OnNodeGone(Node* node) {
  if (node->inDirtyList_) {
    // Nulled rather than erased, so the other slots keep their places; TakeChangeList skips nulls.
    std::replace(dirtyNodes_.begin(), dirtyNodes_.end(), node, static_cast<Node*>(nullptr));
  }
  if (node->layoutPending_ != 0) {
    layoutRoots_.erase(std::remove(layoutRoots_.begin(), layoutRoots_.end(), node),
                       layoutRoots_.end());
  }
}

// Keeps the id, not the pointer, because the node may be freed before the list is taken.
void ChangeTracker::OnNodeDeleted(Node* node) {
  if (node->sentToRenderer_) deletedIds_.push_back(node->id_);
}

void ChangeTracker::InvalidateAll(Node* root) {
  OnNodeDirty(root, kDirtyRect);
}

void ChangeTracker::LayOut(Node* r, uint8_t kind, Vec2 canvasSize) {
  // Layout can move nodes that carry no dirty bits, so the next change list needs a full pass.
  layoutRanSinceChangeList_ = true;
  if (!r->parent_) {
    LayoutEngine::Layout(r, canvasSize);
  } else if (kind == kChildrenPending) {
    LayoutEngine::LayoutChildrenOf(r);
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
  std::vector<std::pair<Node*, uint8_t>> top;
  for (Node* r : roots) {
    bool covered = false;
    for (Node* a = r->parent_; a && !covered; a = a->parent_) covered = a->layoutPending_ != 0;
    if (!covered && InTree(r)) top.emplace_back(r, r->layoutPending_);
  }
  // Cleared only after the loop above, which reads these marks on ancestors, and before layout, so
  // a mark made meanwhile queues its node again.
  for (Node* r : roots) r->layoutPending_ = 0;
  for (auto& [r, kind] : top) LayOut(r, kind, canvasSize);
}

void ChangeTracker::LayOutFor(Node* node, Vec2 canvasSize) {
  if (layoutRoots_.empty()) return;
  Node* highest = nullptr;
  for (Node* a = node; a; a = a->parent_) {
    if (a->layoutPending_ != 0) highest = a;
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
  // Read before the loop below zeroes it, since highest is itself among the roots after split.
  uint8_t kind = highest->layoutPending_;
  for (auto it = split; it != layoutRoots_.end(); ++it) (*it)->layoutPending_ = 0;
  layoutRoots_.erase(split, layoutRoots_.end());
  LayOut(highest, kind, canvasSize);
}

std::string ChangeTracker::TakeChangeList(Node* root, const Screen& screen, bool sendRoot) {
  LayOutAll(screen.canvasSize);
  // Read after LayOutAll, which may set it; earlier layouts, such as those from LayOutFor, count
  // too.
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
