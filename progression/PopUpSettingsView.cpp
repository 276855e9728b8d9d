/*
 * Builds the node tree of the settings pop-up and hands its parts to a PopUpSettings behaviour on
 * the root, which holds the actions. Build stacks rows down the frame's content area with a
 * running offset. The helpers return the clickable node and write the icon, track or label
 * straight into the behaviour's fields through reference parameters. Labels are created with empty
 * text, so the wording has to come from the behaviour. RegisterTemplates ties this look, and the
 * four it leads to, to their ids in the engine.
 */
#include "progression/PopUpSettingsView.h"

#include <string>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "progression/MenuLook.h"
#include "progression/PopUpChangeLanguageView.h"
#include "progression/PopUpLanguagesView.h"
#include "progression/PopUpResetGameView.h"
#include "progression/PopUpSettings.h"
#include "progression/PopUpStatisticsView.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

// A fixed sum, not worked out from the rows, so a row added in Build needs its height and gap
// added here too. The rows in Build reach down 330 + 8 * kRowHeight + 11 * kGap, where 330 is the
// switch cells (230) plus the version line (100). The content area that holds them is this height
// less the 140 title strip and four gaps of PopUpView::BuildFrame.
constexpr float kPanelHeight = 1740 + MenuLook::kTouchTarget + MenuLook::kGap;
constexpr float kSwitchCellHeight = 230;
constexpr float kRowHeight = MenuLook::kTouchTarget;
constexpr Vec2 kTrackSize{150, 72};
constexpr Vec2 kKnobSize{56, 56};

// A full-width row of the content area, `top` units below its top edge.
Node* Row(Node* content, const std::string& name, float top, float height) {
  // The anchors span the parent's width, so a size delta of 0 in x means exactly as wide as the
  // parent. The pivot sits on the top edge, and y grows upwards, hence the minus sign on `top`.
  Node* row = content->CreateChild(name);
  row->SetAnchors({0, 1}, {1, 1});
  row->SetPivot({0.5f, 1});
  row->SetSizeDelta({0, height});
  row->SetAnchoredPosition({0, -top});
  return row;
}

// Makes the sliding part of a switch. Face and knob both ignore raycasts so that a tap on them
// counts for the button around them. The knob has to stay the first child, because PopUpSettings
// expects it there. It starts in the middle, which stands for neither state, until the behaviour
// shows the real one.
Node* Track(Node* parent, const std::string& name) {
  Node* track = parent->CreateChild(name);
  track->SetSizeDelta(kTrackSize);
  Image* face = track->AddImage();
  face->SetColor(MenuLook::kSurface);
  face->SetRaycastTarget(false);
  Node* knob = track->CreateChild(name + "Knob");
  knob->SetFixed({0.5f, 0.5f}, kKnobSize);
  knob->AddImage()->SetColor(MenuLook::kText);
  knob->image()->SetRaycastTarget(false);
  return track;
}

// One of the three icon switches: a button with the icon above its track.
Node* IconSwitch(Node* row, const std::string& name, int column, Node*& icon, Node*& track) {
  // Three cells and the two gaps between them take kPopUpMaxWidth less six gaps. The content area
  // of a panel of that width is four gaps narrower than the panel, so one gap stays free at each
  // side.
  const float width = (MenuLook::kPopUpMaxWidth - 4 * MenuLook::kGap * 2) / 3;
  Node* button = MenuLook::ButtonBox(row, name + "Button", {width, kSwitchCellHeight},
                                     MenuLook::kSurfaceRaised);
  // Columns 0, 1 and 2 become offsets of -1, 0 and +1 cell steps from the row's centre.
  const float x = (static_cast<float>(column) - 1) * (width + MenuLook::kGap);
  button->SetFixed({0.5f, 0.5f}, {width, kSwitchCellHeight}, {x, 0});
  // The same picture goes into all three switches at first; the on and off names that Build stores
  // in the behaviour decide what is shown later.
  icon = MenuLook::Icon(button, name + "Icon", "1F50A", 84);
  icon->SetFixed({0.5f, 1}, {width, 110}, {0, -16});
  track = Track(button, name + "Switch");
  track->SetFixed({0.5f, 0}, kTrackSize, {0, 24});
  return button;
}

