/*
 * Builds the node trees of the champion quiz in code: the screen, the quit pop-up and the badge on
 * the map's entry. RegisterTemplates ties two of the builders to template names, while
 * AddEntryBadge decorates a node that already exists. Each builder adds the controlling behaviour
 * and stores the nodes it will need in that behaviour's fields. Labels start with no text; for the
 * screen, ChampionScreen writes them when it is enabled. Positions are measured down from the
 * parent's top, so a negative y offset moves a box lower.
 */
#include "online/ChampionView.h"

#include <string>

#include "online/ChampionButton.h"
#include "online/ChampionScreen.h"
#include "online/PopUpQuitChampion.h"
#include "platform/Engine.h"
#include "progression/MenuLook.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

// The band starts 24 below the top and is 200 high, so it ends at 224 and the views begin 26 under
// it.
constexpr float kViewTop = 250;  // below the title band
constexpr Vec2 kWideButton{640, 170};
constexpr float kTextWidth = 920;
constexpr float kTimerSize = 96;
// Dark text on the light title band (contrast above 9:1).
constexpr Color kBandText = MenuLook::kAccentText;

// A text box whose top edge stands `top` below the parent's top.
Node* Paragraph(Node* parent, const char* name, float top, float height, float size, Color colour,
                bool bold = false) {
  // The font shrinks from size down to 32 when a translation does not fit the fixed box, so longer
  // text does not push the nodes below it.
  Node* node = MenuLook::Label(parent, name, "", size, colour, bold);
  node->SetFixed({0.5f, 1}, {kTextWidth, height}, {0, -top});
  node->text()->SetAutoSize(true);
  node->text()->SetFontSizeMax(size);
  node->text()->SetFontSizeMin(32);
  return node;
}

Node* BigIcon(Node* parent, const char* name, const char* sprite, float top, float size) {
  Node* icon = MenuLook::Icon(parent, name, sprite, size);
  // The box is larger than the drawn icon: size 200 gives 260 by 240, so at top 20 it ends at 260.
  // Count with the box when placing what comes below.
  icon->SetFixed({0.5f, 1}, {size + 60, size + 40}, {0, -top});
  return icon;
}

// A wide rounded button with an icon at its left and a label.
Node* WideButton(Node* parent, const char* name, const char* labelName, const char* sprite,
                 float top, Color face, Color text) {
  Node* button = MenuLook::ButtonBox(parent, name, kWideButton, face);
  button->SetFixed({0.5f, 1}, kWideButton, {0, -top});
  MenuLook::Rounded(button, face, true);
  float left = 40;
  if (sprite != nullptr) {
    Node* icon = MenuLook::Icon(button, std::string(name) + "Icon", sprite, 80);
    icon->SetFixed({0, 0.5f}, {150, 150}, {20, 0});
    // The icon's box starts at 20 and is 150 wide, so the label begins at 170, right at its edge.
    // That leaves 430 of the 640 for text, against 560 without an icon. Change these numbers
    // together.
    left = 170;
  }
  // The function returns the button, not this label, so callers look the label up with Find and
  // must pass the same labelName there.
  Node* label = MenuLook::Label(button, labelName, "", MenuLook::kTitleSize, text, true);
  label->SetStretch(left, 40, 0, 0);
  label->text()->SetWrap(false);  // one line, shrunk to fit
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(MenuLook::kTitleSize);
  label->text()->SetFontSizeMin(40);
  return button;
}

// The three views fill the same area under the band, so each starts inactive and
// ChampionScreen::ShowView later turns on the one that applies.
Node* View(Node* root, const char* name) {
  Node* view = root->CreateChild(name);
  view->SetStretch(0, 0, kViewTop, 0);
  view->SetActive(false);
  return view;
}

