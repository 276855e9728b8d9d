/*
 * Keeps a tree of nodes in which a parent owns its children, and reports changes through MarkDirty
 * to the engine's change tracker. The plain setters return early on an equal value, so repeating a
 * call marks nothing. A change of parent or active flag walks down the subtree between
 * BeginActivation and EndActivation of the behaviour registry. Setters never compute rectangles;
 * LocalRect and WorldRect have the engine bring the layout up to date before they read it.
 */
#include "platform/Node.h"

#include <algorithm>
#include <utility>

#include "platform/Behaviour.h"
#include "platform/BehaviourRegistry.h"
#include "platform/Engine.h"

namespace marbleth {

Node::Node(std::string name)
    : id_(Engine::Get().NextNodeId()),
      name_(std::move(name)),
      life_(std::make_shared<Node*>(this)) {
  activeInHierarchy_ = false;  // detached until it has a parent
  MarkDirty(kDirtyCreated);
}

// Clears the shared cell first: it outlives this body as a member, so handles used while children
// and behaviours are torn down would otherwise still reach this node.
Node::~Node() {
  *life_ = nullptr;
  // Children first, so that their behaviours go before this node's.
  children_.clear();
  Engine::OnNodeGone(this);
  behaviours_.clear();
}

void Node::SetName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  MarkDirty(kDirtyName);
}

Node* Node::Child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int current = SiblingIndex();
  int last = static_cast<int>(siblings.size()) - 1;
  // Out-of-range values move to the nearest end. The index is the final position, since the node
  // is taken out before it is inserted: in A B C D, moving A to 2 leaves B C D, then gives B C A
  // D.
  index = std::clamp(index, 0, last);
  if (index == current) return;
  auto owned = std::move(siblings[static_cast<size_t>(current)]);
  siblings.erase(siblings.begin() + current);
  siblings.insert(siblings.begin() + index, std::move(owned));
  parent_->MarkDirty(kDirtyChildren);
}

Node* Node::CreateChild(std::string name) {
  return AddChild(std::make_unique<Node>(std::move(name)));
}

// Takes ownership of the child, which must not be null. A negative index, or one at or past the
// end, appends.
Node* Node::AddChild(std::unique_ptr<Node> child, int index) {
  Node* raw = child.get();
  raw->parent_ = this;
  if (index < 0 || static_cast<size_t>(index) >= children_.size()) {
    children_.push_back(std::move(child));
  } else {
    children_.insert(children_.begin() + index, std::move(child));
  }
  MarkDirty(kDirtyChildren);
  raw->MarkDirty(kDirtyRect);
  BehaviourRegistry& registry = Engine::Get().behaviours();
  registry.BeginActivation();
  // Reads parent_, so the child has to be linked in before this call.
  raw->RefreshActiveInHierarchy();
  registry.EndActivation();
  return raw;
}

// Hands ownership to the caller, or returns null if the node is not a direct child. The active
// state is left as it was.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == child) {
      auto owned = std::move(*it);
      children_.erase(it);
      owned->parent_ = nullptr;
      MarkDirty(kDirtyChildren);
      return owned;
    }
  }
  return nullptr;
}

void Node::SetParent(Node* newParent, int index) {
  // A node without a parent stays where it is, as there is no owner to take it from. For the same
  // parent, only an index of 0 or more has an effect, and it just reorders.
  if (!newParent || newParent == parent_ || !parent_) {
    if (newParent && newParent == parent_ && index >= 0) SetSiblingIndex(index);
    return;
  }
  for (Node* a = newParent; a; a = a->parent_) {
    if (a == this) return;  // would make a cycle
  }
  // Between two active parents the node's active state stays the same, so the refresh in AddChild
  // stops at once and the behaviours are not switched off and on.
  auto owned = parent_->DetachChild(this);
  newParent->AddChild(std::move(owned), index);
}

// Follows the first child of each name without backtracking to a later one of the same name. An
// empty path gives this node.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (auto& c : current->children_) {
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    current = next;
    // The last part is done. Going on would wrap npos + 1 to 0 and look up the same part again,
    // one level lower.
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return const_cast<Node*>(current);
}

Node* Node::FindDeep(std::string_view name) {
  if (name_ == name) return this;
  for (auto& c : children_) {
    if (Node* found = c->FindDeep(name)) return found;
  }
  return nullptr;
}

