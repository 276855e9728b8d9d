/*
 * Builds the small node pieces that menu screens and pop-ups are assembled from. The public
 * builders that take a parent create a child under it, add its components and hand the node back,
 * so the caller can still place or restyle it. An icon is a label whose text is a sprite tag, and
 * the prize bubble is put together from the icon, label and rounded-image builders.
 */
#include "progression/MenuLook.h"

#include "platform/Node.h"
#include "presentation/FadeInAndOut.h"

namespace marbleth {

namespace {

constexpr float kBubbleRowHeight = 120;
constexpr float kSmallestFittedText = 32;

void AddPrize(Node* bubble, const MenuLook::BubblePrize& prize) {
  const MenuLook::BubblePrize::Box& iconBox = prize.icon;
  Node* icon = MenuLook::Icon(bubble, iconBox.name, prize.sprite, iconBox.fontSize);
  icon->SetFixed({0, 0.5f}, {iconBox.width, kBubbleRowHeight}, {iconBox.left, 0});
  const MenuLook::BubblePrize::Box& labelBox = prize.label;
  Node* label =
      MenuLook::Label(bubble, labelBox.name, "", labelBox.fontSize, MenuLook::kAccentText, true);
  label->SetFixed({0, 0.5f}, {labelBox.width, kBubbleRowHeight}, {labelBox.left, 0});
  // The maximum is the box's own font size, so fitting can only shrink the text: a label given 52
  // ends up between 52 and 32.
  if (prize.shrinkToFit) {
    label->text()->SetAutoSize(true);
    label->text()->SetFontSizeMax(labelBox.fontSize);
    label->text()->SetFontSizeMin(kSmallestFittedText);
  }
}

}  // namespace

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
  // The node fills its parent, as any label does, until the caller fixes its box as AddPrize does.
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

Node* MenuLook::Rounded(Node* node, Color colour, bool takesTaps) {
  // An image already on the node is restyled instead of adding a second one, so this also works on
  // a node from ButtonBox.
  Image* image = node->image() ? node->image() : node->AddImage();
  image->SetSprite("rounded");
  image->SetColor(colour);
  image->SetRaycastTarget(takesTaps);
  return node;
}

Node* MenuLook::PrizeBubble(Node* parent, const BubblePrize& first, const BubblePrize& second) {
  Node* bubble = parent->CreateChild("bubble");
  Rounded(bubble, kTextSecondary, false);
  auto* fade = bubble->AddBehaviour<FadeInAndOut>();
  fade->fadeIn = true;
  fade->fadeOut = true;
  AddPrize(bubble, first);
  AddPrize(bubble, second);
  bubble->SetActive(false);
  return bubble;
}

}  // namespace marbleth