// Also hands over the band node itself, since ChampionScreen recolours its image when the screen
// is shown and hidden. The title's left edge of 184 is the icon's offset of 24 plus its width of
// 160.
void BuildBand(Node* root, ChampionScreen& screen) {
  Node* band = root->CreateChild("safeAreaTop");
  band->SetFixed({0.5f, 1}, {1032, 200}, {0, -24});
  MenuLook::Rounded(band, ChampionScreen::kTopShown, false);
  Node* icon = MenuLook::Icon(band, "championBandIcon", "1F3C6", 96);
  icon->SetFixed({0, 0.5f}, {160, 160}, {24, 0});
  Node* title =
      MenuLook::Label(band, "champions_quiz_title", "", MenuLook::kTitleSize, kBandText, true);
  title->SetStretch(184, 40, 0, 0);
  title->text()->SetAutoSize(true);
  title->text()->SetFontSizeMax(MenuLook::kTitleSize);
  title->text()->SetFontSizeMin(40);
  screen.safeAreaTop = band;
  screen.champions_quiz_title = title;
}

// From the top of the view the boxes run 20 to 260 for the icon, 300 to 560 for the description,
// 600 to 770 for the star count, 800 to 940 for the info and 990 to 1160 for the button.
void BuildLockView(Node* root, ChampionScreen& screen) {
  Node* view = View(root, "lockScreen");
  BigIcon(view, "lockIcon", "1F512", 20, 200);
  screen.champions_quiz_locked_description = Paragraph(
      view, "champions_quiz_locked_description", 300, 260, MenuLook::kBodySize, MenuLook::kText);

  Node* stars = view->CreateChild("lockStars");
  stars->SetFixed({0.5f, 1}, {460, 170}, {0, -600});
  MenuLook::Rounded(stars, MenuLook::kSurfaceRaised, false);
  Node* star = MenuLook::Icon(stars, "lockStarIcon", "2B50", 88);
  star->SetFixed({0, 0.5f}, {150, 150}, {24, 0});
  // Stays apart from the localised labels: OnEnable writes the bare star count here.
  Node* need =
      MenuLook::Label(stars, "starsToUnlockChampionText", "", kTimerSize, MenuLook::kAccent, true);
  need->SetStretch(170, 30, 0, 0);
  need->text()->SetAutoSize(true);
  need->text()->SetFontSizeMax(kTimerSize);
  need->text()->SetFontSizeMin(40);
  screen.starsToUnlockChampionText = need;

  screen.champions_quiz_locked_info = Paragraph(view, "champions_quiz_locked_info", 800, 140,
                                                MenuLook::kSmallSize, MenuLook::kTextSecondary);
  Node* keep = WideButton(view, "keepPlayingButton", "champions_quiz_locked_button", nullptr, 990,
                          MenuLook::kAccent, MenuLook::kAccentText);
  // The click listener keeps a handle, not the screen reference, so a click that comes after the
  // behaviour is gone finds nothing and is dropped. The other views' buttons do the same.
  BehaviourHandle self = screen.Handle();
  keep->button()->AddListener([self] {
    if (auto* s = static_cast<ChampionScreen*>(self.Get())) s->KeepPlayingClick();
  });
  screen.champions_quiz_locked_button = keep->Find("champions_quiz_locked_button");
  screen.lockScreen = view;
}

// The view for a day without a recorded quiz. The description's box ends at 720, 80 above the
// button, and its text takes the number of questions from the remote settings.
void BuildEnterView(Node* root, ChampionScreen& screen) {
  Node* view = View(root, "enterScreen");
  BigIcon(view, "enterIcon", "1F947", 40, 260);
  screen.champions_quiz_unlock_description =
      Paragraph(view, "champions_quiz_unlock_description", 400, 320, MenuLook::kBodySize,
                MenuLook::kText, true);
  Node* enter = WideButton(view, "enterButton", "champions_quiz_unlock_enter", "1F3C1", 800,
                           MenuLook::kAccent, MenuLook::kAccentText);
  BehaviourHandle self = screen.Handle();
  enter->button()->AddListener([self] {
    if (auto* s = static_cast<ChampionScreen*>(self.Get())) s->EnterClick();
  });
  screen.champions_quiz_unlock_enter = enter->Find("champions_quiz_unlock_enter");
  screen.enterScreen = view;
}

