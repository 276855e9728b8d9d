#include "progression/MenuLook.h"

#include "platform/Node.h"

namespace marbleth {

Node* MenuLook::Label(Node* parent, const std::string& name, const std::string& text, float size,
                      Color color, bool bold) {
  Node* node = parent->CreateChild(name);
  node->SetStretch();
  Text* label = node->AddText();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetBold(bold);
  return node;
}

Node* MenuLook::Icon(Node* parent, const std::string& name, const std::string& sprite, float size) {
  Node* node = Label(parent, name, "<sprite name=\"" + sprite + "\">", size, kText);
  node->text()->SetWrap(false);
  return node;
}

Node* MenuLook::ButtonBox(Node* parent, const std::string& name, Vec2 size, Color color) {
  Node* node = parent->CreateChild(name);
  node->SetSizeDelta(size);
  node->AddImage()->SetColor(color);
  node->AddButton();
  return node;
}

}  // namespace marbleth
