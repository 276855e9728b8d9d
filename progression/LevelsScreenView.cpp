#include "progression/LevelsScreenView.h"

#include <string>

#include "online/ChampionView.h"
#include "online/LeaderBoardButton.h"
#include "platform/Engine.h"
#include "platform/ScrollView.h"
#include "progression/LevelCell.h"
#include "progression/LevelsScreen.h"
#include "progression/LevelsScrollRect.h"
#include "progression/MenuLook.h"
#include "progression/PopUpLevelUnlocked.h"
#include "progression/PopUpNewLevel.h"
#include "progression/PopUpView.h"
#include "rewards/RateUsView.h"

namespace marbleth {

namespace {

constexpr float kCellInsetX = 24;
constexpr float kCellInsetY = 12;
constexpr float kClueSize = 240;
// The text column starts right of the clue: 24 + 240 + 40 = 304 units from the face's left edge.
constexpr float kTextLeft = kCellInsetX + kClueSize + 40;
constexpr float kSideWidth = 250;
constexpr float kBarWidth = 380;
constexpr float kBarHeight = 40;
constexpr float kEntrySize = 200;

// Rounded pictures of the interface set, tinted.
void Picture(Node* node, const char* sprite, float border, Color tint) {
  // A node that already carries an image keeps it and is merely restyled, so the helper also works
  // on the boxes made by MenuLook::ButtonBox.
  Image* image = node->image() ? node->image() : node->AddImage();
  image->SetSprite(sprite);
  image->SetSlice({border, border, border, border});
  image->SetColor(tint);
}

Node* Entry(Node* row, const char* name, const char* sprite, float x) {
  const Vec2 size{kEntrySize, kEntrySize};
  Node* entry = MenuLook::ButtonBox(row, name, size, MenuLook::kSurfaceRaised);
  entry->SetFixed({0.5f, 0.5f}, size, {x, 0});
  // White leaves the picture's own colours as they are and replaces the tint given to the box
  // above.
  Picture(entry, "panel-raised", 48, Color::White());
  // The icon's name is the entry's name plus "Icon"; BuildScreen finds the leaderboard's icon by
  // that name, so a change here must be made there too.
  Node* icon = MenuLook::Icon(entry, std::string(name) + "Icon", sprite, 120);
  icon->SetStretch();
  return entry;
}

// A small text in a fixed box at an anchor point.
Node* BoxLabel(Node* parent, const char* name, const std::string& text, float size, Color color,
               Vec2 anchor, Vec2 box, Vec2 position, bool bold = false) {
  Node* node = MenuLook::Label(parent, name, text, size, color, bold);
  node->SetFixed(anchor, box, position);
  return node;
}

void BuildProgress(Node* face, LevelCell& cell) {
  Node* progression = face->CreateChild("progressionObject");
  // The row is 740 wide. The bar fills the first 380, the icon runs from 396 to 486 and the text
  // from 496 to 736, so the parts do not overlap.
  progression->SetFixed({0, 0}, {kBarWidth + 360, 100}, {kTextLeft, 28});
  Node* bar = progression->CreateChild("progressBar");
  bar->SetFixed({0, 0.5f}, {kBarWidth, kBarHeight});
  Picture(bar, "rounded", 0, MenuLook::kBackground);
  bar->image()->SetRaycastTarget(false);
  // The fill is as wide as the bar and LevelCell::ShowProgress moves it left; the mask hides what
  // sticks out.
  bar->SetMask(true);
  Node* fill = bar->CreateChild("progressFill");
  fill->SetFixed({0, 0.5f}, {kBarWidth, kBarHeight});
  Picture(fill, "rounded", 0, MenuLook::kAccent);
  fill->image()->SetRaycastTarget(false);
  // This picture is a starting value; ShowProgress replaces it with the icon the list names for
  // the state.
  Node* icon = MenuLook::Icon(progression, "icon", "2B50", 64);
  icon->SetFixed({0, 0.5f}, {90, 90}, {kBarWidth + 16, 0});
  Node* text = BoxLabel(progression, "progressionText", "", MenuLook::kBodySize,
                        MenuLook::kTextSecondary, {0, 0.5f}, {240, 90}, {kBarWidth + 116, 0});
  text->text()->SetAlignment(TextAlignment::Left);
  cell.progressionObject = progression;
  cell.progressFill = fill;
  cell.icon = icon;
  cell.progressionText = text;
}

void BuildLock(Node* face, LevelCell& cell) {
  Node* lock = face->CreateChild("lockObject");
  // Sits in the top right corner in the side column that the title's width in BuildCell leaves
  // free.
  lock->SetFixed({1, 1}, {kSideWidth, 110}, {-kCellInsetX, -24});
  Node* lockIcon = MenuLook::Icon(lock, "lockIcon", "1F512", 64);
  lockIcon->SetFixed({0, 0.5f}, {80, 80});
  Node* amount = BoxLabel(lock, "starAmount", "", MenuLook::kBodySize, MenuLook::kText, {0, 0.5f},
                          {100, 90}, {80, 0}, true);
  // Right alignment keeps the last digit next to the star, whatever the number's length.
  amount->text()->SetAlignment(TextAlignment::Right);
  Node* star = lock->CreateChild("starTransform");
  star->SetFixed({0, 0.5f}, {70, 70}, {LevelCell::kStarIconX, 0});
  // The holder carries the fixed offset of 180 past the number, while its parent carries the small
  // shift. LevelCell::ShowLocked can therefore set the parent's x to 0 or 16.9 without knowing the
  // layout: the star starts at 180 or 196.9.
  Node* starHolder = star->CreateChild("starHolder");
  starHolder->SetFixed({0, 0.5f}, {70, 70}, {180, 0});
  MenuLook::Icon(starHolder, "starIcon", "2B50", 56)->SetStretch();

  Node* coins = face->CreateChild("coins");
  coins->SetFixed({1, 0}, {kSideWidth, 100}, {-kCellInsetX, 24});
  Picture(coins, "rounded", 0, MenuLook::kBackground);
  // The price plate lies over the cell's face, which holds the button, so it must let taps
  // through.
  coins->image()->SetRaycastTarget(false);
  MenuLook::Icon(coins, "coinIcon", "1FA99", 56)->SetFixed({0, 0.5f}, {90, 90}, {8, 0});
  Node* price = BoxLabel(coins, "coinsAmount", "", MenuLook::kBodySize, MenuLook::kAccent,
                         {0, 0.5f}, {140, 90}, {96, 0}, true);
  price->text()->SetAlignment(TextAlignment::Left);

  cell.lockObject = lock;
  cell.starAmount = amount;
  cell.starTransform = star;
  cell.coins = coins;
  cell.coinsAmount = price;
}

}  // namespace

// Has to run before the level map or one of these pop-ups is instantiated by name.
void LevelsScreenView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(kScreenTemplate, &LevelsScreenView::BuildScreen);
  engine.RegisterTemplate(LevelsScrollRect::kCellTemplate, &LevelsScreenView::BuildCell);
  engine.RegisterTemplate(LevelsScrollRect::kFingerTemplate, &LevelsScreenView::BuildFinger);
  engine.RegisterTemplate(kUnlockTemplate, &LevelsScreenView::BuildLevelUnlocked);
  engine.RegisterTemplate(kNewLevelTemplate, &LevelsScreenView::BuildNewLevel);
}

