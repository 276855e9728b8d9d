#include "core/GameplayPopUpsView.h"

#include <string>

#include "core/PopUpLevelCompleted.h"
#include "core/PopUpOutOfHearts.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "progression/PopUpView.h"

namespace marbleth {

namespace {

constexpr Color kSurface = Color::Hex(0x3C3F7A);
constexpr Color kText = Color::Hex(0xFFFFFF);
constexpr Color kTextSecondary = Color::Hex(0xC9CBEA);
constexpr Color kAccent = Color::Hex(0xFFC93C);
constexpr Color kAccentText = Color::Hex(0x1A1B3A);

// The text may shrink from fontSize down to 32 to fit its box, so fontSize must not be below 32;
// callers here pass 44 to 110. The position is an offset from the anchor: with an anchor at y 1,
// the top edge, moving down takes a negative y, and with y 0 moving up takes a positive one.
Text* Label(Node* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position, float fontSize,
            Color colour, bool bold = false) {
  Node* node = parent->CreateChild(name);
  node->SetFixed(anchor, size, position);
  Text* text = node->AddText();
  text->SetAutoSize(true);
  text->SetFontSizeMin(32);
  text->SetFontSizeMax(fontSize);
  text->SetFontSize(fontSize);
  text->SetColor(colour);
  text->SetBold(bold);
  return text;
}

// The caption is a child named after the button plus "Text", centred and kept 24 narrower and 16
// lower than the button, so an 820 x 150 button holds a 796 x 134 text. It starts empty; the
// caller gets it through caption to fill it later, or passes null when it has no use for it.
Node* MakeButton(Node* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position,
                 Color colour, Color textColour, Text** caption) {
  Node* node = parent->CreateChild(name);
  node->SetFixed(anchor, size, position);
  Image* image = node->AddImage();
  image->SetSprite("tile");
  // The 24 pixel borders are kept unstretched, so the corners stay round at whatever size the
  // button has.
  image->SetSlice({24, 24, 24, 24});
  image->SetColor(colour);
  node->AddButton();
  Text* text = Label(node, (std::string(name) + "Text").c_str(), {0.5f, 0.5f},
                     {size.x - 24, size.y - 16}, {}, 52, textColour, true);
  if (caption != nullptr) *caption = text;
  return node;
}

}  // namespace

// Must run before either pop-up is instantiated by name. GameplayView::RegisterTemplates calls it
// along with its own templates.
void GameplayPopUpsView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(kOutOfHearts, &GameplayPopUpsView::BuildOutOfHearts);
  engine.RegisterTemplate(kLevelCompleted, &GameplayPopUpsView::BuildLevelCompleted);
}

Node* GameplayPopUpsView::BuildOutOfHearts(Node* parent) {
  const PopUpFrame frame = PopUpView::BuildFrame(parent, kOutOfHearts, 1100, true);
  Node* panel = frame.panel;
  auto* popUp = frame.root->AddBehaviour<PopUpOutOfHearts>();
  PopUpView::Bind(*popUp, frame);
  popUp->out_of_hearts_title = frame.title->text();

  Node* heart = panel->CreateChild("heartIcon");
  heart->SetFixed({0.5f, 1}, {200, 200}, {-60, -190});
  heart->AddText()->SetText("<sprite name=\"2764-FE0F\">");
  heart->text()->SetFontSize(160);
  popUp->hearthAmountText =
      Label(panel, "hearthAmountText", {0.5f, 1}, {160, 160}, {110, -210}, 110, kText, true);
  popUp->out_of_hearts_time_to_next = Label(panel, "out_of_hearts_time_to_next", {0.5f, 1},
                                            {560, 70}, {-80, -420}, 44, kTextSecondary);
  popUp->hearthTimer =
      Label(panel, "hearthTimer", {0.5f, 1}, {240, 70}, {300, -420}, 52, kText, true);
  popUp->out_of_hearts_description =
      Label(panel, "out_of_hearts_description", {0.5f, 1}, {860, 160}, {0, -510}, 48, kText);
  popUp->out_of_hearts_description->SetWrap(true);

  Text* refillCaption = nullptr;
  popUp->refillButton = MakeButton(panel, "refillButton", {0.5f, 0}, {820, 150}, {0, 220}, kAccent,
                                   kAccentText, &refillCaption);
  refillCaption->node()->SetSizeDelta({560, 130});
  refillCaption->node()->SetAnchoredPosition({-110, 0});
  popUp->out_of_hearts_refill_button = refillCaption;
  Node* price = popUp->refillButton->CreateChild("price");
  price->SetFixed({1, 0.5f}, {220, 130}, {-16, 0});
  Node* coinIcon = price->CreateChild("coinIcon");
  coinIcon->SetFixed({0, 0.5f}, {90, 90});
  coinIcon->AddText()->SetText("<sprite name=\"1FA99\">");
  coinIcon->text()->SetFontSize(72);
  popUp->refillCostText =
      Label(price, "refillCostText", {1, 0.5f}, {130, 110}, {}, 52, kAccentText, true);

  Text* videoCaption = nullptr;
  popUp->videoButton = MakeButton(panel, "videoButton", {0.5f, 0}, {820, 150}, {0, 50}, kSurface,
                                  kText, &videoCaption);
  // The button plays a video before it pays: its picture says so.
  Node* videoIcon = popUp->videoButton->CreateChild("videoIcon");
  videoIcon->SetFixed({0, 0.5f}, {110, 110}, {90, 0});
  videoIcon->AddText()->SetText("<sprite name=\"1F3AC\">");
  videoIcon->text()->SetFontSize(84);
  videoCaption->node()->SetSizeDelta({620, 130});
  videoCaption->node()->SetAnchoredPosition({70, 0});
  popUp->out_of_hearts_video_button = videoCaption;

  popUp->refillButton->button()->AddListener([popUp] { popUp->RefiellHearths(); });
  popUp->videoButton->button()->AddListener([popUp] { popUp->Get1Heart(); });
  return frame.root;
}