std::string Node::Path() const {
  std::string path = name_;
  for (Node* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

void Node::SetActive(bool active) {
  if (active == activeSelf_) return;
  activeSelf_ = active;
  MarkDirty(kDirtyActive);
  // The behaviours this wakes are set up and enabled once the whole subtree
  // has changed state.
  BehaviourRegistry& registry = Engine::Get().behaviours();
  registry.BeginActivation();
  RefreshActiveInHierarchy();
  registry.EndActivation();
}

void Node::RefreshActiveInHierarchy() {
  bool isRoot = Engine::Get().root() == this;
  // The root counts as active by its own flag alone; any other node without a parent is inactive,
  // whatever its flag says.
  bool now = activeSelf_ && (isRoot || (parent_ && parent_->activeInHierarchy_));
  // A child's state depends on its own flag and this node's state, so when this one is unchanged
  // the walk need not go deeper.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (animator_) animator_->OnActiveChanged(now);
  BehaviourRegistry& registry = Engine::Get().behaviours();
  // Index loops: a hook may add behaviours or children.
  for (size_t i = 0; i < behaviours_.size(); ++i) registry.RefreshLive(behaviours_[i].get());
  if (activeInHierarchy_ != now) return;  // a hook changed it again; that call went on
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActiveInHierarchy();
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  MarkDirty(kDirtyRect);
}

void Node::SetPivot(Vec2 pivot) {
  if (pivot == pivot_) return;
  pivot_ = pivot;
  MarkDirty(kDirtyRect | kDirtyTransform);
}

void Node::SetAnchoredPosition(Vec2 position) {
  if (position == anchoredPosition_) return;
  anchoredPosition_ = position;
  MarkDirty(kDirtyRect);
}

void Node::SetSizeDelta(Vec2 size) {
  if (size == sizeDelta_) return;
  sizeDelta_ = size;
  MarkDirty(kDirtyRect);
}

void Node::SetLocalScale(Vec3 scale) {
  if (scale == localScale_) return;
  localScale_ = scale;
  MarkDirty(kDirtyTransform);
}

void Node::SetRotation(float degrees) {
  if (degrees == rotation_) return;
  rotation_ = degrees;
  MarkDirty(kDirtyTransform);
}

// The pivot takes the anchor's value, so the matching points of both rectangles are aligned:
// anchor (1, 1) with position (-10, -10) puts the top-right corner 10 units inside the parent's.
void Node::SetFixed(Vec2 anchor, Vec2 size, Vec2 position) {
  SetAnchors(anchor, anchor);
  SetPivot(anchor);
  SetSizeDelta(size);
  SetAnchoredPosition(position);
}

void Node::SetStretch(float left, float right, float top, float bottom) {
  SetAnchors({0, 0}, {1, 1});
  SetPivot({0.5f, 0.5f});
  // In a 400 x 300 parent, insets of left 20, right 10, top 30, bottom 40 give a size delta of
  // (-30, -70), so 370 x 230. The position (5, 5) shifts the centre to (205, 155), which puts the
  // left edge at 20 and the bottom at 40.
  SetSizeDelta({-(left + right), -(top + bottom)});
  SetAnchoredPosition({(left - right) / 2, (bottom - top) / 2});
}

void Node::SetIgnoreLayout(bool ignore) {
  if (ignore == ignoreLayout_) return;
  ignoreLayout_ = ignore;
  MarkDirty(kDirtyRect);
}

Rect Node::LocalRect() {
  Engine::Get().EnsureLayoutFor(this);
  return local_;
}

Rect Node::WorldRect() {
  Engine::Get().EnsureLayoutFor(this);
  return world_;
}

void Node::SetSortingOrder(int order) {
  // The flag is tested too, because setting order 0 on a node without its own order is a real
  // change: it stops following its parent's.
  if (overrideSorting_ && order == sortingOrder_) return;
  overrideSorting_ = true;
  sortingOrder_ = order;
  MarkDirty(kDirtySort);
}

void Node::ClearSortingOrder() {
  if (!overrideSorting_) return;
  overrideSorting_ = false;
  sortingOrder_ = 0;
  MarkDirty(kDirtySort);
}

void Node::SetMask(bool mask) {
  if (mask == mask_) return;
  mask_ = mask;
  MarkDirty(kDirtyMask);
}

void Node::SetAccessibleName(std::string name) {
  if (name == accessibleName_) return;
  accessibleName_ = std::move(name);
  MarkDirty(kDirtyAccess);
}

void Node::SetLiveRegion(bool live) {
  if (live == liveRegion_) return;
  liveRegion_ = live;
  MarkDirty(kDirtyAccess);
}

// Returns the existing part if there is one, so repeated calls are harmless and keep its settings;
// the node is marked only on creation.
Text* Node::AddText() {
  if (!text_) {
    text_ = std::make_unique<Text>(this);
    MarkDirty(kDirtyText);
  }
  return text_.get();
}

TextInput* Node::AddTextInput() {
  if (!textInput_) {
    textInput_ = std::make_unique<TextInput>(this);
    MarkDirty(kDirtyTextInput);
  }
  return textInput_.get();
}

Image* Node::AddImage() {
  if (!image_) {
    image_ = std::make_unique<Image>(this);
    MarkDirty(kDirtyImage);
  }
  return image_.get();
}

Button* Node::AddButton() {
  if (!button_) {
    button_ = std::make_unique<Button>(this);
    MarkDirty(kDirtyButton);
  }
  return button_.get();
}

CanvasGroup* Node::AddCanvasGroup() {
  if (!canvasGroup_) {
    canvasGroup_ = std::make_unique<CanvasGroup>(this);
    MarkDirty(kDirtyGroup);
  }
  return canvasGroup_.get();
}

LayoutGroup* Node::AddLayoutGroup(LayoutKind kind) {
  // Asking for another kind replaces the group: its settings are lost and pointers to the old one
  // become invalid.
  if (!layoutGroup_ || layoutGroup_->kind() != kind) {
    layoutGroup_ = std::make_unique<LayoutGroup>(this, kind);
    MarkDirty(kDirtyRect);
  }
  return layoutGroup_.get();
}

Animator* Node::AddAnimator() {
  if (!animator_) {
    animator_ = std::make_unique<Animator>(this);
    // Registered once, on creation, with the engine's animators; no dirty bit is set.
    Engine::Get().animators().Add(this);
  }
  return animator_.get();
}

void Node::AttachBehaviour(std::unique_ptr<Behaviour> behaviour) {
  Behaviour* raw = behaviour.get();
  // The back pointer and ownership are in place before the registry learns of the behaviour.
  raw->node_ = this;
  behaviours_.push_back(std::move(behaviour));
  Engine::Get().behaviours().Add(raw);
}

void Node::MarkDirty(uint32_t bits) {
  Engine::Get().changes().OnNodeDirty(this, bits);
}

}  // namespace marbleth
