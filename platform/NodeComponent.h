#pragma once
#include <cstdint>

namespace marbleth {

class Node;

// What changed on a node since the last change list.
enum DirtyBits : uint32_t {
  kDirtyCreated = 1u << 0,
  kDirtyRect = 1u << 1,
  kDirtyActive = 1u << 2,
  kDirtyChildren = 1u << 3,
  kDirtyText = 1u << 4,
  kDirtyImage = 1u << 5,
  kDirtyButton = 1u << 6,
  kDirtyGroup = 1u << 7,
  kDirtyName = 1u << 8,
  kDirtyTransform = 1u << 9,
  kDirtySort = 1u << 10,
  kDirtyMask = 1u << 11,
  kDirtyAccess = 1u << 12,
  kDirtyTextInput = 1u << 20,
};

// Base of the optional parts of a node (text, image, button, ...). A part
// belongs to exactly one node and dies with it.
class NodeComponent {
 public:
  explicit NodeComponent(Node* owner) : owner_(owner) {}
  virtual ~NodeComponent() = default;
  NodeComponent(const NodeComponent&) = delete;
  NodeComponent& operator=(const NodeComponent&) = delete;
  Node* node() const { return owner_; }

 protected:
  void MarkDirty(uint32_t bits);

 private:
  Node* owner_;
};

// Declares a field with a getter and a setter that marks the node dirty when
// the value really changes.
#define MB_PROPERTY(Type, name, Name, bits, init) \
 public:                                          \
  const Type& name() const {                      \
    return name##_;                               \
  }                                               \
  void Set##Name(const Type& value) {             \
    if (name##_ == value) return;                 \
    name##_ = value;                              \
    MarkDirty(bits);                              \
  }                                               \
                                                  \
 private:                                         \
  Type name##_ = init;                            \
                                                  \
 public:

}  // namespace marbleth
