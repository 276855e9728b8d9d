/*
 * Builds the node trees of the two video pop-ups and the strip, and hands their parts to the
 * behaviours that drive them. RegisterTemplates ties the pop-up builders to template names, so the
 * engine can build them on request, while BuildStrip is called directly with a parent. The
 * builders only lay out and wire; progress, countdown and bonus texts come from the behaviours. A
 * node that a behaviour uses must be assigned to its field here.
 */
#include "rewards/WatchVideoView.h"

#include "platform/Engine.h"
#include "progression/MainMenuController.h"
#include "progression/MenuLook.h"
#include "progression/PopUpManager.h"
#include "progression/PopUpView.h"
#include "rewards/PopUpNoAds.h"
#include "rewards/PopUpWatchVideo.h"
#include "rewards/WatchVideoBar.h"
#include "rewards/WatchVideoTimer.h"

namespace marbleth {

namespace {

// Shared by the watch button, the no-ads pop-up and the strip's open button, so a change shows in
// all three.
constexpr const char* kVideoIcon = "1F3AC";
constexpr const char* kPresentIcon = "1F381";
constexpr const char* kCoinIcon = "1FA99";
constexpr const char* kHintIcon = "1F4A1";

// A rounded track whose accent fill slides in from the left, with the
// "done/needed" text on top.
struct Bar {
  // The three nodes a caller passes on: fill and text go to the behaviour that shows progress, and
  // root can carry that behaviour itself, as in BuildStrip.
  Node* root = nullptr;
  Node* fill = nullptr;
  Node* text = nullptr;
};

// Used by both the pop-up and the strip, so the child names "videoFillAmount" and "videoText"
// occur in each; only the root's name tells the bars apart.
Bar BuildBar(Node* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position) {
  Bar bar;
  bar.root = parent->CreateChild(name);
  bar.root->SetFixed(anchor, size, position);
  MenuLook::Rounded(bar.root, MenuLook::kSurfaceRaised, false);
  // The fill is as wide as the track and is moved sideways rather than resized. The mask cuts off
  // the part outside the track; without it the fill would stick out at the left.
  bar.root->SetMask(true);
  bar.fill = bar.root->CreateChild("videoFillAmount");
  bar.fill->SetStretch();
  MenuLook::Rounded(bar.fill, MenuLook::kAccent, false);
  // Created after the fill so that the text lies on top of it. "0/3" stands only until progress is
  // first shown.
  bar.text =
      MenuLook::Label(bar.root, "videoText", "0/3", MenuLook::kBodySize, MenuLook::kText, true);
  return bar;
}

// What the present holds: coins and hints.
Node* BuildBubble(Node* parent) {
  Node* bubble = MenuLook::PrizeBubble(parent,
                                       {kCoinIcon,
                                        {"bubbleCoinIcon", 56, 20, 80},
                                        {"bubbleCoinText", MenuLook::kBodySize, 100, 150}},
                                       {kHintIcon,
                                        {"bubbleHintIcon", 56, 260, 80},
                                        {"bubbleHintText", MenuLook::kBodySize, 340, 110}});
  bubble->SetFixed({1, 1}, {460, 140}, {-200, -215});
  return bubble;
}

}  // namespace

void WatchVideoView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(kWatchVideoTemplate, &WatchVideoView::BuildWatchVideo);
  engine.RegisterTemplate(kNoAdsTemplate, &WatchVideoView::BuildNoAds);
}

Node* WatchVideoView::BuildWatchVideo(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpWatchVideo", 1180, true);
  Node* content = frame.content;

  Node* description =
      MenuLook::Label(content, "watch_video_description", "", MenuLook::kBodySize, MenuLook::kText);
  description->SetFixed({0.5f, 1}, {860, 180});
  // The text shrinks from the body size down to 36 to fit the 860 by 180 box, since its length
  // depends on the language.
  description->text()->SetAutoSize(true);
  description->text()->SetFontSizeMax(MenuLook::kBodySize);
  description->text()->SetFontSizeMin(36);

  const Vec2 presentSize{170, 170};
  Node* present = MenuLook::ButtonBox(content, "presentButton", presentSize, MenuLook::kSurface);
  present->SetFixed({1, 1}, presentSize, {0, -200});
  MenuLook::Rounded(present, MenuLook::kSurfaceRaised, true);
  MenuLook::Icon(present, "presentIcon", kPresentIcon, 110);
  // The bubble's offset of 200 from the right edge leaves a gap of 30 beside the present, which is
  // 170 wide at that edge.
  Node* bubble = BuildBubble(content);

  Bar bar = BuildBar(content, "videoBar", {0.5f, 1}, {760, 100}, {0, -430});

  const Vec2 watchSize{640, 170};
  Node* watch = MenuLook::ButtonBox(content, "watchButton", watchSize, MenuLook::kAccent);
  watch->SetFixed({0.5f, 0}, watchSize, {0, 20});
  MenuLook::Rounded(watch, MenuLook::kAccent, true);
  Node* watchIcon = MenuLook::Icon(watch, "watchIcon", kVideoIcon, 80);
  watchIcon->SetFixed({0, 0.5f}, {150, 150}, {20, 0});
  Node* watchText = MenuLook::Label(watch, "watch_video_button", "", MenuLook::kTitleSize,
                                    MenuLook::kAccentText, true);
  watchText->SetStretch(160, 20, 0, 0);

  // Over the whole pop-up while the bar slides.
  Node* block = frame.root->CreateChild("blockImage");
  // A child of the frame's root, not of the content, so that it stretches over the title and frame
  // as well. It is transparent and starts inactive; the pop-up receives it as blockImage.
  block->SetStretch();
  block->AddImage()->SetColor(Color::Clear());
  block->SetActive(false);

  auto* popUp = frame.root->AddBehaviour<PopUpWatchVideo>();
  // Bind hands over the parts that belong to the frame; the assignments after it add what is
  // particular to this pop-up.
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->watch_video_title = frame.title;
  popUp->watch_video_description = description;
  popUp->watch_video_button = watchText;
  popUp->watchButton = watch;
  popUp->presentButton = present;
  // The present is both the button and the position marker, so moving or resizing it affects both
  // uses.
  popUp->presentPos = present;
  popUp->bubble = bubble;
  popUp->bubbleCoinText = bubble->Find("bubbleCoinText");
  popUp->bubbleHintText = bubble->Find("bubbleHintText");
  popUp->videoFillAmount = bar.fill;
  popUp->videoText = bar.text;
  popUp->blockImage = block;
  return frame.root;
}