// A full-width entry: an icon at the start and a label.
Node* Entry(Node* content, const std::string& name, float top, const char* sprite, Node*& label) {
  Node* row = Row(content, name, top, kRowHeight);
  row->AddImage()->SetColor(MenuLook::kSurfaceRaised);
  row->AddButton();
  Node* icon = MenuLook::Icon(row, name + "Icon", sprite, 64);
  // The icon's box is a square as high as the row, which is why the label's inset below starts
  // from kRowHeight.
  icon->SetFixed({0, 0.5f}, {kRowHeight, kRowHeight}, {MenuLook::kGap / 2, 0});
  label = MenuLook::Label(row, name + "Text", "", MenuLook::kBodySize, MenuLook::kText, true);
  // The same inset on both sides keeps the label's middle on the row's middle, although there is
  // an icon at one end only. Text too long for the space shrinks from kBodySize down to 36.
  label->SetStretch(kRowHeight + MenuLook::kGap, kRowHeight + MenuLook::kGap, 0, 0);
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(MenuLook::kBodySize);
  label->text()->SetFontSizeMin(36);
  return row;
}

}  // namespace

void PopUpSettingsView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  // Skipping an id that is already taken makes repeated calls harmless and lets a look registered
  // earlier under the same id win.
  auto add = [&engine](const char* id, Node* (*build)(Node*)) {
    if (!engine.templates().Has(id)) engine.RegisterTemplate(id, build);
  };
  add(kTemplate, &PopUpSettingsView::Build);
  add(PopUpStatisticsView::kTemplate, &PopUpStatisticsView::Build);
  add(PopUpResetGameView::kTemplate, &PopUpResetGameView::Build);
  add(PopUpLanguagesView::kTemplate, &PopUpLanguagesView::Build);
  add(PopUpChangeLanguageView::kTemplate, &PopUpChangeLanguageView::Build);
}

