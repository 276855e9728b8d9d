#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace marbleth {

class Node;
class TextInput;

// Writes the JSON change list the renderer applies (format in
// docs/renderer-protocol.md): only what changed since the last list.
class ChangeListBuilder {
 public:
  explicit ChangeListBuilder(std::string& buffer);
  void Root(Node* root, Vec2 canvasSize, float scale, int screenWidth, int screenHeight);
  void Deleted(uint32_t id);
  // After a layout: every node whose rectangle moved, plus the dirty ones,
  // parents before children.
  void FullPass(Node* root);
  // Without a layout: a dirty node's changed parts.
  void Changed(Node* node);
  // The list, or an empty string when nothing changed.
  std::string Finish();

 private:
  void Visit(Node* node);
  void Emit(Node* node, uint32_t bits, bool checkRect);
  void BeginOp();
  void Number(float v);
  void String(const std::string& s);
  void ColorArray(const Color& c);
  void TextInputProps(const TextInput& input);

  std::string& out_;
  bool any_ = false;
  std::vector<Node*> childOrder_;
};

}  // namespace marbleth
