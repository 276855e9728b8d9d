#include "progression/ClueText.h"

#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Utilities.h"

namespace marbleth {

void ClueText::Show(Node& node, const std::string& clue, EmojiTextType type, Vec2 centre) {
  Text* text = node.text();
  if (!text) return;
  text->SetText(Utilities::FixEmojiText(clue, *text, type));
  const Margins m = text->margins();
  // The margin box's centre lies ((l - r) / 2, (b - t) / 2) from the node's
  // (y up); move the node back by that, in its own scale.
  const float scale = node.localScale().x;
  node.SetAnchoredPosition(
      {centre.x - (m.left - m.right) / 2 * scale, centre.y - (m.bottom - m.top) / 2 * scale});
}

}  // namespace marbleth
