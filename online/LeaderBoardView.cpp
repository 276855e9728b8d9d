/*
 * Builds the node trees of the leaderboard in code: a list row, the whole screen and the menu
 * entry that opens it. RegisterTemplates binds each builder to a template name, so the scroll list
 * can make rows by name, while BuildScreen calls BuildCell directly for the pinned row. The
 * builders create nodes, place them by anchor and pivot, and store pointers to them in the
 * behaviours that will drive them. The screen and the entry are held inactive until those pointers
 * are set, because waking behaviours may use them.
 */
#include "online/LeaderBoardView.h"

#include "online/LeaderBoardButton.h"
#include "online/LeaderBoardCell.h"
#include "online/LeaderBoardLook.h"
#include "online/LeaderBoardScreen.h"
#include "online/LeaderBoardScroll.h"
#include "online/PopUpUserNameView.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/ScrollView.h"
#include "progression/MainMenuController.h"
#include "progression/MenuLook.h"

namespace marbleth {

namespace {

constexpr float kGap = MenuLook::kGap;
// These three are distances down from the top edge of the screen. Each adds the height of the row
// before it and a gap, so a change to a tab height moves everything below it.
constexpr float kScopeTop = kGap;
constexpr float kPeriodTop = kScopeTop + LeaderBoardLook::kScopeTabHeight + kGap;
constexpr float kListTop = kPeriodTop + LeaderBoardLook::kPeriodTabHeight + kGap;
constexpr float kMedalSize = 88;

// The sprite names of the medals and icons (emoji pictures).
constexpr const char* kMedalSprites[] = {"1F947", "1F948", "1F949"};
constexpr const char* kEditSprite = "270F-FE0F";
constexpr const char* kStarSprite = "2B50";
constexpr const char* kUpSprite = "2B06-FE0F";
constexpr const char* kDownSprite = "2B07-FE0F";

Node* Tab(Node* parent, const char* name, float width, float height, float x, float top) {
  Node* tab = MenuLook::ButtonBox(parent, name, {width, height}, LeaderBoardLook::kTabOff);
  // x is measured from the middle of the parent, and top is a positive distance downwards, hence
  // the minus sign.
  tab->SetFixed({0.5f, 1}, {width, height}, {x, -top});  // pivot at its top edge
  Node* label = MenuLook::Label(tab, std::string(name) + "Label", "", MenuLook::kBodySize,
                                LeaderBoardLook::kGrayText, true);
  // Longer texts shrink from the body size down to 32 to fit the tab.
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(MenuLook::kBodySize);
  label->text()->SetFontSizeMin(32);
  return tab;
}

// A piece of a row, anchored at its left middle.
Node* RowPart(Node* row, Node* part, float left, float width, float height) {
  // With anchor and pivot both at the left middle, left is the x of the part's left edge. The
  // columns can then be checked by adding: the place starts at 24 and is 130 wide, so it ends at
  // 154, just before the medals at 160.
  part->SetAnchors({0, 0.5f}, {0, 0.5f});
  part->SetPivot({0, 0.5f});
  part->SetSizeDelta({width, height});
  part->SetAnchoredPosition({left, 0});
  (void)row;
  return part;
}

Node* Indicator(Node* parent, const char* name, const char* sprite) {
  const Vec2 size{MenuLook::kTouchTarget, MenuLook::kTouchTarget};
  Node* indicator = MenuLook::ButtonBox(parent, name, size, MenuLook::kSurfaceRaised);
  MenuLook::Icon(indicator, std::string(name) + "Icon", sprite, 64);
  // LeaderBoardScroll fades the indicator, icon included, through this group.
  indicator->AddCanvasGroup();
  return indicator;
}

Node* BuildNoInternet(Node* screen, LeaderBoardScreen& controller) {
  Node* panel = screen->CreateChild("leaderBoardNoInternet");
  panel->SetFixed({0.5f, 0.5f}, {900, 720});
  panel->AddImage()->SetColor(MenuLook::kSurface);
  Node* icon = MenuLook::Icon(panel, "leaderBoardNoInternetIcon", "1F4F6", 120);
  icon->SetFixed({0.5f, 1}, {900, 150}, {0, -110});
  Node* title =
      MenuLook::Label(panel, "noInternetTitle", "", MenuLook::kTitleSize, MenuLook::kAccent, true);
  title->SetFixed({0.5f, 1}, {840, 120}, {0, -250});
  Node* description =
      MenuLook::Label(panel, "noInternetDescription", "", MenuLook::kBodySize, MenuLook::kText);
  description->SetFixed({0.5f, 0.5f}, {840, 180}, {0, -40});
  const Vec2 buttonSize{600, MenuLook::kTouchTarget + 20};
  Node* tryAgain = MenuLook::ButtonBox(panel, "tryAgainButton", buttonSize, MenuLook::kAccent);
  tryAgain->SetFixed({0.5f, 0}, buttonSize, {0, kGap * 2 + buttonSize.y / 2});
  Node* tryAgainText = MenuLook::Label(tryAgain, "tryAgainText", "", MenuLook::kBodySize,
                                       MenuLook::kAccentText, true);
  // The panel starts hidden, and the controller gets the pointers it needs to show it, fill its
  // empty texts and reach its button.
  panel->SetActive(false);
  controller.noInternetPanel = panel;
  controller.noInternetTitle = title;
  controller.noInternetDescription = description;
  controller.tryAgainButton = tryAgain;
  controller.tryAgainText = tryAgainText;
  return panel;
}

}  // namespace

void LeaderBoardView::RegisterTemplates() {
  // These names must be registered before anything is instantiated by them; the list, for one,
  // asks for kCellTemplate when it makes a row.
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(kScreenTemplate, &LeaderBoardView::BuildScreen);
  engine.RegisterTemplate(kCellTemplate, &LeaderBoardView::BuildCell);
  engine.RegisterTemplate(kButtonTemplate, &LeaderBoardView::BuildButton);
  engine.RegisterTemplate(PopUpUserNameView::kTemplate, &PopUpUserNameView::Build);
}

Node* LeaderBoardView::BuildCell(Node* parent) {
  Node* row = parent->CreateChild("leaderBoardCell");
  // Only the height matters here. The pinned copy gets its own anchors and width in BuildScreen.
  row->SetSizeDelta({0, LeaderBoardLook::kRowHeight});
  auto* cell = row->AddBehaviour<LeaderBoardCell>();

  Node* background = row->CreateChild("rowBackground");
  background->SetStretch();
  background->AddImage()->SetColor(LeaderBoardLook::kRow);
  cell->rowBackground = background;

  Node* highlight = background->CreateChild("highlight");
  // The anchors span the full height at the left edge, so a size of {16, 0} means 16 wide and
  // exactly as tall as the background.
  highlight->SetAnchors({0, 0}, {0, 1});
  highlight->SetPivot({0, 0.5f});
  highlight->SetSizeDelta({16, 0});
  highlight->AddImage()->SetColor(LeaderBoardLook::kUserStrip);
  highlight->image()->SetRaycastTarget(false);
  cell->highlight = highlight;

  Node* place = MenuLook::Label(row, "placeText", "", MenuLook::kBodySize, MenuLook::kText, true);
  cell->placeText = RowPart(row, place, 24, 130, 120);
  place->text()->SetAutoSize(true);
  place->text()->SetFontSizeMax(MenuLook::kBodySize);
  place->text()->SetFontSizeMin(32);

  // Addresses of the cell's fields, so that the loop can fill all three. The medals share one
  // spot, from 160 to 260, which works as long as no more than one is active; they all start
  // inactive.
  Node** medals[] = {&cell->medalOne, &cell->medalTwo, &cell->medalThree};
  const char* medalNames[] = {"medalOne", "medalTwo", "medalThree"};
  for (int i = 0; i < 3; ++i) {
    Node* medal = MenuLook::Icon(row, medalNames[i], kMedalSprites[i], kMedalSize);
    *medals[i] = RowPart(row, medal, 160, 100, 120);
    medal->SetActive(false);
  }

  // The flag picture (flags/XX), loaded by the page when first shown.
  Node* flag = row->CreateChild("flag");
  flag->AddImage()->SetPreserveAspect(true);
  flag->image()->SetRaycastTarget(false);
  // Spans 264 to 354, between the medals and the name at 366.
  cell->flag = RowPart(row, flag, 264, 90, 72);
  flag->SetActive(false);

  Node* name = MenuLook::Label(row, "nameText", "", MenuLook::kBodySize,
                               LeaderBoardLook::kRegularName, true);
  cell->nameText =
      RowPart(row, name, 366, LeaderBoardCell::kOtherNameWidth, LeaderBoardCell::kNameHeight);
  name->text()->SetAlignment(TextAlignment::Left);
  name->text()->SetAutoSize(true);
  name->text()->SetFontSizeMax(MenuLook::kBodySize);
  name->text()->SetFontSizeMin(32);
  // Without wrapping, a long name first shrinks to 32, and what still does not fit is cut by the
  // mask on the next line. The same mask keeps the shine, a child of the name, inside the name's
  // box.
  name->text()->SetWrap(false);
  name->SetMask(true);
  Node* shine = name->CreateChild("shine");
  shine->SetAnchors({0, 0}, {0, 1});
  // The pivot is in the middle, so the x position of the glint is its centre.
  shine->SetPivot({0.5f, 0.5f});
  shine->SetSizeDelta({48, 0});
  // A soft glint (ui/shine.svg fades out to both sides), not a flat block.
  shine->AddImage()->SetSprite("shine");
  shine->image()->SetColor(LeaderBoardLook::kShine);
  shine->image()->SetRaycastTarget(false);
  shine->SetActive(false);
  cell->shine = shine;

  Node* edit = MenuLook::Icon(row, "editIcon", kEditSprite, 56);
  // Placed 8 past the end of a name of kUserNameWidth, so changing that width moves the icon too.
  cell->editIcon = RowPart(row, edit, 366 + LeaderBoardCell::kUserNameWidth + 8, 62, 90);
  edit->SetActive(false);

  Node* stars = MenuLook::Label(row, "starsText", "", MenuLook::kBodySize, MenuLook::kText, true);
  // The stars are laid out from the right edge, so they stay put whatever the row width. The icon
  // covers 16 to 88 from that edge and the text ends at 96, which leaves 8 between them.
  stars->SetAnchors({1, 0.5f}, {1, 0.5f});
  stars->SetPivot({1, 0.5f});
  stars->SetSizeDelta({150, 120});
  stars->SetAnchoredPosition({-96, 0});
  stars->text()->SetAlignment(TextAlignment::Right);
  cell->starsText = stars;
  Node* starIcon = MenuLook::Icon(row, "starIcon", kStarSprite, 56);
  starIcon->SetAnchors({1, 0.5f}, {1, 0.5f});
  starIcon->SetPivot({1, 0.5f});
  starIcon->SetSizeDelta({72, 120});
  starIcon->SetAnchoredPosition({-16, 0});
  return row;
}

Node* LeaderBoardView::BuildScreen(Node* parent) {
  Node* screen = parent->CreateChild("leaderBoard");
  screen->SetStretch();
  // Built inactive, so the controller wakes with every field in place.
  screen->SetActive(false);
  auto* controller = screen->AddBehaviour<LeaderBoardScreen>();

  // Two tabs and three gaps fill a width of 1080. If kGap were 24, each tab would be 504 wide with
  // its centre 264 from the middle, so the left one would span -516 to -12.
  const float scopeWidth = (1080 - 3 * kGap) / 2;
  controller->globalTab = Tab(screen, "globalTab", scopeWidth, LeaderBoardLook::kScopeTabHeight,
                              -(scopeWidth + kGap) / 2, kScopeTop);
  controller->localTab = Tab(screen, "localTab", scopeWidth, LeaderBoardLook::kScopeTabHeight,
                             (scopeWidth + kGap) / 2, kScopeTop);
  // Three tabs and four gaps: with the same gap of 24 each is 328 wide, and the outer centres lie
  // 352 from the middle.
  const float periodWidth = (1080 - 4 * kGap) / 3;
  controller->weekTab = Tab(screen, "weekTab", periodWidth, LeaderBoardLook::kPeriodTabHeight,
                            -(periodWidth + kGap), kPeriodTop);
  controller->monthTab =
      Tab(screen, "monthTab", periodWidth, LeaderBoardLook::kPeriodTabHeight, 0, kPeriodTop);
  controller->allTimeTab = Tab(screen, "allTimeTab", periodWidth, LeaderBoardLook::kPeriodTabHeight,
                               periodWidth + kGap, kPeriodTop);

  Node* list = screen->CreateChild("leaderBoardList");
  // The bottom margin equals the pinned row's offset, so the list runs on behind that row. This
  // overlap is why OnScroll compares the positions of the two rows.
  list->SetStretch(kGap, kGap, kListTop, kGap);
  list->AddImage()->SetColor(Color{0, 0, 0, 0});  // takes the drags between rows
  list->SetMask(true);
  auto* scrollView = list->AddBehaviour<ScrollView>();
  scrollView->horizontal = false;
  Node* content = list->CreateChild("content");
  // Anchored across the top with its pivot there, the content follows the list's width and any
  // height it gains extends downwards.
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  scrollView->SetContent(content);

  auto* scroll = list->AddBehaviour<LeaderBoardScroll>();
  // The screen is still inactive, so these fields are in place before Start looks for scrollRect.
  scroll->scrollRect = scrollView;
  scroll->cellTemplate = kCellTemplate;
  controller->leaderBoardScroll = scroll;

  // A child of the screen and not of the content, so it neither scrolls nor takes part in the
  // recycling.
  Node* pinned = BuildCell(screen);
  pinned->SetName("playerRow");
  pinned->SetAnchors({0, 0}, {1, 0});
  pinned->SetPivot({0.5f, 0});
  // The anchors stretch across the screen, so the negative width leaves one gap free on each side.
  pinned->SetSizeDelta({-2 * kGap, LeaderBoardLook::kRowHeight});
  pinned->SetAnchoredPosition({0, kGap});
  scroll->playerCell = pinned->GetBehaviour<LeaderBoardCell>();

  Node* top = Indicator(screen, "topIndicator", kUpSprite);
  top->SetAnchors({1, 1}, {1, 1});
  top->SetPivot({1, 1});
  // Sits one gap below the top edge of the list.
  top->SetAnchoredPosition({-kGap * 2, -kListTop - kGap});
  top->button()->AddListener([scroll] { scroll->Top(); });
  scroll->topIndicator = top;
  Node* bottom = Indicator(screen, "bottomIndicator", kDownSprite);
  bottom->SetAnchors({1, 0}, {1, 0});
  bottom->SetPivot({1, 0});
  // The x must be 0 here, because LeaderBoardScroll moves this indicator by setting the whole
  // position to {0, 288} or {0, 64}; another x would be lost at the first InitData.
  bottom->SetAnchoredPosition({0, LeaderBoardScroll::kIndicatorUp});
  bottom->button()->AddListener([scroll] { scroll->Bottom(); });
  scroll->bottomIndicator = bottom;

  BuildNoInternet(screen, *controller);

  // Added after the other children and stretched over the whole screen, so that it covers the
  // tabs, list and indicators while active. Its image remains a raycast target, which is what lets
  // it catch the input.
  Node* blocker = screen->CreateChild("inputBlocker");
  blocker->SetStretch();
  blocker->AddImage()->SetColor(Color{0, 0, 0, 0.25f});
  Node* spinner = MenuLook::Icon(blocker, "loadingIcon", "23F3", 120);
  spinner->SetFixed({0.5f, 0.5f}, {200, 200});
  blocker->SetActive(false);
  controller->inputBlocker = blocker;

  // Only now do the controller and the scroll behaviour wake, with the tabs, list, pinned row,
  // panel and blocker all assigned.
  screen->SetActive(true);
  return screen;
}

Node* LeaderBoardView::BuildButton(Node* parent) {
  const Vec2 size{440, MenuLook::kTouchTarget};
  Node* entry = MenuLook::ButtonBox(parent, "leaderBoardButton", size, MenuLook::kSurfaceRaised);
  Node* icon =
      MenuLook::Icon(entry, "leaderBoardButtonIcon", LeaderBoardButton::kLeaderBoardSprite, 72);
  icon->SetFixed({0, 0.5f}, {MenuLook::kTouchTarget, MenuLook::kTouchTarget});
  Node* label = MenuLook::Label(entry, "leaderBoardButtonText", "", MenuLook::kBodySize,
                                LeaderBoardLook::kOrangeText, true);
  // The left margin equals the width of the icon's square, so the text begins where the icon ends.
  label->SetStretch(MenuLook::kTouchTarget, kGap, 0, 0);
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(MenuLook::kBodySize);
  label->text()->SetFontSizeMin(32);
  // Inactive while the behaviour is added, so that LeaderBoardButton has its icon and label before
  // it wakes.
  entry->SetActive(false);
  entry->button()->AddListener([] {
    // The menu is looked up at each click instead of being captured, so the entry can be built
    // before a menu exists; without one a click does nothing.
    if (MainMenuController* menu = MainMenuController::instance) {
      menu->SoundClick();
      menu->GoToScreen(Screens::leaderBoard);
    }
  });
  auto* button = entry->AddBehaviour<LeaderBoardButton>();
  button->icon = icon;
  button->label = label;
  entry->SetActive(true);
  return entry;
}

}  // namespace marbleth
