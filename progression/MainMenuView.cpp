#include "progression/MainMenuView.h"

#include <array>

#include "online/ChampionView.h"
#include "online/GameHelper.h"
#include "online/InviteFriendsView.h"
#include "online/LoadingHelper.h"
#include "platform/Engine.h"
#include "presentation/MusicBackround.h"
#include "presentation/SafeAreaFiltter.h"
#include "presentation/SoundController.h"
#include "progression/LevelsScreenView.h"
#include "progression/MainMenuController.h"
#include "progression/MenuLook.h"
#include "progression/PopUpManager.h"
#include "progression/PopUpSettingsView.h"
#include "progression/PopUpView.h"
#include "rewards/AdNetworkController.h"
#include "rewards/CoinController.h"
#include "rewards/LuckyWheelView.h"
#include "rewards/PopUpNotificationView.h"
#include "rewards/RateUsView.h"
#include "rewards/StarController.h"
#include "rewards/StoreScreen.h"
#include "rewards/StoreView.h"
#include "rewards/WatchVideoView.h"

namespace marbleth {

namespace {

// Indexed by the numeric value of Screens, so the order must match that enum. Each name is both a
// template name and the stem of the slot's node name.
constexpr std::array<const char*, kScreenCount> kScreenNames = {
    "levels", "celebs", "gamePlay", "luckyWheel", "leaderBoard", "championQuiz"};
// Shown in a slot whose screen template is not registered; same order as kScreenNames.
constexpr std::array<const char*, kScreenCount> kPlaceholderTitles = {
    "LEVELS", "QUESTIONS", "QUESTION", "LUCKY WHEEL", "LEADERBOARD", "CHAMPION QUIZ"};

constexpr float kCounterWidth = 300;
// Clear of the phone's bottom gesture area.
constexpr float kInviteBottom = 3 * MenuLook::kGap;

// Long-lived services live under the persistent root once made; a scene
// that finds them already there makes none.
void EnsureServices(Node* sceneRoot) {
  // Each check keeps a service that survived an earlier scene from being created twice.
  if (!GameHelper::Instance()) sceneRoot->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
  if (!SoundController::instance) {
    sceneRoot->CreateChild("SoundController")->AddBehaviour<SoundController>();
  }
  MusicBackround::Ensure(sceneRoot);
  if (!AdNetworkController::instance) {
    sceneRoot->CreateChild("AdNetworkController")->AddBehaviour<AdNetworkController>();
  }
}

Node* BuildFlyingPicture(Node* parent, const char* name, const char* sprite) {
  Node* node = parent->CreateChild(name);
  node->SetSizeDelta({96, 96});
  Node* icon = MenuLook::Icon(node, "icon", sprite, 80);
  // The icon fills the node, so its final size follows the 96 by 96 box and not the 80 it was made
  // with.
  icon->SetStretch();
  return node;
}

Node* BuildCounter(Node* header, const char* name, const char* iconName, const char* sprite,
                   const char* textName, Vec2 position) {
  Node* counter = header->CreateChild(name);
  // Anchored to the middle of the header's right edge, so a negative x in position moves the
  // counter inwards.
  counter->SetFixed({1, 0.5f}, {kCounterWidth, MenuLook::kTouchTarget}, position);
  counter->AddImage()->SetColor(MenuLook::kSurface);
  // The counter is only a display, so it must not catch touches.
  counter->image()->SetRaycastTarget(false);
  Node* icon = MenuLook::Icon(counter, iconName, sprite, 72);
  icon->SetFixed({0, 0.5f}, {MenuLook::kTouchTarget, MenuLook::kTouchTarget});
  Node* text = MenuLook::Label(counter, textName, "0", MenuLook::kBodySize, MenuLook::kText, true);
  // The left inset is as wide as the icon's box, which keeps a long number off the icon.
  text->SetStretch(MenuLook::kTouchTarget, MenuLook::kGap, 0, 0);
  text->text()->SetAlignment(TextAlignment::Right);
  return counter;
}

Node* BuildTopBarButton(Node* header, const char* barName, const char* buttonName,
                        const char* sprite) {
  Node* bar = header->CreateChild(barName);
  // The bar covers the whole header, and the settings and back bars lie on top of each other.
  // ShowTopBarFor keeps just one of them active.
  bar->SetStretch();
  const Vec2 size{MenuLook::kTouchTarget, MenuLook::kTouchTarget};
  Node* button = MenuLook::ButtonBox(bar, buttonName, size, MenuLook::kSurfaceRaised);
  button->SetFixed({0, 0.5f}, size, {MenuLook::kGap, 0});
  MenuLook::Icon(button, std::string(buttonName) + "Icon", sprite, 72);
  // Returns the bar and not the button: the controller toggles the bar, and callers reach the
  // button with Find and its name.
  return bar;
}

Node* BuildScreenSlot(Node* screens, int index) {
  Node* slot = screens->CreateChild(MainMenuView::ScreenSlotName(index));
  slot->SetStretch();
  slot->SetActive(false);  // hidden before its content wakes, so nothing starts early
  const std::string templateName = MainMenuView::ScreenTemplateName(index);
  // A screen appears here only if its template was registered before the scene is built; otherwise
  // the slot gets a plain title.
  if (Engine::Get().templates().Has(templateName)) {
    Engine::Get().Instantiate(templateName, slot);
  } else {
    Node* title =
        MenuLook::Label(slot, "placeholderTitle", kPlaceholderTitles[static_cast<size_t>(index)],
                        MenuLook::kTitleSize, MenuLook::kTextSecondary, true);
    title->SetStretch(0, 0, 0, 0);
  }
  return slot;
}

// Over the screens, below the header (whose coin counter stays in view).
Node* BuildStore(Node* safeArea, MainMenuController& menu) {
  Node* store = safeArea->CreateChild("storeScreen");
  // The top inset leaves the header uncovered, so its coin counter can be seen while the store is
  // open.
  store->SetStretch(0, 0, MenuLook::kHeaderHeight, 0);
  store->AddImage()->SetColor(MenuLook::kBackground);
  Node* title =
      MenuLook::Label(store, "storeTitle", "STORE", MenuLook::kTitleSize, MenuLook::kAccent, true);
  title->SetFixed({0.5f, 1}, {800, 160}, {0, -MenuLook::kGap});
  const Vec2 size{MenuLook::kTouchTarget, MenuLook::kTouchTarget};
  Node* close = MenuLook::ButtonBox(store, "storeClose", size, MenuLook::kSurfaceRaised);
  close->SetFixed({1, 1}, size, {-MenuLook::kGap, -MenuLook::kGap});
  MenuLook::Icon(close, "storeCloseIcon", "2716-FE0F", 64);
  // Keeps a reference to the menu, which sits on an ancestor node of the store and so must outlive
  // the button.
  close->button()->AddListener([&menu] {
    menu.SoundClick();
    menu.CloseStore();
  });
  // The entries start below the title: its height of 160 plus one gap above it and one below.
  StoreScreen* screen = StoreView::BuildSocialEntries(store, 160 + 2 * MenuLook::kGap);
  screen->store_title = title;
  // Stays hidden until OpenStore.
  store->SetActive(false);
  return store;
}

// Over everything while a link is made or a review prompt is up.
Node* BuildLoadingHelper(Node* canvas) {
  Node* overlay = canvas->CreateChild(LoadingHelper::kNodeName);
  overlay->SetStretch();
  overlay->AddImage()->SetColor(MenuLook::kDim);
  // The button has no listener; it is there to take the taps that would otherwise reach the menu
  // below.
  overlay->AddButton();
  Node* icon = MenuLook::Icon(overlay, "loadingIcon", "231B", 120);
  icon->SetFixed({0.5f, 0.5f}, {200, 200});
  overlay->SetActive(false);
  return overlay;
}

Node* BuildFade(Node* canvas) {
  Node* fade = canvas->CreateChild("fadeScreen");
  fade->SetStretch();
  Image* image = fade->AddImage();
  // Takes the background colour with an alpha of 0, so the overlay cannot be seen before its first
  // fade.
  image->SetColor(
      Color{MenuLook::kBackground.r, MenuLook::kBackground.g, MenuLook::kBackground.b, 0});
  // Off while idle, as the overlay covers the full screen. GoToScreen turns it on and the fadeEnd
  // event turns it off again.
  image->SetRaycastTarget(false);
  Animator* animator = fade->AddAnimator();
  AnimationClip clip;
  clip.duration = MainMenuView::kFadeSeconds;
  // Starts opaque and clears: t of 0.25 gives an alpha of 0.75. The sudden cover hides the moment
  // when one screen is gone and the next is not yet shown.
  clip.apply = [](Node* n, float t) {
    Color c = n->image()->color();
    c.a = 1 - t;
    n->image()->SetColor(c);
  };
  clip.endEvent = "fadeEnd";
  // Registered under the same constant that GoToScreen triggers, so the two cannot drift apart.
  animator->AddClip(MainMenuController::kFadeTrigger, clip);
  animator->OnEvent("fadeEnd", [fade] { fade->image()->SetRaycastTarget(false); });
  return fade;
}

}  // namespace

std::string MainMenuView::ScreenTemplateName(int screen) {
  // The number must lie between 0 and kScreenCount - 1; it is not checked here.
  return kScreenNames[static_cast<size_t>(screen)];
}

std::string MainMenuView::ScreenSlotName(int screen) {
  // Screen 0 gives "levelsScreen", which keeps the slot's name apart from its template's name
  // "levels".
  return ScreenTemplateName(screen) + "Screen";
}

void MainMenuView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(PopUpView::kNoInternetTemplate, &PopUpView::BuildNoInternet);
  LuckyWheelView::RegisterTemplates();
  ChampionView::RegisterTemplates();
  WatchVideoView::RegisterTemplates();
  PopUpNotificationView::RegisterTemplates();
  PopUpSettingsView::RegisterTemplates();
  InviteFriendsView::RegisterTemplates();
  RateUsView::RegisterTemplates();
  // These two names are handed to the menu in BuildScene, which is how the flying pictures are
  // found later.
  engine.RegisterTemplate(kFlyingCoinTemplate, [](Node* parent) {
    return BuildFlyingPicture(parent, "flyingCoin", "1FA99");
  });
  engine.RegisterTemplate(kFlyingStarTemplate, [](Node* parent) {
    return BuildFlyingPicture(parent, "flyingStar", "2B50");
  });
}

