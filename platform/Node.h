#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/LayoutGroup.h"
#include "platform/Math.h"
#include "platform/NodeComponent.h"
#include "platform/Text.h"
#include "platform/TextInput.h"

namespace marbleth {

class Behaviour;
class Node;

// A weak reference to a node: Get() is null once the node is destroyed.
class NodeHandle {
 public:
  NodeHandle() = default;
  explicit NodeHandle(std::weak_ptr<Node*> life) : life_(std::move(life)) {}
  Node* Get() const {
    auto p = life_.lock();
    return p ? *p : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  std::weak_ptr<Node*> life_;
};

// A node of the scene graph: a name, an active flag, ordered children, a
// layout rectangle and optional parts. Rectangles follow the anchor model:
// anchors are fractions of the parent's rectangle (0,0 bottom-left, 1,1
// top-right), the pivot a fraction of the node's own rectangle,
// anchoredPosition the pivot's offset from the anchor point and sizeDelta
// the size beyond the anchors' span. Layout is computed by the engine before
// each change list; WorldRect()/Width()/Height() read the last layout (the
// engine lays out on demand when they are read after a change).
class Node {
 public:
  explicit Node(std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity and hierarchy ---
  uint32_t Id() const { return id_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  Node* Parent() const { return parent_; }
  size_t ChildCount() const { return children_.size(); }
  Node* Child(size_t index) const;
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(ChildCountOfParent()) - 1); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  // Makes a new child (appended last).
  Node* CreateChild(std::string name);
  Node* AddChild(std::unique_ptr<Node> child, int index = -1);
  // Moves this node under another parent, keeping its state.
  void SetParent(Node* newParent, int index = -1);

  // Path of names below this node ("Panel/Play"); null when missing.
  Node* Find(std::string_view path) const;
  // First node of that name in this subtree (depth first, this node included).
  Node* FindDeep(std::string_view name);
  // "Root/Canvas/Panel" from the topmost ancestor.
  std::string Path() const;

  NodeHandle Handle() const { return NodeHandle(life_); }
  bool IsDestroyRequested() const { return destroyRequested_; }

  // --- activation ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Enables or disables every behaviour below whose node changes its
  // active-in-hierarchy state, at once.
  void SetActive(bool active);

  // --- rectangle ---
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec3 localScale() const { return localScale_; }
  float rotation() const { return rotation_; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot);
  void SetAnchoredPosition(Vec2 position);
  void SetSizeDelta(Vec2 size);
  void SetLocalScale(Vec3 scale);
  void SetRotation(float degrees);
  // Anchored at one point of the parent with a fixed size.
  void SetFixed(Vec2 anchor, Vec2 size, Vec2 position = {});
  // Stretched over the parent with insets (left, right, top, bottom).
  void SetStretch(float left = 0, float right = 0, float top = 0, float bottom = 0);
  // Skipped by the parent's layout group.
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore);

  // Laid-out rectangle relative to the parent's bottom-left corner.
  Rect LocalRect();
  // Laid-out rectangle in canvas units (bottom-left origin).
  Rect WorldRect();
  float Width() { return LocalRect().width; }
  float Height() { return LocalRect().height; }

  // --- drawing order ---
  // Siblings stack in sibling order (later above earlier), a subtree with
  // its parent. A node with its own sorting order takes that order for
  // itself and its subtree; the others have their parent's (0 at the root).
  // A higher order lies above a lower one, whatever the tree order, so an
  // order below 0 puts a node under its unsorted siblings; equal orders fall
  // back to tree order.
  bool overrideSorting() const { return overrideSorting_; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  void ClearSortingOrder();
  // Clips children to this rectangle (a scroll view's viewport).
  bool mask() const { return mask_; }
  void SetMask(bool mask);

  // --- accessibility ---
  // What assistive technology reads for this node in place of its texts
  // (empty: the texts themselves), e.g. "A, right place" for a key.
  const std::string& accessibleName() const { return accessibleName_; }
  void SetAccessibleName(std::string name);
  // A polite live region: assistive technology reads each new text of this
  // node when the player is idle (the outcome of a try).
  bool liveRegion() const { return liveRegion_; }
  void SetLiveRegion(bool live);

  // --- optional parts ---
  Text* text() const { return text_.get(); }
  Image* image() const { return image_.get(); }
  Button* button() const { return button_.get(); }
  CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }
  LayoutGroup* layoutGroup() const { return layoutGroup_.get(); }
  Animator* animator() const { return animator_.get(); }
  TextInput* textInput() const { return textInput_.get(); }
  Text* AddText();
  Image* AddImage();
  Button* AddButton();
  CanvasGroup* AddCanvasGroup();
  LayoutGroup* AddLayoutGroup(LayoutKind kind);
  Animator* AddAnimator();
  TextInput* AddTextInput();

  // --- behaviours ---
  template <class T, class... Args>
  T* AddBehaviour(Args&&... args) {
    static_assert(std::is_base_of_v<Behaviour, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AttachBehaviour(std::move(owned));
    return raw;
  }
  template <class T>
  T* GetBehaviour() const {
    for (auto& b : behaviours_) {
      if (auto* t = dynamic_cast<T*>(b.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetBehaviourInChildren() {
    if (auto* t = GetBehaviour<T>()) return t;
    for (auto& c : children_) {
      if (auto* t = c->GetBehaviourInChildren<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetBehaviourInParent() {
    for (Node* n = this; n; n = n->parent_) {
      if (auto* t = n->GetBehaviour<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }

  // --- engine bookkeeping ---
  void MarkDirty(uint32_t bits);
  uint32_t dirtyBits() const { return dirty_; }

 private:
  friend class BehaviourRegistry;
  friend class ChangeTracker;
  friend class DestroyQueue;
  friend class Engine;
  friend class LayoutEngine;
  friend class ChangeListBuilder;
  friend class Raycaster;

  size_t ChildCountOfParent() const { return parent_ ? parent_->children_.size() : 1; }
  void AttachBehaviour(std::unique_ptr<Behaviour> behaviour);
  void RefreshActiveInHierarchy();
  std::unique_ptr<Node> DetachChild(Node* child);

  uint32_t id_;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Behaviour>> behaviours_;
  std::shared_ptr<Node*> life_;

  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  Vec3 localScale_{1, 1, 1};
  float rotation_ = 0;
  bool ignoreLayout_ = false;
  bool overrideSorting_ = false;
  int sortingOrder_ = 0;
  bool mask_ = false;
  std::string accessibleName_;
  bool liveRegion_ = false;

  std::unique_ptr<Text> text_;
  std::unique_ptr<Image> image_;
  std::unique_ptr<Button> button_;
  std::unique_ptr<CanvasGroup> canvasGroup_;
  std::unique_ptr<LayoutGroup> layoutGroup_;
  std::unique_ptr<Animator> animator_;
  std::unique_ptr<TextInput> textInput_;

  // Layout results and what the renderer was last told.
  Rect local_{};
  Rect world_{};
  uint32_t dirty_ = 0;
  bool inDirtyList_ = false;
  // A layout root waiting to be laid out: 0 no, 1 its children, 2 itself and
  // its subtree.
  uint8_t layoutPending_ = 0;
  bool sentToRenderer_ = false;
  float sent_[4] = {-1e30f, -1e30f, -1e30f, -1e30f};
};

}  // namespace marbleth