Node* PopUpSettingsView::Build(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpSettings", kPanelHeight, true);
  // The behaviour is added before the rows so that the helpers can write into its fields as they
  // create the nodes.
  auto* popUp = frame.root->AddBehaviour<PopUpSettings>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->settings_title = frame.title;
  // The off colour equals the face colour Track starts with, and it stands out from the raised
  // surface of the buttons around it.
  popUp->onButton = MenuLook::kAccent;
  popUp->OffButton = MenuLook::kSurface;
  popUp->soundOn = "1F50A";
  popUp->soundOff = "1F507";
  popUp->musicOn = "1F3B6";
  popUp->musicOff = "1F3B5";
  popUp->vibrationOn = "1F4F3";
  popUp->vibrationOff = "1F4F4";
  // Both states use the same sprite name, so for this switch the track and knob carry the
  // difference.
  popUp->highContrastOn = "1F441-FE0F";
  popUp->highContrastOff = "1F441-FE0F";

  Node* content = frame.content;
  // Distance from the content's top edge to the next row. Each block adds its own height and gap
  // after placing its row, so moving a block means moving its `top +=` line with it.
  float top = 0;
  Node* switches = Row(content, "switches", top, kSwitchCellHeight);
  popUp->soundButton = IconSwitch(switches, "sound", 0, popUp->soundIconImage, popUp->soundImage);
  popUp->musicButton = IconSwitch(switches, "music", 1, popUp->musicIconImage, popUp->musicImage);
  popUp->vibrationButton =
      IconSwitch(switches, "vibration", 2, popUp->vibrationIconImage, popUp->vibrationImage);
  top += kSwitchCellHeight + MenuLook::kGap;

  // Laid out like Entry, except that the end of the row holds a track instead of staying empty.
  Node* contrast = Row(content, "highContrastButton", top, kRowHeight);
  contrast->AddImage()->SetColor(MenuLook::kSurfaceRaised);
  contrast->AddButton();
  popUp->highContrastButton = contrast;
  popUp->highContrastIconImage = MenuLook::Icon(contrast, "highContrastIcon", "1F441-FE0F", 64);
  popUp->highContrastIconImage->SetFixed({0, 0.5f}, {kRowHeight, kRowHeight},
                                         {MenuLook::kGap / 2, 0});
  popUp->highContrastText =
      MenuLook::Label(contrast, "highContrastText", "", MenuLook::kBodySize, MenuLook::kText, true);
  // The end inset covers the 150 wide track and a gap on either side of it, so long text stops one
  // gap before the track.
  popUp->highContrastText->SetStretch(kRowHeight + MenuLook::kGap,
                                      kTrackSize.x + 2 * MenuLook::kGap, 0, 0);
  popUp->highContrastText->text()->SetAutoSize(true);
  popUp->highContrastText->text()->SetFontSizeMax(MenuLook::kBodySize);
  popUp->highContrastText->text()->SetFontSizeMin(36);
  popUp->highContrastImage = Track(contrast, "highContrastSwitch");
  popUp->highContrastImage->SetFixed({1, 0.5f}, kTrackSize, {-MenuLook::kGap, 0});
  // The second gap sets the switches apart from the entries that open something.
  top += kRowHeight + MenuLook::kGap * 2;

  const float step = kRowHeight + MenuLook::kGap;
  popUp->chooseLanguageButton =
      Entry(content, "chooseLanguageButton", top, "1F524", popUp->choose_language_title);
  top += step;
  popUp->chooseCountry =
      Entry(content, "chooseCountryButton", top, "1F30D", popUp->chooseCountryText);
  top += step;
  popUp->statisticsButton =
      Entry(content, "statisticsButton", top, "1F4CA", popUp->settings_statistics);
  top += step;
  popUp->resetGameButton =
      Entry(content, "resetGameButton", top, "1F504", popUp->settings_reset_game);
  top += step;
  popUp->rateUsButton = Entry(content, "rateUsButton", top, "2B50", popUp->rate_us);
  top += step;

  // Moving the progress: two halves of one row.
  Node* transfer = Row(content, "transfer", top, kRowHeight);
  // Two halves and the gap between them add up to kPopUpMaxWidth less four gaps, the content width
  // of a panel that wide.
  const float halfWidth = (MenuLook::kPopUpMaxWidth - 4 * MenuLook::kGap - MenuLook::kGap) / 2;
  for (int i = 0; i < 2; ++i) {
    const std::string name = i == 0 ? "moveProgressButton" : "haveCodeButton";
    Node* button =
        MenuLook::ButtonBox(transfer, name, {halfWidth, kRowHeight}, MenuLook::kSurfaceRaised);
    // Anchor 0 holds the first button to the left edge and anchor 1 the second to the right edge;
    // the gap in the middle is what remains.
    button->SetFixed({i == 0 ? 0.f : 1.f, 0.5f}, {halfWidth, kRowHeight});
    Node* label =
        MenuLook::Label(button, name + "Text", "", MenuLook::kSmallSize, MenuLook::kText, true);
    label->SetStretch(MenuLook::kGap / 2, MenuLook::kGap / 2, 0, 0);
    label->text()->SetAutoSize(true);
    label->text()->SetWrap(false);  // shrinks to one line, which reads right in Hebrew too
    label->text()->SetFontSizeMax(MenuLook::kSmallSize + 4);
    label->text()->SetFontSizeMin(28);
    (i == 0 ? popUp->moveProgressButton : popUp->haveCodeButton) = button;
    (i == 0 ? popUp->moveProgressText : popUp->haveCodeText) = label;
  }
  top += step + MenuLook::kGap;

  Node* legal = Row(content, "legal", top, kRowHeight);
  const float half = (MenuLook::kPopUpMaxWidth - 4 * MenuLook::kGap - MenuLook::kGap) / 2;
  for (int i = 0; i < 2; ++i) {
    const std::string name = i == 0 ? "termsButton" : "privacyButton";
    // The face has the panel's own colour and the label the secondary text colour, so the legal
    // buttons stand back behind the entries above.
    Node* button = MenuLook::ButtonBox(legal, name, {half, kRowHeight}, MenuLook::kSurface);
    button->SetFixed({i == 0 ? 0.f : 1.f, 0.5f}, {half, kRowHeight});
    Node* label =
        MenuLook::Label(button, name + "Text", "", MenuLook::kSmallSize, MenuLook::kTextSecondary);
    label->text()->SetAutoSize(true);
    label->text()->SetWrap(false);  // long words shrink rather than break
    label->text()->SetFontSizeMax(MenuLook::kSmallSize);
    label->text()->SetFontSizeMin(32);
    (i == 0 ? popUp->termsButton : popUp->privacyButton) = button;
    (i == 0 ? popUp->settings_terms_of_use : popUp->settings_privacy_policy) = label;
  }
  top += kRowHeight + MenuLook::kGap;

  Node* versionButton = Row(content, "versionButton", top, 100);
  // Fully transparent, so only the text is seen, while the image still gives the button an area to
  // tap.
  versionButton->AddImage()->SetColor(Color{0, 0, 0, 0});
  versionButton->AddButton();
  popUp->versionButton = versionButton;
  popUp->version = MenuLook::Label(versionButton, "versionText", "", MenuLook::kSmallSize,
                                   MenuLook::kTextSecondary);
  return frame.root;
}

}  // namespace marbleth
