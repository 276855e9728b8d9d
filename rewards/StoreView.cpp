/*
 * Lays out the social entries of the store and connects them to a StoreScreen. BuildRow makes one
 * network's row and returns the nodes that the behaviour needs, and BuildSocialEntries stacks four
 * such rows in a list and copies their pointers into the screen's fields. The opening fade is set
 * up here as a clip and started by StoreScreen when it is enabled.
 */
#include "rewards/StoreView.h"

#include <string>

#include "platform/Animator.h"
#include "platform/Node.h"
#include "progression/MenuLook.h"
#include "rewards/StoreScreen.h"

namespace marbleth {

namespace {

constexpr float kRowWidth = 900;
constexpr float kRowHeight = 170;
constexpr const char* kCoinIcon = "1FA99";

// The parts of a row that StoreScreen uses later; the icons and the title stay as built.
struct Row {
  Node* entry = nullptr;
  Node* button = nullptr;
  Node* amount = nullptr;
};

// A network's row: its picture and name, the coin prize and a go button.
Row BuildRow(Node* list, const std::string& name, const char* sprite, const char* title) {
  Row row;
  row.entry = MenuLook::ButtonBox(list, name, {kRowWidth, kRowHeight}, MenuLook::kSurface);
  MenuLook::Rounded(row.entry, MenuLook::kSurface, true);
  Node* icon = MenuLook::Icon(row.entry, name + "Icon", sprite, 80);
  icon->SetFixed({0, 0.5f}, {140, kRowHeight}, {MenuLook::kGap, 0});
  Node* label =
      MenuLook::Label(row.entry, name + "Title", title, MenuLook::kBodySize, MenuLook::kText, true);
  label->SetFixed({0, 0.5f}, {360, kRowHeight}, {170, 0});
  label->text()->SetAlignment(TextAlignment::Left);
  Node* coin = MenuLook::Icon(row.entry, name + "CoinIcon", kCoinIcon, 56);
  coin->SetFixed({1, 0.5f}, {80, kRowHeight}, {-330, 0});
  // A starting text only: StoreScreen::Refresh overwrites it with kSocialPrize.
  row.amount = MenuLook::Label(row.entry, name + "MainText", "100", MenuLook::kBodySize,
                               MenuLook::kAccent, true);
  row.amount->SetFixed({1, 0.5f}, {120, kRowHeight}, {-200, 0});
  const Vec2 goSize{MenuLook::kTouchTarget + 20, MenuLook::kTouchTarget};
  row.button = MenuLook::ButtonBox(row.entry, name + "Button", goSize, MenuLook::kAccent);
  row.button->SetFixed({1, 0.5f}, goSize, {-MenuLook::kGap, 0});
  MenuLook::Rounded(row.button, MenuLook::kAccent, true);
  MenuLook::Icon(row.button, name + "ButtonIcon", "25B6-FE0F", 64);
  return row;
}

}  // namespace

StoreScreen* StoreView::BuildSocialEntries(Node* store, float top) {
  Node* list = store->CreateChild("socialEntries");
  // Room for four rows and the three gaps between them, 680 units plus the gaps; another network
  // needs both counts raised. The list hangs `top` units below the store's upper edge.
  list->SetFixed({0.5f, 1}, {kRowWidth, 4 * kRowHeight + 3 * MenuLook::kGap}, {0, -top});
  LayoutGroup* layout = list->AddLayoutGroup(LayoutKind::Vertical);
  layout->SetSpacing(MenuLook::kGap);

  // The overlay's opening: the entries fade in.
  list->AddCanvasGroup();
  Animator* animator = list->AddAnimator();
  AnimationClip clip;
  clip.duration = 0.25f;
  // The clip's t is used directly as the alpha. It needs the canvas group added above, as
  // canvasGroup() is not checked here.
  clip.apply = [](Node* node, float t) { node->canvasGroup()->SetAlpha(t); };
  // Filed under the trigger that StoreScreen::OnEnable sets, so the two must keep using the same
  // constant.
  animator->AddClip(StoreScreen::kOpenTrigger, clip);

  // The behaviour goes on the store node and not on the list, so it is enabled along with the
  // overlay.
  auto* screen = store->AddBehaviour<StoreScreen>();
  screen->storeAnim = animator;
  const Row facebook = BuildRow(list, "facebookLike", "1F4D8", "Facebook");
  const Row instagram = BuildRow(list, "instagramFollow", "1F4F7", "Instagram");
  const Row tiktok = BuildRow(list, "tikTokFollow", "1F3B5", "TikTok");
  const Row youtube = BuildRow(list, "youtubeSuscribe", "25B6-FE0F", "YouTube");
  screen->facebookLike = facebook.entry;
  screen->facebookLikeButton = facebook.button;
  screen->facebookMainText = facebook.amount;
  screen->instagramFollow = instagram.entry;
  screen->instagramFollowButton = instagram.button;
  screen->instagramMainText = instagram.amount;
  screen->tikTokFollow = tiktok.entry;
  screen->tikTokFollowButton = tiktok.button;
  screen->tikTokMainText = tiktok.amount;
  screen->youtubeSuscribe = youtube.entry;
  screen->youtubeSuscribeButton = youtube.button;
  screen->youtubeMainText = youtube.amount;
  // store_title and coinController are still null at this point. StoreScreen skips them while they
  // are, so a caller that wants the title localized or the coins refreshed has to set them.
  return screen;
}

}  // namespace marbleth