void MainMenuView::BuildScene(Node* sceneRoot) {
  RegisterTemplates();
  EnsureServices(sceneRoot);

  Node* root = sceneRoot->CreateChild("MainMenu");
  root->SetStretch();
  auto* menu = root->AddBehaviour<MainMenuController>();
  auto* popUps = root->AddBehaviour<PopUpManager>();

  Node* canvas = root->CreateChild("mainCanvas");
  canvas->SetStretch();
  canvas->AddImage()->SetColor(MenuLook::kBackground);
  canvas->image()->SetRaycastTarget(false);
  menu->mainCanvas = canvas;

  Node* safe = canvas->CreateChild("safeArea");
  safe->SetStretch();
  safe->AddBehaviour<SafeAreaFiltter>();

  Node* screens = safe->CreateChild("screens");
  screens->SetStretch(0, 0, MenuLook::kHeaderHeight, 0);
  for (int i = 0; i < kScreenCount; ++i)
    menu->gameScreens[static_cast<size_t>(i)] = BuildScreenSlot(screens, i);

  menu->storeScreen = BuildStore(safe, *menu);

  Node* header = safe->CreateChild("header");
  header->SetAnchors({0, 1}, {1, 1});
  header->SetPivot({0.5f, 1});
  header->SetSizeDelta({0, MenuLook::kHeaderHeight});
  header->SetAnchoredPosition({0, 0});

  menu->topBarSettings = BuildTopBarButton(header, "topBarSettings", "settingsButton", "2699-FE0F");
  menu->topBarSettings->Find("settingsButton")->button()->AddListener([menu] {
    menu->SoundClick();
    if (PopUpManager::Instance) PopUpManager::Instance->OpenSettingsPopup();
  });
  // The wheel's entry shows whether a free spin waits: the level map's own
  // entry when its look has one, else a button on the level map's bar.
  Node* levels = menu->gameScreens[static_cast<size_t>(Screens::levels)];
  if (Node* entry = levels->FindDeep("luckyWheelEntry")) {
    LuckyWheelView::AddEntryBadge(entry);
  } else {
    Node* wheelButton = LuckyWheelView::BuildEntryButton(menu->topBarSettings);
    wheelButton->SetFixed({0, 0.5f}, wheelButton->sizeDelta(),
                          {2 * MenuLook::kGap + MenuLook::kTouchTarget, 0});
  }
  menu->topBarBack = BuildTopBarButton(header, "topBarBack", "backButton", "2B05-FE0F");
  menu->topBarBack->Find("backButton")->button()->AddListener([menu] {
    menu->SoundClick();
    menu->BackClick();
  });

  Node* coins =
      BuildCounter(header, "coinsCounter", "coinIcon", "1FA99", "coinText", {-MenuLook::kGap, 0});
  auto* coinController = coins->AddBehaviour<CoinController>();
  coinController->coinText = coins->Find("coinText");
  if (auto* store = menu->storeScreen->GetBehaviour<StoreScreen>()) {
    store->coinController = coinController;
  }
  menu->coinAnimTarget = coins->Find("coinIcon");
  Node* stars = BuildCounter(header, "starsCounter", "starIcon", "2B50", "starText",
                             {-2 * MenuLook::kGap - kCounterWidth, 0});
  stars->AddBehaviour<StarController>()->starText = stars->Find("starText");
  menu->starAnimTarget = stars->Find("starIcon");
  menu->flyingCoinTemplate = kFlyingCoinTemplate;
  menu->flyingStarTemplate = kFlyingStarTemplate;

  Node* popUpParent = canvas->CreateChild("popUpParent");
  popUpParent->SetStretch();
  // Above whatever a screen lifts by a sorting order of its own (the level
  // map's tutorial dimmer), so that an open pop-up always takes the taps.
  popUpParent->SetSortingOrder(kPopUpSortingOrder);
  popUps->popUpParent = popUpParent;
  for (const std::string& id : PopUpManager::PopUpIds()) popUps->popupInfos.push_back({id, id});

  menu->onMenuStart.push_back([] {
    if (GameHelper* helper = GameHelper::Instance()) helper->UpdateLeaderBoard();
  });

  // The invitation button stands on the level map, above its bottom edge,
  // in the row the level list leaves free for it.
  Node* invite = InviteFriendsView::BuildButton(levels);
  invite->SetFixed({1, 0}, invite->sizeDelta(), {-MenuLook::kGap, kInviteBottom});
  static_assert(kInviteBottom + InviteFriendsView::kButtonHeight + MenuLook::kGap <=
                    LevelsScreenView::kFooterHeight,
                "the invitation button fits below the level list");

  BuildLoadingHelper(canvas)->SetSortingOrder(kPopUpSortingOrder + 2);
  menu->fadeScreen = BuildFade(canvas);
  menu->fadeScreen->SetSortingOrder(kPopUpSortingOrder + 1);
  menu->fadeScreenAnimator = menu->fadeScreen->animator();
}

}  // namespace marbleth