Node* WatchVideoView::BuildNoAds(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpNoAds", 640, true);
  Node* icon = MenuLook::Icon(frame.content, "noAdsIcon", kVideoIcon, 120);
  icon->SetFixed({0.5f, 1}, {200, 160});
  const Vec2 buttonSize{600, MenuLook::kTouchTarget + 20};
  // Anchored to the bottom of the content while the icon hangs from the top, so a change of the
  // frame's height of 640 changes the gap between them.
  Node* tryAgain =
      MenuLook::ButtonBox(frame.content, "tryAgainButton", buttonSize, MenuLook::kAccent);
  tryAgain->SetFixed({0.5f, 0}, buttonSize);
  MenuLook::Rounded(tryAgain, MenuLook::kAccent, true);
  Node* tryAgainText = MenuLook::Label(tryAgain, "tryAgainText", "", MenuLook::kBodySize,
                                       MenuLook::kAccentText, true);

  auto* popUp = frame.root->AddBehaviour<PopUpNoAds>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->title = frame.title;
  popUp->tryAgainText = tryAgainText;
  popUp->tryAgainButton = tryAgain;
  return frame.root;
}

// Returns the strip with its timer and bar already wired, so the caller only has to place it under
// a parent.
Node* WatchVideoView::BuildStrip(Node* parent) {
  Node* strip = parent->CreateChild("watchVideoStrip");
  strip->SetFixed({0.5f, 0}, {1000, 210}, {0, 30});
  MenuLook::Rounded(strip, MenuLook::kSurface, false);

  const Vec2 openSize{170, 170};
  Node* open = MenuLook::ButtonBox(strip, "watchVideoOpen", openSize, MenuLook::kAccent);
  open->SetFixed({0, 0.5f}, openSize, {20, 0});
  MenuLook::Rounded(open, MenuLook::kAccent, true);
  MenuLook::Icon(open, "watchVideoOpenIcon", kVideoIcon, 100);
  // Captures nothing and looks up both singletons at the moment of the click, so the strip can be
  // built before they exist. Each is checked separately: without a menu there is no click sound,
  // but the pop-up still opens.
  open->button()->AddListener([] {
    if (MainMenuController* menu = MainMenuController::instance) menu->SoundClick();
    if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenWatchVideo();
  });

  Node* timerText = MenuLook::Label(strip, "watchVideoTimer", "", MenuLook::kSmallSize,
                                    MenuLook::kTextSecondary, true);
  // The left offset of 214, shared with the bar below, clears the open button, which ends at 20 +
  // 170 = 190. With a width of 760 both end at 974, inside the strip's 1000.
  timerText->SetFixed({0, 1}, {760, 70}, {214, -16});
  timerText->text()->SetAlignment(TextAlignment::Left);
  // The field is set after the behaviour has been added. WatchVideoTimer::Show skips a null
  // timerText, so a countdown that starts before this assignment does no harm.
  timerText->AddBehaviour<WatchVideoTimer>()->timerText = timerText;

  Bar bar = BuildBar(strip, "watchVideoBar", {0, 0}, {760, 90}, {214, 24});
  // Placed on the bar's own root, so hiding the bar also takes it out of
  // WatchVideoBar::RefreshAll.
  auto* watchBar = bar.root->AddBehaviour<WatchVideoBar>();
  watchBar->videoFillAmount = bar.fill;
  watchBar->videoText = bar.text;
  return strip;
}

}  // namespace marbleth