// The fullest view: its last button ends at 1080 + 170 = 1250, which is 1500 below the screen's
// top once the view's own offset of 250 is added. A new row has to fit into that height.
void BuildDoneView(Node* root, ChampionScreen& screen) {
  Node* view = View(root, "doneScreen");
  BigIcon(view, "doneIcon", "1F3C5", 0, 160);
  screen.champions_quiz_complete_description =
      Paragraph(view, "champions_quiz_complete_description", 210, 200, MenuLook::kBodySize,
                MenuLook::kText, true);

  Node* pill = view->CreateChild("timerPill");
  pill->SetFixed({0.5f, 1}, {600, 150}, {0, -430});
  MenuLook::Rounded(pill, MenuLook::kSurface, false);
  Node* clock = MenuLook::Icon(pill, "timerIcon", "23F3", 72);
  clock->SetFixed({0, 0.5f}, {130, 130}, {20, 0});
  Node* time = MenuLook::Label(pill, "timer", "", kTimerSize, MenuLook::kText, true);
  // The left inset of 150 is the icon's offset of 20 plus its width of 130, so the digits start
  // where the icon's box ends.
  time->SetStretch(150, 30, 0, 0);
  time->text()->SetAutoSize(true);
  time->text()->SetFontSizeMax(kTimerSize);
  time->text()->SetFontSizeMin(40);
  screen.timer = time;
  // Keeps the controller's fontSize equal to the largest size the timer label may take.
  screen.fontSize = kTimerSize;

  screen.champions_quiz_complete_info = Paragraph(view, "champions_quiz_complete_info", 610, 130,
                                                  MenuLook::kBodySize, MenuLook::kAccent, true);
  Node* buy = WideButton(view, "buyButton", "buyAmontText", "1FA99", 760, MenuLook::kAccent,
                         MenuLook::kAccentText);
  BehaviourHandle self = screen.Handle();
  buy->button()->AddListener([self] {
    if (auto* s = static_cast<ChampionScreen*>(self.Get())) s->BuyButton();
  });
  // This button's label shows the price, written by OnEnable from the remote settings, so
  // LocalizeTexts leaves it out.
  screen.buyAmontText = buy->Find("buyAmontText");

  screen.champions_quiz_complete_or_watch_video =
      Paragraph(view, "champions_quiz_complete_or_watch_video", 960, 100, MenuLook::kBodySize,
                MenuLook::kTextSecondary);
  Node* video = WideButton(view, "championVideoButton", "championVideoText", "1F3AC", 1080,
                           MenuLook::kSurfaceRaised, MenuLook::kText);
  // Video needs the pressed button in order to disable it once the ad has been requested. The raw
  // pointer is captured by a listener of that same button.
  Button* videoButton = video->button();
  video->button()->AddListener([self, videoButton] {
    if (auto* s = static_cast<ChampionScreen*>(self.Get())) s->Video(*videoButton);
  });
  screen.watchVideoButton = video->Find("championVideoText");
  screen.doneScreen = view;
}

// Anchored to the parent's bottom centre and moved 10 down, so the pill hangs slightly over the
// lower edge. AddEntryBadge puts both of its pills in this one spot.
Node* Pill(Node* parent, const char* name, Color colour) {
  Node* pill = parent->CreateChild(name);
  pill->SetFixed({0.5f, 0}, {200, 56}, {0, -10});
  MenuLook::Rounded(pill, colour, false);
  return pill;
}

}  // namespace

// Each name is tested separately, so one look can be replaced while the other still gets the
// builder from here. A second call finds both names and changes nothing.
void ChampionView::RegisterTemplates() {
  // A look registered before (a test's stand-in) is kept.
  Engine& engine = Engine::Get();
  if (!engine.templates().Has(kScreenTemplate)) {
    engine.RegisterTemplate(kScreenTemplate, &ChampionView::BuildScreen);
  }
  if (!engine.templates().Has(kQuitTemplate)) {
    engine.RegisterTemplate(kQuitTemplate, &ChampionView::BuildQuitChampion);
  }
}

