/*
 * Builds the node tree of the transfer pop-up and stores pointers to its parts in a PopUpTransfer
 * behaviour on the root node. Build creates the frame first and binds the behaviour to it, then
 * fills the content through BuildCodeParts, BuildComparison and BuildButton. The labels are
 * created with empty text, and the alternative parts below the description start inactive. What is
 * shown later is therefore decided through the pointers held in the behaviour, not here.
 */
#include "online/PopUpTransferView.h"

#include "online/BackupClient.h"
#include "online/PopUpTransfer.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/TextInput.h"
#include "presentation/Languagecontroller.h"
#include "progression/MenuLook.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

constexpr float kPanelHeight = 1240;
constexpr float kRowHeight = 96;
constexpr float kCodeSize = 120;

// Horizontal place of one table column: `centre` is the offset from the table's middle, negative
// to the left, in the same units as `width`.
struct Column {
  float centre;
  float width;
};
// The three columns must fit the table without overlapping. The labels span -222 ± 210, so -432 to
// -12; this device's values run from -12 to 198, and the code's from 213 to 423. The table is 420
// + 210 + 210 + 30 = 870 wide, so its edges lie at ±435.
constexpr Column kLabelColumn{-222, 420};
constexpr Column kThisColumn{93, 210};
constexpr Column kCodeColumn{318, 210};

// Right-to-left interfaces read the table from the right: labels there.
bool Mirrored() {
  // Asked while the cells are being placed, so the language at Build time fixes the column order.
  const int language = Languagecontroller::CurrentLanguage();
  return language == Languagecontroller::kHebrew || language == Languagecontroller::kArabic;
}

// Makes one empty table cell; `row` counts from the top, with the titles in row 0. Negating the
// centre mirrors a column about the table's middle: the labels at -222 move to +222 and then span
// 12 to 432, still inside the table.
Node* Cell(Node* parent, const std::string& name, Column column, int row, Color color, bool bold) {
  Node* cell = MenuLook::Label(parent, name, "", MenuLook::kBodySize, color, bold);
  const float centre = Mirrored() ? -column.centre : column.centre;
  // Rows go downwards, hence the negative offset: row 2 sits at -2 * 96 = -192.
  cell->SetFixed({0.5f, 1}, {column.width, kRowHeight},
                 {centre, -static_cast<float>(row) * kRowHeight});
  // Longer translations or big counts shrink to fit the cell, down to size 28, instead of growing
  // past the fixed column width.
  cell->text()->SetAutoSize(true);
  cell->text()->SetFontSizeMax(MenuLook::kBodySize);
  cell->text()->SetFontSizeMin(28);
  return cell;
}

void BuildComparison(Node* content, PopUpTransfer* popUp) {
  Node* table = content->CreateChild("comparison");
  // Four rows high: the titles plus stars, coins and solved. A further row needs a larger factor
  // here.
  table->SetFixed({0.5f, 1},
                  {kLabelColumn.width + kThisColumn.width + kCodeColumn.width + 30, 4 * kRowHeight},
                  {0, -260});
  popUp->comparison = table;
  popUp->thisDeviceTitle =
      Cell(table, "thisDeviceTitle", kThisColumn, 0, MenuLook::kTextSecondary, true);
  popUp->fromCodeTitle = Cell(table, "fromCodeTitle", kCodeColumn, 0, MenuLook::kAccent, true);
  // Pointers to the pop-up's own Node* fields, so that the loop below can fill three different
  // fields per row with the same code.
  struct Row {
    const char* name;
    Node** label;
    Node** mine;
    Node** theirs;
  };
  const Row rows[] = {
      {"stars", &popUp->starsLabel, &popUp->thisStars, &popUp->codeStars},
      {"coins", &popUp->coinsLabel, &popUp->thisCoins, &popUp->codeCoins},
      {"solved", &popUp->solvedLabel, &popUp->thisSolved, &popUp->codeSolved},
  };
  // Row 0 already holds the two column titles.
  int row = 1;
  for (const Row& r : rows) {
    const std::string name = r.name;
    *r.label = Cell(table, name + "Label", kLabelColumn, row, MenuLook::kText, false);
    *r.mine = Cell(table, name + "ThisDevice", kThisColumn, row, MenuLook::kTextSecondary, true);
    *r.theirs = Cell(table, name + "FromCode", kCodeColumn, row, MenuLook::kAccent, true);
    ++row;
  }
  // Hidden at first because the code, the field and the comparison occupy the same area under the
  // description.
  table->SetActive(false);
}

