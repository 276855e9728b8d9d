/*
 * Builds the node trees of the rating pop-up and the rating strips in code, then attaches the
 * behaviour that drives each. Both layouts share BuildStars, whose rows follow the child order
 * that RateUsStars relies on. Nodes are created first and handed to PopUpRateUs or FlowingRateUs
 * as pointers at the end, so a node that the behaviour must drive needs its assignment there too.
 */
#include "rewards/RateUsView.h"

#include "platform/Engine.h"
#include "presentation/FadeInAndOut.h"
#include "progression/MenuLook.h"
#include "progression/PopUpView.h"
#include "rewards/FlowingRateUs.h"
#include "rewards/PopUpRateUs.h"
#include "rewards/RateUsStars.h"

namespace marbleth {

namespace {

constexpr const char* kStarIcon = "2B50";
constexpr const char* kWaitIcon = "231B";
// The submit label is white once a star is chosen, so its face is the
// raised surface (white on the accent colour would be unreadable).
constexpr Color kSubmitIdle = Color::Hex(0xC9CBEA, 0.5f);

}  // namespace

void RateUsView::RegisterTemplates() {
  Engine::Get().RegisterTemplate(kTemplate, &RateUsView::BuildPopUp);
}

Node* RateUsView::BuildStars(Node* parent, const std::string& prefix, float starSize) {
  Node* row = parent->CreateChild(prefix + "Stars");
  const float step = starSize + MenuLook::kGap;
  // The row is five full steps wide, so half a gap is left over at either end.
  row->SetSizeDelta({step * RateUsStars::kStars, starSize});
  for (int n = 1; n <= RateUsStars::kStars; ++n) {
    const std::string name = prefix + "Star" + std::to_string(n);
    Node* star = MenuLook::ButtonBox(row, name, {starSize, starSize}, MenuLook::kSurfaceRaised);
    // Positions count from the row's centre: star 3 sits at 0, star 1 at -2 steps and star 5 at +2
    // steps. The 3 is the middle of five stars and has to change if kStars does.
    star->SetFixed({0.5f, 0.5f}, {starSize, starSize}, {(n - 3) * step, 0});
    MenuLook::Rounded(star, MenuLook::kSurfaceRaised, true);
    // The fill is the first child (the stars' contract); a faint star above
    // it shows the unchosen ones.
    Node* fill = MenuLook::Icon(star, name + "Fill", kStarIcon, starSize * 0.7f);
    fill->SetStretch();
    // Stars start unfilled. RateUsStars::Fill later changes the alpha of this group alone, and the
    // faint star keeps its 0.3 throughout.
    fill->AddCanvasGroup()->SetAlpha(0);
    Node* faint = MenuLook::Icon(star, name + "Faint", kStarIcon, starSize * 0.7f);
    faint->SetStretch();
    faint->AddCanvasGroup()->SetAlpha(0.3f);
  }
  return row;
}

Node* RateUsView::BuildPopUp(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpRateUs", 1120, false);
  Node* content = frame.content;

  Node* one = MenuLook::Label(content, "rate_us_description1", "", MenuLook::kBodySize,
                              MenuLook::kText, true);
  one->SetFixed({0.5f, 1}, {860, 90}, {0, -10});
  Node* two = MenuLook::Label(content, "rate_us_description2", "", MenuLook::kBodySize,
                              MenuLook::kText, true);
  // Ninety units below the first line, which is the height of a line, so the two boxes meet
  // without overlapping.
  two->SetFixed({0.5f, 1}, {860, 90}, {0, -100});
  // The font may shrink from kBodySize down to 36, which lets a longer translation fit the fixed
  // 860 x 90 box.
  for (Node* line : {one, two}) {
    line->text()->SetAutoSize(true);
    line->text()->SetFontSizeMax(MenuLook::kBodySize);
    line->text()->SetFontSizeMin(36);
  }

  Node* stars = BuildStars(content, "rateUs", 140);
  // BuildStars has already sized the row from the star size, so that size is passed back unchanged
  // and only the anchor and offset are new.
  stars->SetFixed({0.5f, 1}, stars->sizeDelta(), {0, -240});

  const Vec2 submitSize{600, 160};
  Node* submit = MenuLook::ButtonBox(content, "submitButton", submitSize, MenuLook::kSurfaceRaised);
  submit->SetFixed({0.5f, 0}, submitSize, {0, 200});
  MenuLook::Rounded(submit, MenuLook::kSurfaceRaised, true);
  Node* submitText =
      MenuLook::Label(submit, "rate_us_button_yes", "", MenuLook::kTitleSize, kSubmitIdle, true);
  submitText->SetStretch(20, 20, 0, 0);

  const Vec2 noSize{600, MenuLook::kTouchTarget};
  Node* no = MenuLook::ButtonBox(content, "notThanksButton", noSize, MenuLook::kSurface);
  no->SetFixed({0.5f, 0}, noSize, {0, 20});
  Node* noText = MenuLook::Label(no, "rate_us_button_no", "", MenuLook::kBodySize,
                                 MenuLook::kTextSecondary, true);
  noText->SetStretch();

  const Vec2 exitSize{MenuLook::kTouchTarget, MenuLook::kTouchTarget};
  Node* exit = MenuLook::ButtonBox(frame.panel, "exitButton", exitSize, MenuLook::kSurfaceRaised);
  exit->SetFixed({1, 1}, exitSize, {-MenuLook::kGap, -MenuLook::kGap});
  MenuLook::Icon(exit, "exitIcon", "2716-FE0F", 64);

  // Added to the panel after the content and the exit button, so it lies over both when it is
  // switched on.
  Node* loader = frame.panel->CreateChild("loader");
  loader->SetStretch();
  MenuLook::Rounded(loader, Color{0, 0, 0, 0.5f}, true);
  MenuLook::Icon(loader, "loaderIcon", kWaitIcon, 120)->SetStretch();
  loader->SetActive(false);

  auto* popUp = frame.root->AddBehaviour<PopUpRateUs>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = false;
  popUp->rate_us_title = frame.title;
  popUp->rate_us_description1 = one;
  popUp->rate_us_description2 = two;
  // The rate_us_button_ fields take the labels inside the buttons, while submitButton and
  // notThanksButton take the buttons themselves.
  popUp->rate_us_button_no = noText;
  popUp->rate_us_button_yes = submitText;
  popUp->starAnimator = stars;
  popUp->submitButton = submit;
  popUp->notThanksButton = no;
  popUp->exitButton = exit;
  popUp->loader = loader;
  return frame.root;
}

// Meant to run once per strip: the title and the fade are reused when present, but the stars, the
// close button and FlowingRateUs are added on each call.
void RateUsView::FillStrip(Node* strip, bool isGameplay) {
  const std::string titleName = strip->Name() + "Text";
  Node* title = strip->Find(titleName);
  // A title already on the strip is kept and only placed and resized. It must carry a text, which
  // is used unchecked below.
  if (!title) title = MenuLook::Label(strip, titleName, "", MenuLook::kSmallSize, MenuLook::kText);
  title->SetFixed({0, 0.5f}, {250, 180}, {MenuLook::kGap, 0});
  title->text()->SetAutoSize(true);
  title->text()->SetFontSizeMax(MenuLook::kSmallSize + 6);
  title->text()->SetFontSizeMin(32);
  // Title, stars and the close button side by side, none over another.
  Node* stars = BuildStars(strip, strip->Name(), 84);
  stars->SetFixed({0, 0.5f}, stars->sizeDelta(), {270, 0});
  const Vec2 closeSize{MenuLook::kTouchTarget, MenuLook::kTouchTarget};
  Node* close = MenuLook::ButtonBox(strip, strip->Name() + "Close", closeSize, MenuLook::kSurface);
  close->SetFixed({1, 0.5f}, closeSize, {-MenuLook::kGap / 2, 0});
  MenuLook::Icon(close, strip->Name() + "CloseIcon", "2716-FE0F", 56);
  // Only gameplay strips get a fade here. One that already has FadeInAndOut keeps its own fadeOut
  // setting.
  if (isGameplay && !strip->GetBehaviour<FadeInAndOut>()) {
    strip->AddBehaviour<FadeInAndOut>()->fadeOut = true;
  }
  auto* flowing = strip->AddBehaviour<FlowingRateUs>();
  flowing->isGameplay = isGameplay;
  flowing->rate_us_title = title;
  flowing->starAnimator = stars;
  flowing->closeButton = close;
}

Node* RateUsView::BuildStrip(Node* parent, const std::string& name, bool isGameplay) {
  Node* strip = parent->CreateChild(name);
  // The size matches the fixed offsets used in FillStrip. No position is set, so placing the strip
  // is left to the caller.
  strip->SetSizeDelta({1000, 200});
  MenuLook::Rounded(strip, MenuLook::kSurfaceRaised, false);
  FillStrip(strip, isGameplay);
  return strip;
}

}  // namespace marbleth