Node* ChampionView::BuildScreen(Node* parent) {
  Node* root = parent->CreateChild("ChampionQuiz");
  root->SetStretch();
  // The controller has to exist before the build steps, because they store their nodes in it and
  // take its handle for the click listeners.
  auto* screen = root->AddBehaviour<ChampionScreen>();
  BuildBand(root, *screen);
  BuildLockView(root, *screen);
  BuildEnterView(root, *screen);
  BuildDoneView(root, *screen);
  return root;
}

// The frame supplies the root, the title and the content area; only the content is filled here.
// The heart takes the top 150, the subtitle runs from 160 to 280, and the button is anchored to
// the bottom.
Node* ChampionView::BuildQuitChampion(Node* parent) {
  PopUpFrame frame = PopUpView::BuildFrame(parent, "PopUpQuitChampion", 640, true);
  Node* heart = MenuLook::Icon(frame.content, "quitHeartIcon", "1F494", 110);
  heart->SetFixed({0.5f, 1}, {200, 150});
  Node* subtitle = MenuLook::Label(frame.content, "champions_quiz_are_you_sure_subtitle", "",
                                   MenuLook::kBodySize, MenuLook::kText);
  subtitle->SetFixed({0.5f, 1}, {820, 120}, {0, -160});
  // The height is derived from the shared touch target plus 20, so it follows when that constant
  // changes.
  const Vec2 size{600, MenuLook::kTouchTarget + 20};
  Node* quit = MenuLook::ButtonBox(frame.content, "quitButton", size, MenuLook::kAccent);
  quit->SetFixed({0.5f, 0}, size);
  MenuLook::Rounded(quit, MenuLook::kAccent, true);
  Node* label = MenuLook::Label(quit, "champions_quiz_are_you_sure_button", "", MenuLook::kBodySize,
                                MenuLook::kAccentText, true);

  auto* popUp = frame.root->AddBehaviour<PopUpQuitChampion>();
  PopUpView::Bind(*popUp, frame);
  popUp->canClosePopUp = true;
  popUp->champions_quiz_are_you_sure_title = frame.title;
  popUp->champions_quiz_are_you_sure_subtitle = subtitle;
  popUp->champions_quiz_are_you_sure_button = label;
  // No click listener is added in this builder; the pop-up receives the button's node through this
  // field.
  popUp->quitButton = quit;
  return frame.root;
}

// The entry must not carry a ChampionButton yet, since one is added here on each call. The
// behaviour comes first and its fields are set last, once both pills are complete.
ChampionButton* ChampionView::AddEntryBadge(Node* entry) {
  auto* button = entry->AddBehaviour<ChampionButton>();

  Node* badge = Pill(entry, "starBG", MenuLook::kSurface);
  Node* track = badge->CreateChild("progressTrack");
  track->SetStretch();
  // The mask clips the fill to the track. The star and the count are children of the badge,
  // outside the track, so the mask does not cut them.
  track->SetMask(true);
  Node* fill = track->CreateChild("championProgressFill");
  // The fill starts as wide as the track; the node goes to the behaviour as progressFill.
  fill->SetStretch();
  MenuLook::Rounded(fill, MenuLook::kSurfaceRaised, false);
  Node* star = MenuLook::Icon(badge, "championStarIcon", "2B50", 34);
  star->SetFixed({0, 0.5f}, {56, 56}, {6, 0});
  Node* count = MenuLook::Label(badge, "championStarsText", "", 34, MenuLook::kText, true);
  count->SetStretch(56, 8, 0, 0);
  count->text()->SetAutoSize(true);
  count->text()->SetFontSizeMax(34);
  count->text()->SetFontSizeMin(32);

  Node* enter = Pill(entry, "championEnterText", MenuLook::kAccent);
  Node* label = MenuLook::Label(enter, "championEnterLabel", "", 34, MenuLook::kAccentText, true);
  label->text()->SetAutoSize(true);
  label->text()->SetFontSizeMax(34);
  label->text()->SetFontSizeMin(32);

  button->starBG = badge;
  button->progressFill = fill;
  button->starsToUnlockChampionText = count;
  button->EnterText = enter;
  button->champions_quiz_unlock_enter = label;
  return button;
}

}  // namespace marbleth