// Creates the large code label and the input field. They overlap, at -280 and -290 from the top,
// so both start inactive and should be shown one at a time.
void BuildCodeParts(Node* content, PopUpTransfer* popUp) {
  Node* code = MenuLook::Label(content, "codeText", "", kCodeSize, MenuLook::kAccent, true);
  code->SetFixed({0.5f, 1}, {820, 200}, {0, -280});
  code->SetActive(false);
  popUp->codeText = code;

  Node* field = content->CreateChild("codeField");
  field->SetFixed({0.5f, 1}, {640, 170}, {0, -290});
  field->AddImage()->SetColor(MenuLook::kSurfaceRaised);
  Node* inputNode = field->CreateChild("codeInput");
  // The input is inset by kGap on the left and right, so the text does not touch the edge of the
  // field's background.
  inputNode->SetStretch(MenuLook::kGap, MenuLook::kGap, 0, 0);
  TextInput* input = inputNode->AddTextInput();
  // Room for dashes, spaces and look-alikes, which the pop-up takes out
  // before cutting to the code's length.
  input->SetCharacterLimit(static_cast<int>(2 * BackupClient::kCodeLength));
  input->SetFilter(TextInputFilter::LettersDigits);
  // The upper case is applied when editing ends, so the text can still hold lower-case letters
  // while the player types.
  input->SetEndEditCase(TextCase::Upper);
  input->SetFontSize(96);
  input->SetColor(MenuLook::kAccent);
  input->SetAlignment(TextAlignment::Center);
  input->SetPlaceholder("ABCD2345");
  field->SetActive(false);
  popUp->codeField = field;
}

// Makes a button with `bottom` as its offset from the content's lower edge. The button node is
// returned and its label goes out through `labelOut`, because the pop-up keeps both.
Node* BuildButton(Node* content, const std::string& name, Color face, Color textColor, float bottom,
                  Node** labelOut) {
  const Vec2 size{640, MenuLook::kTouchTarget};
  Node* button = MenuLook::ButtonBox(content, name, size, face);
  button->SetFixed({0.5f, 0}, size, {0, bottom});
  *labelOut = MenuLook::Label(button, name + "Text", "", MenuLook::kBodySize, textColor, true);
  return button;
}

}  // namespace

Node* PopUpTransferView::Build(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpTransfer", kPanelHeight, true);
  auto* popUp = frame.root->AddBehaviour<PopUpTransfer>();
  // The behaviour has to exist before the frame can be bound to it, and the fields set below
  // belong to that same object.
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->title = frame.title;

  Node* content = frame.content;
  Node* description =
      MenuLook::Label(content, "description", "", MenuLook::kBodySize, MenuLook::kText, false);
  // Anchored to both upper corners with a width delta of 0, the description always takes the
  // content's full width; only its height of 240 is fixed.
  description->SetAnchors({0, 1}, {1, 1});
  description->SetPivot({0.5f, 1});
  description->SetSizeDelta({0, 240});
  description->SetAnchoredPosition({0, 0});
  description->text()->SetAutoSize(true);
  description->text()->SetFontSizeMax(MenuLook::kBodySize);
  description->text()->SetFontSizeMin(32);
  popUp->description = description;

  BuildCodeParts(content, popUp);
  BuildComparison(content, popUp);
  // The primary button stands one button height plus one gap above the secondary one at 0. As both
  // are kTouchTarget high, exactly kGap remains between them.
  popUp->primaryButton =
      BuildButton(content, "primaryButton", MenuLook::kAccent, MenuLook::kAccentText,
                  MenuLook::kTouchTarget + MenuLook::kGap, &popUp->primaryText);
  popUp->secondaryButton = BuildButton(content, "secondaryButton", MenuLook::kSurfaceRaised,
                                       MenuLook::kText, 0, &popUp->secondaryText);
  // Only the primary button is active at first; its place does not depend on whether the second
  // one is shown.
  popUp->secondaryButton->SetActive(false);
  return frame.root;
}

}  // namespace marbleth