Node* LevelsScreenView::BuildScreen(Node* parent) {
  Node* root = parent->CreateChild("levelMap");
  root->SetStretch();
  auto* screen = root->AddBehaviour<LevelsScreen>();

  Node* entries = root->CreateChild("entries");
  entries->SetAnchors({0, 1}, {1, 1});
  entries->SetPivot({0.5f, 1});
  entries->SetSizeDelta({0, kEntryRowHeight});
  entries->SetAnchoredPosition({0, 0});
  const float step = kEntrySize + 3 * MenuLook::kGap;
  Node* wheel = Entry(entries, "luckyWheelEntry", "1F3A1", -step);
  Node* board = Entry(entries, "leaderBoardEntry", "1F3C6", 0);
  Node* champion = Entry(entries, "championEntry", "1F947", step);
  wheel->button()->AddListener([screen] { screen->LuckyWheelClick(); });
  board->button()->AddListener([screen] { screen->LeaderBoardClick(); });
  champion->button()->AddListener([screen] { screen->ChampionClick(); });
  screen->luckyWheelMenu = wheel;
  screen->leaderBoardMenu = board;
  board->AddBehaviour<LeaderBoardButton>()->icon = board->Find("leaderBoardEntryIcon");
  screen->championMenu = champion;
  ChampionView::AddEntryBadge(champion);

  Node* view = root->CreateChild("levelList");
  view->SetStretch(0, 0, kEntryRowHeight, kFooterHeight);
  view->SetMask(true);
  view->AddImage()->SetColor(Color::Clear());  // drags anywhere on the list
  Node* content = view->CreateChild("levelListContent");
  auto* scroll = view->AddBehaviour<ScrollView>();
  scroll->horizontal = false;
  scroll->SetContent(content);

  auto* list = root->AddBehaviour<LevelsScrollRect>();
  list->_recyclableScrollRect = scroll;
  list->headerHeight = MenuLook::kHeaderHeight;
  list->footerHeight = kFooterHeight;
  scroll->onValueChanged.push_back([list](Vec2) { list->ScrollRectRateUs(); });
  // The rating strip, between the entries and the list's padded top.
  Node* rateUs = RateUsView::BuildStrip(root, "rateUsMenu", false);
  rateUs->SetFixed({0.5f, 1}, rateUs->sizeDelta(), {0, -kEntryRowHeight - MenuLook::kGap / 2});
  rateUs->SetActive(false);
  list->rateUsMenu = rateUs;

  Node* dimmer = root->CreateChild("tutorialFingerParent");
  dimmer->SetStretch();
  dimmer->AddImage()->SetColor(MenuLook::kDim);
  dimmer->SetSortingOrder(LevelsScrollRect::kTutorialSorting);
  dimmer->SetActive(false);
  list->tutorialFingerParent = dimmer;

  Node* block = root->CreateChild("imageBlock");
  block->SetStretch();
  block->AddImage()->SetColor(Color::Clear());
  block->SetSortingOrder(LevelsScrollRect::kTutorialSorting + 10);
  block->SetActive(false);
  list->imageBlock = block;
  return root;
}

