/*
 * Builds the node tree of the loading scene and hands its parts to a LoaderController placed on
 * the root canvas. Each builder makes one section and stores in the controller the nodes that it
 * later moves, recolours, translates or listens to. The title pictures, the terms view and the
 * language choice start hidden, and the controller shows them when their turn comes. Texts begin
 * with entry 0 of their Languagecontroller table until the controller localizes them.
 */
#include "content/LoaderView.h"

#include <map>

#include "content/LoaderController.h"
#include "core/DataBase.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"

namespace marbleth {

namespace {

constexpr Color kBackground = Color::Hex(0x2B2D5C);
// kSurface, kAccent and kAccentText have the same values as the button colours in
// LoaderController.cpp, which repaints the language buttons; a change here needs the same change
// there.
constexpr Color kSurface = Color::Hex(0x3C3F7A);
constexpr Color kBarBack = Color::Hex(0x1A1B3A);
constexpr Color kAccent = Color::Hex(0xFFC93C);
constexpr Color kAccentText = Color::Hex(0x1A1B3A);
constexpr Color kSecondaryText = Color::Hex(0xC9CBEA);
// Width of both the bar and its fill. MoveBar() shifts the fill by the fill's own width, so the
// two must stay equal.
constexpr float kBarWidth = 800;
constexpr float kBarHeight = 60;

struct TitlePicture {
  const char* node;
  const char* subtitle;
  bool rightToLeft;
};

// In the order of the content-language index (LoaderController::TitlePictureIndex).
constexpr TitlePicture kTitles[] = {
    {"LoaderTextEnglish", "Emoji word puzzle", false},
    {"LoaderTextFrench", "Puzzle de mots en emoji", false},
    {"LoaderTextGerman", "Emoji-Worträtsel", false},
    {"LoaderTextSpanish", "Rompecabezas de palabras con emoji", false},
    {"LoaderTextPortuguese", "Quebra-cabeça de palavras com emoji", false},
    {"LoaderTextRussian", "Словесная головоломка с эмодзи", false},
    {"LoaderTextPolish", "Łamigłówka słowna z emoji", false},
    {"LoaderTextItaliano", "Rompicapo di parole con emoji", false},
    {"LoaderTextHebrew", "חידת מילים באימוג'י", true},
    {"LoaderTextArabic", "لغز كلمات بالإيموجي", true},
    {"LoaderTextJapanese", "絵文字ことばパズル", false},
};

struct LanguageButton {
  DataBase dataBase;
  const char* label;
  bool rightToLeft;
};

// The order here is the order on screen, top down. Unlike kTitles it carries no index, since each
// entry names its database; Russian and Japanese have a title picture but no button.
constexpr LanguageButton kLanguages[] = {
    {DataBase::data_en, "English", false},   {DataBase::data_fr, "Français", false},
    {DataBase::data_de, "Deutsch", false},   {DataBase::data_es, "Español", false},
    {DataBase::data_pt, "Português", false}, {DataBase::data_pl, "Polski", false},
    {DataBase::data_it, "Italiano", false},  {DataBase::data_he, "עברית", true},
    {DataBase::data_ar, "العربية", true},
};

Node* MakeText(Node* parent, const char* name, const std::string& text, float size, Vec2 box,
               Vec2 position, Color color = Color::White(), bool bold = true) {
  Node* node = parent->CreateChild(name);
  node->SetFixed({0.5f, 0.5f}, box, position);
  Text* label = node->AddText();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetColor(color);
  label->SetBold(bold);
  return node;
}

// The label is named `name` + "Label" and is the button's first child. BuildAccept() and
// BuildLanguageChoice() find it by that name, and LoaderController::ShowLanguageChoice() recolours
// it by that position, so both must hold.
Node* MakeButton(Node* parent, const std::string& name, const std::string& label, Vec2 box,
                 Vec2 position, Color face, Color textColor, float fontSize) {
  Node* button = parent->CreateChild(name);
  button->SetFixed({0.5f, 0.5f}, box, position);
  button->AddImage()->SetColor(face);
  button->AddButton();
  Node* text = MakeText(button, (name + "Label").c_str(), label, fontSize, box, {}, textColor);
  // Stretching ties the label to the button, and auto size with fontSize as the maximum lets a
  // long translation shrink while a short one does not grow past the design size.
  text->SetStretch();
  text->text()->SetAutoSize(true);
  text->text()->SetFontSizeMax(fontSize);
  return button;
}

void BuildTitles(Node* canvas, LoaderController* controller) {
  Node* main = canvas->CreateChild("MainImage");
  main->SetFixed({0.5f, 0.5f}, {1000, 360}, {0, 560});
  for (size_t i = 0; i < std::size(kTitles); ++i) {
    Node* picture = main->CreateChild(kTitles[i].node);
    picture->SetStretch();
    const std::string name = kTitles[i].node;
    MakeText(picture, (name + "Title").c_str(), "Marbleth", 120, {1000, 180}, {0, 70}, kAccent);
    Node* subtitle = MakeText(picture, (name + "Subtitle").c_str(), kTitles[i].subtitle, 52,
                              {1000, 100}, {0, -80}, kSecondaryText);
    subtitle->text()->SetRightToLeft(kTitles[i].rightToLeft);
    picture->SetActive(false);
    // The array slot is the content-language index, so a new title needs a larger titlePictures as
    // well as the right place in kTitles.
    controller->titlePictures[i] = picture;
  }
  controller->mainImage = main;
}

void BuildLoading(Node* canvas, LoaderController* controller) {
  Node* panel = canvas->CreateChild("LoadingPanel");
  panel->SetStretch();
  panel->AddCanvasGroup();
  controller->loaderText = MakeText(
      panel, "LoadingText", Languagecontroller::loading_splash_screen[0], 64, {900, 120}, {0, 140});

  Node* bar = panel->CreateChild("LoadingBar");
  bar->SetFixed({0.5f, 0.5f}, {kBarWidth, kBarHeight}, {0, 0});
  bar->AddImage()->SetColor(kBarBack);
  bar->SetMask(true);
  Node* fill = bar->CreateChild("LoadingFill");
  // Anchor and pivot both sit on the left edge, so x = 0 covers the whole bar, -800 puts the fill
  // just outside it and -400 shows the left half.
  fill->SetAnchors({0, 0.5f}, {0, 0.5f});
  fill->SetPivot({0, 0.5f});
  fill->SetSizeDelta({kBarWidth, kBarHeight});
  fill->SetAnchoredPosition({-kBarWidth, 0});
  Image* fillImage = fill->AddImage();
  fillImage->SetColor(kAccent);
  fillImage->SetRaycastTarget(false);
  controller->loading = panel;
  controller->loadingImage = fill;
}

void BuildAccept(Node* canvas, LoaderController* controller) {
  Node* panel = canvas->CreateChild("AcceptPanel");
  panel->SetStretch();
  controller->acceptPolicy = MakeText(panel, "AcceptPolicy", Languagecontroller::accept_policy[0],
                                      44, {960, 150}, {0, -100}, Color::White(), false);
  controller->acceptPolicy->text()->SetAutoSize(true);
  controller->acceptPolicy->text()->SetFontSizeMax(44);
  Node* terms = MakeButton(panel, "AcceptPolicyTerms", Languagecontroller::accept_policy_terms[0],
                           {400, 132}, {-270, -250}, kSurface, kAccent, 44);
  // This text, 120 wide, fits between the links: they end at -270 + 200 = -70 and begin at 270 -
  // 200 = 70, which leaves 10 units on each side.
  controller->acceptPolicyAnd =
      MakeText(panel, "AcceptPolicyAnd", Languagecontroller::accept_policy_and[0], 44, {120, 132},
               {0, -250}, Color::White(), false);
  Node* privacy =
      MakeButton(panel, "AcceptPolicyPrivacy", Languagecontroller::accept_policy_policy[0],
                 {400, 132}, {270, -250}, kSurface, kAccent, 44);
  Node* accept = MakeButton(panel, "AcceptButton", Languagecontroller::accept_policy_button[0],
                            {720, 170}, {0, -480}, kAccent, kAccentText, 64);
  // The controller needs two nodes per button: the label, which it translates, and the button
  // itself, which takes the click. So acceptButton is the text and acceptConfirmButton the button.
  controller->acceptPolicyTerms = terms->Find("AcceptPolicyTermsLabel");
  controller->acceptPolicyPrivacy = privacy->Find("AcceptPolicyPrivacyLabel");
  controller->acceptButton = accept->Find("AcceptButtonLabel");
  controller->acceptTermsButton = terms;
  controller->acceptPrivacyButton = privacy;
  controller->acceptConfirmButton = accept;
  Node* haveCode =
      MakeButton(panel, "HaveCodeButton", Languagecontroller::transfer_have_code_title[0],
                 {720, 132}, {0, -680}, kSurface, Color::White(), 48);
  controller->haveCodeButton = haveCode;
  controller->haveCodeText = haveCode->Find("HaveCodeButtonLabel");
  panel->SetActive(false);
  controller->accept = panel;
}

void BuildLanguageChoice(Node* canvas, LoaderController* controller) {
  Node* panel = canvas->CreateChild("LanguageChoice");
  panel->SetStretch();
  // AcceptButton() shows the loading panel together with this one, so the choice has a full
  // background of its own.
  panel->AddImage()->SetColor(kBackground);
  MakeText(panel, "LanguageTitle", Languagecontroller::choose_language_title[0], 60, {1000, 120},
           {0, 780});
  constexpr float kHeight = 140;
  constexpr float kGap = 24;
  // Position of the first button; each next one is 140 + 24 = 164 less, so the ninth is at 600 - 8
  // * 164 = -712.
  float y = 600;
  for (const LanguageButton& language : kLanguages) {
    const int value = static_cast<int>(language.dataBase);
    Node* button = MakeButton(panel, "Language_" + DataBaseName(value), language.label,
                              {840, kHeight}, {0, y}, kSurface, Color::White(), 56);
    button->FindDeep("Language_" + DataBaseName(value) + "Label")
        ->text()
        ->SetRightToLeft(language.rightToLeft);
    controller->languageButtons.push_back({value, button});
    y -= kHeight + kGap;
  }
  panel->SetActive(false);
  controller->languageChoice = panel;
}

}  // namespace

Node* LoaderView::Build(Node* parent) {
  Node* canvas = parent->CreateChild("LoaderCanvas");
  canvas->SetStretch();
  canvas->AddImage()->SetColor(kBackground);
  // Added before the builders run, because they store their nodes in it. Start() uses `loading`
  // and `accept` without a null test, so the tree must be complete by then.
  auto* controller = canvas->AddBehaviour<LoaderController>();
  BuildTitles(canvas, controller);
  BuildLoading(canvas, controller);
  BuildAccept(canvas, controller);
  BuildLanguageChoice(canvas, controller);
  return canvas;
}

}  // namespace marbleth