// The present and the claim group overlap in the middle of the panel. The present starts visible
// and the claim group hidden, so PopUpLevelCompleted decides when one gives way to the other.
Node* GameplayPopUpsView::BuildLevelCompleted(Node* parent) {
  const PopUpFrame frame = PopUpView::BuildFrame(parent, kLevelCompleted, 1200, false);
  Node* panel = frame.panel;
  auto* popUp = frame.root->AddBehaviour<PopUpLevelCompleted>();
  PopUpView::Bind(*popUp, frame);
  // The reward is taken or declined, not dismissed.
  popUp->canClosePopUp = false;
  popUp->level_completed_title = frame.title->text();

  Node* strip = panel->CreateChild("levelStrip");
  strip->SetFixed({0.5f, 1}, {860, 90}, {0, -170});
  strip->AddCanvasGroup();
  Image* stripBack = strip->AddImage();
  stripBack->SetSprite("tile");
  stripBack->SetSlice({24, 24, 24, 24});
  stripBack->SetColor(kSurface);
  popUp->levelStrip = strip;

  Node* gift = panel->CreateChild("presentAnim");
  gift->SetFixed({0.5f, 0.5f}, {360, 360}, {0, 120});
  gift->AddText()->SetText("<sprite name=\"1F381\">");
  gift->text()->SetFontSize(300);
  popUp->presentAnim = gift;
  // The flying coins' start is the present itself, so moving the present moves both.
  popUp->coinStart = gift;

  Node* claim = panel->CreateChild("claim");
  // Stretched over the panel, so the anchors of its children work as if they were placed on the
  // panel directly.
  claim->SetStretch();
  Node* coinIcon = claim->CreateChild("coinIcon");
  coinIcon->SetFixed({0.5f, 0.5f}, {160, 160}, {-90, 120});
  coinIcon->AddText()->SetText("<sprite name=\"1FA99\">");
  coinIcon->text()->SetFontSize(130);
  popUp->coinAmount =
      Label(claim, "coinAmount", {0.5f, 0.5f}, {200, 140}, {100, 120}, 100, kAccent, true);
  Node* buttons = claim->CreateChild("claimButtons");
  buttons->SetStretch();
  Text* claimCaption = nullptr;
  popUp->claimButton = MakeButton(buttons, "claimButton", {0.5f, 0}, {760, 150}, {0, 220}, kAccent,
                                  kAccentText, &claimCaption);
  popUp->claimAmountMultipyText = claimCaption;
  Text* noCaption = nullptr;
  popUp->noThanksButton = MakeButton(buttons, "noThanksButton", {0.5f, 0}, {520, 132}, {0, 60},
                                     kSurface, kText, &noCaption);
  popUp->level_completed_no = noCaption;
  popUp->claim = claim;
  popUp->claimButtons = buttons;
  // The three are nested: noThanksButton inside claimButtons inside claim. Each is switched off on
  // its own, so activating claim brings up the coins while the buttons, and then the refusal, wait
  // for their own activation.
  for (Node* hidden : {claim, buttons, popUp->noThanksButton}) hidden->SetActive(false);

  Node* claimButton = popUp->claimButton;
  // ClaimClick is handed the node that was pressed, hence the second captured pointer.
  popUp->claimButton->button()->AddListener(
      [popUp, claimButton] { popUp->ClaimClick(claimButton); });
  popUp->noThanksButton->button()->AddListener([popUp] { popUp->NoThanksClick(); });
  return frame.root;
}

}  // namespace marbleth
