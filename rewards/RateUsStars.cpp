/*
 * Looks up, fills and mirrors the stars of a rating row. The lookups go through Star, so a null
 * row or one with too few children is skipped.
 */
#include "rewards/RateUsStars.h"

#include <string>

#include "platform/Node.h"
#include "platform/Platform.h"

namespace marbleth {

Node* RateUsStars::Star(Node* row, int n) {
  if (!row || n < 1 || static_cast<size_t>(n) > row->ChildCount()) return nullptr;
  return row->Child(static_cast<size_t>(n - 1));
}

void RateUsStars::Fill(Node* row, int n) {
  for (int i = 1; i <= kStars; ++i) {
    Node* star = Star(row, i);
    if (!star || star->ChildCount() == 0) continue;
    Node* fill = star->Child(0);
    CanvasGroup* group = fill->canvasGroup() ? fill->canvasGroup() : fill->AddCanvasGroup();
    group->SetAlpha(i <= n ? 1.f : 0.f);
  }
}

bool RateUsStars::SystemLanguageIsRightToLeft() {
  IDevice* device = Platform::Get().device;
  if (!device) return false;
  const std::string language = device->SystemLanguage();
  return language == "Arabic" || language == "Hebrew";
}

bool RateUsStars::MirrorForSystemLanguage(Node* row) {
  if (!row || !SystemLanguageIsRightToLeft()) return false;
  // Only the positions change places, not the child order: star 1 moves to the other end but is
  // still child 0, so Fill keeps counting from it. A second call would swap the stars back.
  auto swap = [row](int a, int b) {
    Node* first = Star(row, a);
    Node* second = Star(row, b);
    if (!first || !second) return;
    const Vec2 position = first->anchoredPosition();
    first->SetAnchoredPosition(second->anchoredPosition());
    second->SetAnchoredPosition(position);
  };
  swap(1, 5);
  swap(2, 4);
  return true;
}

}  // namespace marbleth
