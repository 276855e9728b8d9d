/*
 * Builds the frame that pop-ups share and gives it its opening and closing animations. BuildFrame
 * returns the parts, the caller fills the content node and adds its own behaviour to the root, and
 * Bind then passes that behaviour the two nodes that close it. Both animations go through
 * ApplyOpening, which turns one number from 0 (hidden) to 1 (open) into fade and scale.
 * BuildNoInternet is a complete pop-up made this way.
 */
#include "progression/PopUpView.h"

#include <algorithm>

#include "platform/Node.h"
#include "platform/Tween.h"
#include "presentation/Utilities.h"
#include "progression/MenuLook.h"
#include "progression/PopUp.h"
#include "progression/PopUpNoInternet.h"

namespace marbleth {

namespace {

constexpr float kPanelMargin = 60;  // from the screen's sides
// PopUpStatisticsView.cpp repeats this value as a plain 140 in its panel height, so the two have
// to change together.
constexpr float kTitleHeight = 140;

void ApplyOpening(Node* root, float shown) {
  if (CanvasGroup* group = root->canvasGroup()) group->SetAlpha(shown);
  if (Node* panel = root->Find("panel")) {
    // With reduced motion the panel only fades, at its full size.
    const float from = Utilities::PrefersReducedMotion() ? 1.f : PopUpView::kStartScale;
    // Goes in a straight line from the start scale to 1: with 0.8, a `shown` of 0.5 gives 0.9.
    // With reduced motion `from` is 1 and the result stays 1.
    const float s = from + (1 - from) * shown;
    panel->SetLocalScale({s, s, 1});
  }
}

void AddAnimations(Node* root) {
  Animator* animator = root->AddAnimator();
  AnimationClip show;
  show.duration = PopUpView::kAnimationSeconds;
  // Opening starts fast and slows down: halfway through, OutQuad gives 0.75, so the panel is at
  // scale 0.95.
  show.apply = [](Node* n, float t) { ApplyOpening(n, ApplyEase(Ease::OutQuad, t)); };
  animator->AddClip(PopUp::kShowTrigger, show);
  AnimationClip hide;
  hide.duration = PopUpView::kAnimationSeconds;
  // Runs the same path backwards and speeds up towards the end: halfway, InQuad gives 0.25, which
  // leaves 0.75 shown.
  hide.apply = [](Node* n, float t) { ApplyOpening(n, 1 - ApplyEase(Ease::InQuad, t)); };
  hide.endEvent = PopUp::kDestroyEvent;
  animator->AddClip(PopUp::kHideTrigger, hide);
  ApplyOpening(root, 0);  // nothing shows before the first frame's "Show"
}

}  // namespace

PopUpFrame PopUpView::BuildFrame(Node* parent, const std::string& name, float panelHeight,
                                 bool closeButton) {
  PopUpFrame frame;
  frame.root = parent->CreateChild(name);
  frame.root->SetStretch();
  // ApplyOpening fades through this group; without it the frame would scale but not fade.
  frame.root->AddCanvasGroup();

  // Created before the panel so that it lies behind it.
  frame.dim = frame.root->CreateChild("closePopUpBlackButton");
  frame.dim->SetStretch();
  frame.dim->AddImage()->SetColor(MenuLook::kDim);
  frame.dim->AddButton();

  // ApplyOpening looks this node up by the name "panel", so renaming it would stop the scaling
  // without an error.
  frame.panel = frame.root->CreateChild("panel");
  // 1080 - 2 * 60 = 960 is the upper limit, whatever kPopUpMaxWidth says.
  const float width = std::min(MenuLook::kPopUpMaxWidth, 1080 - 2 * kPanelMargin);
  frame.panel->SetFixed({0.5f, 0.5f}, {width, panelHeight});
  frame.panel->AddImage()->SetColor(MenuLook::kSurface);

  Node* titleBox = frame.panel->CreateChild("titleBox");
  titleBox->SetAnchors({0, 1}, {1, 1});
  titleBox->SetPivot({0.5f, 1});
  // Takes the close button's width and gap off both sides, so the title stays centred and clear of
  // the button.
  titleBox->SetSizeDelta({-2 * (MenuLook::kTouchTarget + MenuLook::kGap), kTitleHeight});
  titleBox->SetAnchoredPosition({0, -MenuLook::kGap});
  frame.title =
      MenuLook::Label(titleBox, "title", "", MenuLook::kTitleSize, MenuLook::kAccent, true);
  frame.title->text()->SetAutoSize(true);
  frame.title->text()->SetFontSizeMax(MenuLook::kTitleSize);
  frame.title->text()->SetFontSizeMin(48);

  // Without a close button the field stays null, and Bind passes that null on.
  if (closeButton) {
    const Vec2 size{MenuLook::kTouchTarget, MenuLook::kTouchTarget};
    frame.closeButton =
        MenuLook::ButtonBox(frame.panel, "closeButton", size, MenuLook::kSurfaceRaised);
    frame.closeButton->SetFixed({1, 1}, size, {-MenuLook::kGap, -MenuLook::kGap});
    MenuLook::Icon(frame.closeButton, "closeIcon", "2716-FE0F", 64);
  }

  frame.content = frame.panel->CreateChild("content");
  frame.content->SetStretch(MenuLook::kGap * 2, MenuLook::kGap * 2,
                            kTitleHeight + MenuLook::kGap * 2, MenuLook::kGap * 2);
  // Has to come after the canvas group and the panel exist, because it puts both into their hidden
  // state at once.
  AddAnimations(frame.root);
  return frame;
}

void PopUpView::Bind(PopUp& popUp, const PopUpFrame& frame) {
  popUp.closePopUpBlackButton = frame.dim;
  popUp.closeButton = frame.closeButton;
}

Node* PopUpView::BuildNoInternet(Node* parent) {
  PopUpFrame frame = BuildFrame(parent, "PopUpNoInternet", 720, true);
  Node* icon = MenuLook::Icon(frame.content, "noInternetIcon", "1F4F6", 120);
  icon->SetAnchors({0, 1}, {1, 1});
  icon->SetPivot({0.5f, 1});
  icon->SetSizeDelta({0, 150});
  icon->SetAnchoredPosition({0, 0});

  Node* mainText =
      MenuLook::Label(frame.content, "mainText", "", MenuLook::kBodySize, MenuLook::kText);
  // Leaves 170 at the top for the 150 high icon plus 20 of air, and 200 at the bottom for the
  // button.
  mainText->SetStretch(0, 0, 170, 200);

  const Vec2 buttonSize{600, MenuLook::kTouchTarget + 20};
  Node* tryAgain =
      MenuLook::ButtonBox(frame.content, "tryAgainButton", buttonSize, MenuLook::kAccent);
  tryAgain->SetFixed({0.5f, 0}, buttonSize);
  Node* tryAgainText = MenuLook::Label(tryAgain, "tryAgainText", "", MenuLook::kBodySize,
                                       MenuLook::kAccentText, true);

  auto* popUp = frame.root->AddBehaviour<PopUpNoInternet>();
  Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->mainText = mainText;
  popUp->tryAgainText = tryAgainText;
  popUp->title = frame.title;
  popUp->tryAgainButton = tryAgain;
  return frame.root;
}

}  // namespace marbleth
