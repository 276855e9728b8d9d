/*
 * Builds the node trees of the question picker and of one of its cells, and hands the nodes that
 * change to CelebScreen and CelebCell. RegisterTemplates makes both builders available to the
 * engine by name and has to run before either is instantiated. The builders set layout and colours
 * and leave texts empty; CelebScreen fills in the title, count, clues and done marks later through
 * the stored pointers.
 */
#include "progression/CelebScreenView.h"

#include "platform/Engine.h"
#include "platform/LayoutGroup.h"
#include "platform/ScrollView.h"
#include "progression/CelebCell.h"
#include "progression/CelebScreen.h"
#include "progression/MenuLook.h"

namespace marbleth {

namespace {

constexpr float kBarWidth = 700;
constexpr float kBarHeight = 44;
constexpr Color kDone = Color::Hex(0x2FBF71);
constexpr float kClueBox = 410;
// (328 - 32) / 410 is about 0.72, which leaves 16 units free on either side of the clue box inside
// the cell.
constexpr float kClueScale = (CelebScreenView::kCellSize - 32) / kClueBox;

void BuildHeader(Node* root, CelebScreen& screen) {
  Node* header = root->CreateChild("celebHeader");
  header->SetAnchors({0, 1}, {1, 1});
  header->SetPivot({0.5f, 1});
  header->SetSizeDelta({0, CelebScreenView::kHeaderHeight});
  header->SetAnchoredPosition({0, 0});

  Node* title =
      MenuLook::Label(header, "levelNum", "", MenuLook::kTitleSize, MenuLook::kText, true);
  title->SetFixed({0.5f, 1}, {1000, 130}, {0, -MenuLook::kGap});
  title->text()->SetAutoSize(true);
  // Long titles shrink down to 45 to stay inside the 1000 by 130 box.
  title->text()->SetFontSizeMax(MenuLook::kTitleSize);
  title->text()->SetFontSizeMin(45);

  Node* bar = header->CreateChild("levelProgressBar");
  // Shifted 90 to the left to make room for the count: the bar ends at -90 + 350 = 260 from the
  // middle, and the count, 200 wide around 390, begins at 290.
  bar->SetFixed({0.5f, 0}, {kBarWidth, kBarHeight}, {-90, 40});
  bar->AddImage()->SetColor(MenuLook::kSurface);
  bar->image()->SetSprite("rounded");
  bar->image()->SetRaycastTarget(false);
  // The mask cuts off the part of the fill that CelebScreen::ShowHeader slides out to the left.
  bar->SetMask(true);
  Node* fill = bar->CreateChild("levelProgressFill");
  fill->SetFixed({0, 0.5f}, {kBarWidth, kBarHeight});
  fill->AddImage()->SetColor(MenuLook::kAccent);
  fill->image()->SetSprite("rounded");
  fill->image()->SetRaycastTarget(false);

  Node* count = MenuLook::Label(header, "levelProgresText", "", MenuLook::kBodySize,
                                MenuLook::kTextSecondary, true);
  count->SetFixed({0.5f, 0}, {200, 100}, {kBarWidth / 2 + 40, 12});

  screen.levelNum = title;
  screen.progressFill = fill;
  screen.levelProgresText = count;
}

}  // namespace

void CelebScreenView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(kScreenTemplate, &CelebScreenView::BuildScreen);
  engine.RegisterTemplate(CelebScreen::kCellTemplate, &CelebScreenView::BuildCell);
}

Node* CelebScreenView::BuildScreen(Node* parent) {
  Node* root = parent->CreateChild("celebPicker");
  root->SetStretch();
  auto* screen = root->AddBehaviour<CelebScreen>();
  BuildHeader(root, *screen);

  Node* view = root->CreateChild("celebGrid");
  view->SetStretch(0, 0, kHeaderHeight, 0);
  view->SetMask(true);
  // An invisible image gives the viewport a surface that takes drags between the cells.
  view->AddImage()->SetColor(Color::Clear());
  Node* content = view->CreateChild("celebGridContent");
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  // The height starts at 0 and comes from the grid, which fits it to its rows.
  content->SetSizeDelta({0, 0});
  content->SetAnchoredPosition({0, 0});
  LayoutGroup* grid = content->AddLayoutGroup(LayoutKind::Grid);
  // ScrollToFirstUnsolved divides by the same constant to find a row, so the two must agree.
  grid->SetColumnCount(CelebScreen::kColumns);
  grid->SetCellSize({kCellSize, kCellSize});
  grid->SetGridSpacing({kSpacing, kSpacing});
  // The padding equals the spacing, as the scroll offset in CelebScreen assumes. Across, 3 * 328 +
  // 4 * 24 comes to 1080 units.
  grid->SetPadding({kSpacing, kSpacing, kSpacing, kSpacing});
  grid->SetFitHeight(true);
  auto* scroll = view->AddBehaviour<ScrollView>();
  scroll->horizontal = false;
  scroll->SetContent(content);

  screen->content = content;
  screen->scrollRect = scroll;
  screen->gridLayoutGroup = grid;
  return root;
}

Node* CelebScreenView::BuildCell(Node* parent) {
  Node* root = parent->CreateChild("celebCell");
  root->SetSizeDelta({kCellSize, kCellSize});
  Image* face = root->AddImage();
  face->SetSprite("rounded");
  face->SetColor(MenuLook::kSurface);
  // The button has no listener yet; CelebScreen::LoadCells attaches one for the question shown.
  root->AddButton();
  auto* cell = root->AddBehaviour<CelebCell>();

  // The size table's clues are up to about 410 units wide: drawn in a box
  // of that size, scaled into the cell.
  Node* clue = root->CreateChild("emojiText");
  clue->SetFixed({0.5f, 0.5f}, {kClueBox, kClueBox});
  // The scale is uniform because ClueText::Show reads x alone and applies it to both axes when it
  // corrects for the margins.
  clue->SetLocalScale({kClueScale, kClueScale, 1});
  Text* text = clue->AddText();
  text->SetColor(MenuLook::kText);
  text->SetWrap(true);

  // Solved: a green band along the bottom and a check mark, so the state
  // does not rest on colour alone.
  Node* done = root->CreateChild("doneImage");
  done->SetStretch();
  Node* band = done->CreateChild("doneBand");
  band->SetAnchors({0, 0}, {1, 0});
  band->SetPivot({0.5f, 0});
  band->SetSizeDelta({0, 20});
  band->SetAnchoredPosition({0, 0});
  band->AddImage()->SetColor(kDone);
  band->image()->SetRaycastTarget(false);
  MenuLook::Icon(done, "doneCheck", "2705", 56)->SetFixed({1, 1}, {80, 80}, {-8, -8});
  // Hidden until LoadCells sets it from the question's state.
  done->SetActive(false);

  cell->emojiText = clue;
  cell->doneImage = done;
  return root;
}

}  // namespace marbleth
