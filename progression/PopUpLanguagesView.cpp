/*
 * Builds the content-language pop-up and holds the language names and flags that the
 * change-language view uses as well. Build creates the frame, binds the behaviour, fills a grid
 * with one button per existing database and puts the confirm button below it. Entries are stored
 * under their database number, which is also the index into the name and flag tables, so a number
 * without a database leaves a null slot that the behaviour skips.
 */
#include "progression/PopUpLanguagesView.h"

#include <array>

#include "core/DataBase.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "progression/MenuLook.h"
#include "progression/PopUpLanguages.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

constexpr Vec2 kCell{264, 220};
constexpr Color kGreen = Color::Hex(0x2FBF71);

// Indexed by language number, like kFlags below: the two tables must keep the same order, or a
// name would appear beside another language's flag.
constexpr std::array<const char*, kLanguageCount> kNames = {
    "English", "Français", "Deutsch", "Español", "Português", "Русский",
    "Polski",  "Italiano", "עברית",   "العربية", "日本語",    "Bahasa Indonesia"};
constexpr std::array<const char*, kLanguageCount> kFlags = {
    "1F1EC-1F1E7", "1F1EB-1F1F7", "1F1E9-1F1EA", "1F1EA-1F1F8", "1F1F5-1F1F9", "1F1F7-1F1FA",
    "1F1F5-1F1F1", "1F1EE-1F1F9", "1F1EE-1F1F1", "1F1F8-1F1E6", "1F1EF-1F1F5", "1F1EE-1F1E9"};

// An entry: the face is the button's image; children in order: flag, name,
// line (the pop-up colours the third child).
Node* BuildEntry(Node* grid, int dataBase) {
  const std::string id = "LangButton_" + DataBaseName(dataBase);
  Node* entry = grid->CreateChild(id);
  entry->SetSizeDelta(kCell);
  entry->AddImage()->SetColor(MenuLook::kSurfaceRaised);
  entry->AddButton();
  Node* flag = MenuLook::Icon(entry, id + "Flag", kFlags[static_cast<size_t>(dataBase)], 80);
  flag->SetFixed({0.5f, 1}, {kCell.x, 100}, {0, -16});
  bool rightToLeft = false;
  const std::string name = PopUpLanguagesView::NativeName(dataBase, rightToLeft);
  Node* label =
      MenuLook::Label(entry, id + "Name", name, MenuLook::kSmallSize, MenuLook::kText, true);
  label->SetFixed({0.5f, 0}, {kCell.x - 16, 64}, {0, 28});
  label->text()->SetRightToLeft(rightToLeft);
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(MenuLook::kSmallSize + 4);
  label->text()->SetFontSizeMin(32);
  // Created third on purpose, since the pop-up recolours Child(2) when the selection changes.
  Node* line = entry->CreateChild(id + "Line");
  line->SetFixed({0.5f, 0}, {kCell.x - 64, 10}, {0, 14});
  line->AddImage()->SetColor(MenuLook::kSurface);
  // The line lies over the button's face; without taps of its own it does not get in the way of
  // the entry's button.
  line->image()->SetRaycastTarget(false);
  return entry;
}

}  // namespace

std::string PopUpLanguagesView::NativeName(int language, bool& rightToLeft) {
  // Written before the range check, so the caller's flag is set even for an unknown number. It is
  // true for Hebrew alone; Arabic leaves it false and has its text prepared by ShapeArabic
  // instead.
  rightToLeft = language == Languagecontroller::kHebrew;
  if (language < 0 || language >= kLanguageCount) return kNames[0];
  const std::string name = kNames[static_cast<size_t>(language)];
  return language == Languagecontroller::kArabic ? Languagecontroller::ShapeArabic(name) : name;
}

const char* PopUpLanguagesView::Flag(int language) {
  // A number outside the table gets the first flag, matching the first name that NativeName falls
  // back to.
  return language >= 0 && language < kLanguageCount ? kFlags[static_cast<size_t>(language)]
                                                    : kFlags[0];
}

Node* PopUpLanguagesView::Build(Node* parent) {
  // Fixed, not worked out from the entries: three rows of three columns hold nine, so a tenth
  // database would need another row here.
  constexpr int kRows = 3;
  // The grid takes 3 * 220 + 2 * 24 = 708. With 140 + 96 above, 48 between, 152 for the confirm
  // button and 48 more, the panel is 1192 high.
  const float gridHeight = kRows * kCell.y + (kRows - 1) * MenuLook::kGap;
  const float height = 140 + 4 * MenuLook::kGap + gridHeight + 2 * MenuLook::kGap +
                       MenuLook::kTouchTarget + 20 + 2 * MenuLook::kGap;
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpLanguages", height, true);
  frame.closeButton->SetName("languagesExitButton");
  auto* popUp = frame.root->AddBehaviour<PopUpLanguages>();
  PopUpView::Bind(*popUp, frame);
  // The default is that a tap outside does not close it; an opener that wants this sets the field
  // before Start.
  popUp->canClosePopUp = false;
  popUp->title = frame.title;
  frame.title->text()->SetWrap(false);  // shrinks to one line beside the exit button
  // The frame's close button doubles as the exit button, which the pop-up's Start hides unless it
  // was opened from settings.
  popUp->exitButton = frame.closeButton;
  popUp->buttonGray = MenuLook::kSurfaceRaised;
  popUp->buttonGreen = Color::Hex(0x1E7D4A);
  popUp->lineGray = MenuLook::kSurface;
  popUp->lineGreen = kGreen;

  Node* grid = frame.content->CreateChild("languageGrid");
  // Anchored to the top edge over the full width, the grid hangs down by its own height and leaves
  // the bottom of the content to the confirm button.
  grid->SetAnchors({0, 1}, {1, 1});
  grid->SetPivot({0.5f, 1});
  grid->SetSizeDelta({0, gridHeight});
  grid->SetAnchoredPosition({0, 0});
  LayoutGroup* layout = grid->AddLayoutGroup(LayoutKind::Grid);
  layout->SetColumnCount(3);
  layout->SetCellSize(kCell);
  layout->SetGridSpacing({MenuLook::kGap, MenuLook::kGap});
  layout->SetChildAlignment(TextAlignment::Top);
  for (int i = 0; i < kLanguageCount; ++i) {
    if (IsDataBaseValue(i)) popUp->countryImages[static_cast<size_t>(i)] = BuildEntry(grid, i);
  }

  const Vec2 size{600, MenuLook::kTouchTarget + 20};
  Node* ok = MenuLook::ButtonBox(frame.content, "OkButton", size, MenuLook::kAccent);
  ok->SetFixed({0.5f, 0}, size);
  popUp->okButton = ok;
  // Left empty here, because the pop-up's Start fills in the localized text.
  popUp->okText =
      MenuLook::Label(ok, "OkText", "", MenuLook::kBodySize, MenuLook::kAccentText, true);
  return frame.root;
}

}  // namespace marbleth
