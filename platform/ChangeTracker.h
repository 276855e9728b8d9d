#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace marbleth {

class Node;

// What the renderer has not been told yet and what the layout has not
// computed yet. Nodes report their changes here (dirty bits); a change that
// can move rectangles makes a layout root, the top of what the change can
// reach: the node itself, or, when its parent has a layout group (which
// places its children by their sizes), the parent's children; and further up
// while that parent's own size follows its children (a fitting group).
// Layout then runs only over those subtrees, and a read of one node's
// rectangle lays out only the roots above that node.
class ChangeTracker {
 public:
  struct Screen {
    Vec2 canvasSize;
    float scale = 1;
    int width = 0, height = 0;
  };

  void OnNodeDirty(Node* node, uint32_t bits);
  void OnNodeGone(Node* node);
  void OnNodeDeleted(Node* node);
  // The whole tree must be laid out again (screen size or scale changed).
  void InvalidateAll(Node* root);

  bool LayoutPending() const { return !layoutRoots_.empty(); }
  void LayOutAll(Vec2 canvasSize);
  // Lays out what the node's rectangle depends on, if anything.
  void LayOutFor(Node* node, Vec2 canvasSize);

  // JSON change list since the last call; empty when nothing changed.
  std::string TakeChangeList(Node* root, const Screen& screen, bool sendRoot);

 private:
  void LayOut(Node* layoutRoot, uint8_t kind, Vec2 canvasSize);
  void MarkRoot(Node* node);
  static bool InTree(const Node* node);

  std::vector<Node*> dirtyNodes_;
  std::vector<Node*> layoutRoots_;
  std::vector<uint32_t> deletedIds_;
  bool layoutRanSinceChangeList_ = false;
  std::string buffer_;
};

}  // namespace marbleth
