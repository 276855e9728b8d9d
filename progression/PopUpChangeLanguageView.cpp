/*
 * Builds the change-language pop-up: a standard frame, the pop-up behaviour with its colours and
 * title, and a three-column grid of language buttons. The entries are stored by language index in
 * the behaviour, which later colours them, toggles their marks and attaches the tap handlers.
 */
#include "progression/PopUpChangeLanguageView.h"

#include <string>

#include "platform/Node.h"
#include "progression/MenuLook.h"
#include "progression/PopUpChangeLanguage.h"
#include "progression/PopUpLanguagesView.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

constexpr Vec2 kCell{264, 200};

Node* BuildEntry(Node* grid, int language) {
  const std::string code = Languagecontroller::language_code[static_cast<size_t>(language)];
  const std::string id = "ChangeLanguage_" + code;
  Node* entry = grid->CreateChild(id);
  entry->SetSizeDelta(kCell);
  entry->AddImage()->SetColor(MenuLook::kSurfaceRaised);
  entry->AddButton();
  Node* flag = MenuLook::Icon(entry, id + "Flag", PopUpLanguagesView::Flag(language), 76);
  flag->SetFixed({0.5f, 1}, {kCell.x, 96}, {0, -16});
  bool rightToLeft = false;
  const std::string name = PopUpLanguagesView::NativeName(language, rightToLeft);
  Node* label =
      MenuLook::Label(entry, id + "Name", name, MenuLook::kSmallSize, MenuLook::kText, true);
  label->SetFixed({0.5f, 0}, {kCell.x - 16, 64}, {0, 20});
  label->text()->SetRightToLeft(rightToLeft);
  // The name is fitted between 32 and 42 (38 + 4), so long names shrink to stay in their box.
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(MenuLook::kSmallSize + 4);
  label->text()->SetFontSizeMin(32);
  // Must stay the third child after flag and name, because the pop-up toggles Child(2). It starts
  // hidden and is shown for the current language only.
  Node* mark = MenuLook::Icon(entry, id + "Mark", "2705", 44);
  mark->SetFixed({1, 1}, {60, 60}, {-8, -8});
  mark->SetActive(false);
  return entry;
}

}  // namespace

Node* PopUpChangeLanguageView::Build(Node* parent) {
  // Adding 2 before dividing by the three columns rounds up: 11 languages give 13 / 3 = 4 rows.
  constexpr int kRows = (kOffered + 2) / 3;
  // Four rows make 4 * 200 + 3 * 24 = 872, and the whole panel becomes 140 + 96 + 872 + 48 = 1156.
  const float gridHeight = kRows * kCell.y + (kRows - 1) * MenuLook::kGap;
  const float height = 140 + 4 * MenuLook::kGap + gridHeight + 2 * MenuLook::kGap;
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpChangeLanguage", height, true);
  auto* popUp = frame.root->AddBehaviour<PopUpChangeLanguage>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->title = frame.title;
  popUp->onButton = Color::Hex(0x1E7D4A);
  popUp->offButton = MenuLook::kSurfaceRaised;

  Node* grid = frame.content->CreateChild("changeLanguageGrid");
  grid->SetStretch();
  LayoutGroup* layout = grid->AddLayoutGroup(LayoutKind::Grid);
  layout->SetColumnCount(3);
  layout->SetCellSize(kCell);
  layout->SetGridSpacing({MenuLook::kGap, MenuLook::kGap});
  layout->SetChildAlignment(TextAlignment::Top);
  // Slots from kOffered on stay null, and the pop-up skips those.
  for (int i = 0; i < kOffered; ++i)
    popUp->imagesLang[static_cast<size_t>(i)] = BuildEntry(grid, i);
  return frame.root;
}

}  // namespace marbleth
