/*
 * Drives a node's group opacity through one running fade: OnEnable starts the fade in, FadeOut the
 * fade out, and ShowForAWhile delays a FadeOut for another node.
 */
#include "presentation/FadeInAndOut.h"

#include "platform/Node.h"
#include "presentation/Utilities.h"

namespace marbleth {

CanvasGroup& FadeInAndOut::group() {
  CanvasGroup* g = node()->canvasGroup();
  return g ? *g : *node()->AddCanvasGroup();
}

void FadeInAndOut::Awake() {
  group();
}

void FadeInAndOut::OnEnable() {
  if (!fadeIn) return;
  // Stopped before the opacity is reset, so the old fade cannot overwrite the new start value.
  fade_.Stop();
  group().SetAlpha(0);
  fade_ = Utilities::FadeIn(*this, group(), fadeInTime, fadeInTime, 1.f);
}

void FadeInAndOut::FadeOut(bool deactivate) {
  if (!fadeOut) {
    if (deactivate) node()->SetActive(false);
    return;
  }
  fade_.Stop();
  // Starts from full opacity even when a fade in was cut short.
  group().SetAlpha(1);
  fade_ = Utilities::FadeOut(*this, group(), fadeOutTime, fadeOutTime, deactivate, 0.f);
}

void FadeInAndOut::ShowForAWhile(Behaviour& owner, Node& node, double seconds) {
  node.SetActive(true);
  // The wait keeps a handle, not the reference, because the node may be destroyed first.
  NodeHandle shown = node.Handle();
  Utilities::WaitFunction(owner, seconds, [shown] {
    Node* node = shown.Get();
    if (!node) return;
    if (auto* fade = node->GetBehaviour<FadeInAndOut>()) {
      fade->FadeOut(true);
    } else {
      node->SetActive(false);
    }
  });
}

}  // namespace marbleth