Node* LevelsScreenView::BuildCell(Node* parent) {
  Node* root = parent->CreateChild("levelCell");
  // The height is the list's own constant, so the cell and the code that places it cannot drift
  // apart.
  root->SetSizeDelta({0, LevelsScrollRect::kCellHeight});
  auto* cell = root->AddBehaviour<LevelCell>();

  Node* face = root->CreateChild("bgImage");
  // The insets leave a margin around the face. Taps in that margin miss the button, which is on
  // the face and not on the root.
  face->SetStretch(kCellInsetX, kCellInsetX, kCellInsetY, kCellInsetY);
  Picture(face, "panel", 48, Color::White());
  face->AddButton();
  cell->bgImage = face;

  Node* clue = face->CreateChild("emojiText");
  clue->SetFixed({0, 0.5f}, {kClueSize, kClueSize}, {kCellInsetX, 0});
  // ClueText::Show overwrites the node's position at each draw, so the place without margins is
  // kept separately. It must equal the position given to SetFixed above.
  cell->clueCentre = {kCellInsetX, 0};
  Text* clueText = clue->AddText();
  clueText->SetColor(MenuLook::kText);
  clueText->SetWrap(false);
  cell->emojiText = clue;

  Node* title = face->CreateChild("levelText");
  title->SetAnchors({0, 1}, {1, 1});
  title->SetPivot({0, 1});
  // The anchors span the face, so this is a deduction from its width: 304 + 250 + 48 = 602.
  // Starting at 304, the title ends 298 before the right edge, 24 clear of the lock row, which
  // begins at 274.
  title->SetSizeDelta({-(kTextLeft + kSideWidth + 2 * kCellInsetX), 120});
  title->SetAnchoredPosition({kTextLeft, -20});
  Text* titleText = title->AddText();
  titleText->SetColor(MenuLook::kText);
  titleText->SetBold(true);
  titleText->SetAlignment(TextAlignment::Left);
  titleText->SetAutoSize(true);
  titleText->SetFontSizeMax(72);
  // A starting value; LevelCell sets the minimum again for the state it draws.
  titleText->SetFontSizeMin(LevelCell::kMinTitleSize);
  cell->levelText = title;

  Node* vip = MenuLook::Icon(face, "vip", "1F451", 56);
  vip->SetFixed({0, 1}, {80, 80}, {4, -4});
  vip->SetActive(false);
  cell->vip = vip;

  // The parts of all states are built once and stay in the cell; LevelCell::LoadCell then switches
  // them on and off instead of creating nodes.
  BuildProgress(face, *cell);
  BuildLock(face, *cell);
  return root;
}

Node* LevelsScreenView::BuildFinger(Node* parent) {
  Node* finger = MenuLook::Icon(parent, "fingerPointer", "1F446", 120);
  // Placed 40 below the middle of its parent, so the pointing tip does not cover the middle of
  // what it points at.
  finger->SetFixed({0.5f, 0.5f}, {160, 160}, {0, -40});
  return finger;
}

Node* LevelsScreenView::BuildLevelUnlocked(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpLevelUnlocked", 900, true);
  auto* popUp = frame.root->AddBehaviour<PopUpLevelUnlocked>();
  // Bind connects the shared frame to the pop-up; the fields after it are specific to this one.
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->title = frame.title;

  Node* content = frame.content;
  Node* coinButton = MenuLook::ButtonBox(content, "coinButton", {280, MenuLook::kTouchTarget},
                                         MenuLook::kSurfaceRaised);
  coinButton->SetFixed({0.5f, 1}, {280, MenuLook::kTouchTarget}, {0, 0});
  MenuLook::Icon(coinButton, "coinButtonIcon", "1FA99", 64)
      ->SetFixed({0, 0.5f}, {100, 100}, {12, 0});
  popUp->coinButtonText = BoxLabel(coinButton, "coinButtonText", "", MenuLook::kBodySize,
                                   MenuLook::kText, {1, 0.5f}, {160, 100}, {-12, 0}, true);

  Node* stars = content->CreateChild("starRow");
  // The row hangs from the top as well, so it is moved down by the coin button's height plus one
  // gap.
  stars->SetFixed({0.5f, 1}, {400, 130}, {0, -MenuLook::kTouchTarget - MenuLook::kGap});
  MenuLook::Icon(stars, "starIcon", "2B50", 96)->SetFixed({0, 0.5f}, {130, 130});
  popUp->starAmount = BoxLabel(stars, "starAmount", "", MenuLook::kTitleSize, MenuLook::kText,
                               {1, 0.5f}, {250, 130}, {0, 0}, true);
  popUp->starAmount->text()->SetAlignment(TextAlignment::Left);

  popUp->description = BoxLabel(content, "description", "", MenuLook::kBodySize,
                                MenuLook::kTextSecondary, {0.5f, 0.5f}, {800, 140}, {0, -20});

  const Vec2 size{720, 170};
  // Across the 720 units the wording starts at 24, the coin runs from 460 to 550 and the price
  // from 554 to 704.
  Node* unlock = MenuLook::ButtonBox(content, "unlockButton", size, MenuLook::kAccent);
  unlock->SetFixed({0.5f, 0}, size, {0, 0});
  popUp->unlockText = BoxLabel(unlock, "unlockText", "", MenuLook::kBodySize, MenuLook::kAccentText,
                               {0, 0.5f}, {440, 150}, {24, 0}, true);
  MenuLook::Icon(unlock, "priceIcon", "1FA99", 64)->SetFixed({1, 0.5f}, {90, 90}, {-170, 0});
  popUp->coinAmount = BoxLabel(unlock, "coinAmount", "", MenuLook::kBodySize, MenuLook::kAccentText,
                               {1, 0.5f}, {150, 150}, {-16, 0}, true);
  // No listener is attached to either button here; the pop-up gets the nodes through these fields.
  popUp->unlockButton = unlock;
  popUp->coinButton = coinButton;
  return frame.root;
}

Node* LevelsScreenView::BuildNewLevel(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpNewLevel", 900, true);
  auto* popUp = frame.root->AddBehaviour<PopUpNewLevel>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->title = frame.title;

  Node* content = frame.content;
  // The three lines hang from the top of the content: 0 to 100, 110 to 240 and 260 to 360. The
  // name has its own node so that it can be larger and bold between the two descriptions.
  popUp->description1 = BoxLabel(content, "description1", "", MenuLook::kBodySize,
                                 MenuLook::kTextSecondary, {0.5f, 1}, {800, 100}, {0, 0});
  popUp->levelName = BoxLabel(content, "levelName", "", MenuLook::kTitleSize, MenuLook::kText,
                              {0.5f, 1}, {800, 130}, {0, -110}, true);
  popUp->description2 = BoxLabel(content, "description2", "", MenuLook::kBodySize,
                                 MenuLook::kTextSecondary, {0.5f, 1}, {800, 100}, {0, -260});
  const Vec2 size{720, 170};
  Node* start = MenuLook::ButtonBox(content, "startButton", size, MenuLook::kAccent);
  // Anchored to the bottom, so the button keeps its place if the frame's height changes; the lines
  // above are measured from the top.
  start->SetFixed({0.5f, 0}, size, {0, 0});
  popUp->buttonText =
      MenuLook::Label(start, "buttonText", "", MenuLook::kBodySize, MenuLook::kAccentText, true);
  popUp->startButton = start;
  return frame.root;
}

}  // namespace marbleth
