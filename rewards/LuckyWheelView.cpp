/*
 * Builds the node trees of the wheel screen, of one piece and of the menu entry, and hands the
 * nodes to the behaviours that run them. BuildScreen adds the controller first and passes it
 * through the builders, each of which stores its nodes in the controller's fields; no node is
 * looked up by name here. The piece is a template of its own, whose name the screen gives to the
 * controller. Shapes and pills let taps through, so that the few nodes meant to take them do.
 */
#include "rewards/LuckyWheelView.h"

#include "platform/Engine.h"
#include "progression/MainMenuController.h"
#include "progression/MenuLook.h"
#include "rewards/LuckyWheelButton.h"
#include "rewards/LuckyWheelController.h"
#include "rewards/LuckyWheelTimer.h"
#include "rewards/PieceObject.h"
#include "rewards/WatchVideoView.h"

namespace marbleth {

namespace {

constexpr float kPieceRadius = 300;  // where a piece's icon and amount sit
constexpr float kHubSize = 230;
constexpr Vec2 kTurnButtonSize{640, 170};
constexpr Vec2 kVideoSpinSize{640, 150};
constexpr const char* kVideoIcon = "1F3AC";
constexpr const char* kPointerIcon = "1F53B";
constexpr const char* kWheelIcon = "1F3A1";

// Fills its parent and takes no taps, so that a tap on a button's coloured face reaches the
// button's own node beneath.
Node* Shape(Node* parent, const char* name, const char* sprite, Color colour) {
  Node* node = parent->CreateChild(name);
  node->SetStretch();
  Image* image = node->AddImage();
  image->SetSprite(sprite);
  image->SetColor(colour);
  image->SetRaycastTarget(false);
  return node;
}

Node* Pill(Node* parent, const char* name, Vec2 size, Color colour) {
  Node* node = parent->CreateChild(name);
  node->SetSizeDelta(size);
  Image* image = node->AddImage();
  image->SetSprite("rounded");
  image->SetColor(colour);
  image->SetRaycastTarget(false);
  return node;
}

void BuildHeader(Node* root, LuckyWheelController& wheel) {
  Node* header = root->CreateChild("rewardHeader");
  header->SetFixed({0.5f, 1}, {700, 130}, {0, -30});
  Node* icon = MenuLook::Icon(header, "rewardImageHeader", "1FA99", 96);
  icon->SetFixed({0.5f, 0.5f}, {130, 130}, {-120, 0});
  Node* text = MenuLook::Label(header, "rewardTextHeader", "", MenuLook::kTitleSize,
                               MenuLook::kAccent, true);
  text->SetFixed({0.5f, 0.5f}, {300, 130}, {80, 0});
  // Both nodes start hidden and empty; the controller gets them to show a prize.
  icon->SetActive(false);
  text->SetActive(false);
  wheel.rewardImageHeader = icon;
  wheel.rewardTextHeader = text;
}

void BuildWheel(Node* root, LuckyWheelController& wheel) {
  const float size = LuckyWheelView::kWheelSize;
  Node* frame = root->CreateChild("wheelFrame");
  // The vertical offsets are fixed numbers, not derived from the sizes: 180 + 900 = 1080 leaves 30
  // before the turn button at 1110, and 1110 + 170 = 1280 leaves 20 before the video panel at
  // 1300. A larger kWheelSize means moving both.
  frame->SetFixed({0.5f, 1}, {size, size}, {0, -180});
  Shape(frame, "wheelRim", "circle", MenuLook::kSurface);
  Node* turning = frame->CreateChild("wheel");
  // The inset of 30 on each side leaves the rim visible as a ring around a turning part 840
  // across. Hub and pointer are children of the frame, not of this node, so they stand still while
  // it turns.
  turning->SetStretch(30, 30, 30, 30);
  wheel.wheelParent = turning;
  wheel.pieceTemplate = LuckyWheelView::kPieceTemplate;

  Node* hub = frame->CreateChild("hub");
  hub->SetFixed({0.5f, 0.5f}, {kHubSize, kHubSize});
  hub->AddImage()->SetSprite("circle");
  hub->image()->SetColor(MenuLook::kBackground);
  hub->image()->SetRaycastTarget(false);
  wheel.spinText =
      MenuLook::Label(hub, "spinText", "", MenuLook::kBodySize, MenuLook::kAccent, true);

  Node* pointer = MenuLook::Icon(frame, "pointer", kPointerIcon, 110);
  pointer->SetFixed({0.5f, 1}, {140, 140}, {0, 40});
}

void BuildTurnButton(Node* root, LuckyWheelController& wheel) {
  Node* turn = root->CreateChild("turnButton");
  turn->SetFixed({0.5f, 1}, kTurnButtonSize, {0, -1110});
  // Invisible, but it is the one surface here that takes the tap: both variants laid over it
  // ignore taps, so a single listener serves them and TurnWheel decides what the tap means.
  turn->AddImage()->SetColor(Color::Clear());
  Button* button = turn->AddButton();
  // The listener holds a handle, so a tap after the controller is gone does nothing. The raw
  // button pointer is fine to hold because the listener belongs to that button.
  BehaviourHandle self = wheel.Handle();
  button->AddListener([self, button] {
    if (auto* controller = static_cast<LuckyWheelController*>(self.Get())) {
      controller->TurnWheel(button);
    }
  });
  wheel.turnButton = turn;

  Node* spin = Shape(turn, "spinButton", "rounded", MenuLook::kAccent);
  wheel.spinTextButton = MenuLook::Label(spin, "spinTextButton", "", MenuLook::kTitleSize,
                                         MenuLook::kAccentText, true);
  wheel.spinButton = spin;

  Node* video = Shape(turn, "watchVideoButton", "rounded", MenuLook::kSurfaceRaised);
  Node* icon = MenuLook::Icon(video, "watchVideoIcon", kVideoIcon, 80);
  icon->SetFixed({0, 0.5f}, {150, 150}, {90, 0});
  Node* label =
      MenuLook::Label(video, "luckyspin_Spin", "", MenuLook::kTitleSize, MenuLook::kText, true);
  label->SetStretch(150, 20, 0, 0);
  wheel.luckyspin_Spin = label;
  wheel.watchVideoButton = video;
}

void BuildVideoSpin(Node* root, LuckyWheelController& wheel) {
  Node* panel = root->CreateChild("videoSpin");
  panel->SetFixed({0.5f, 1}, kVideoSpinSize, {0, -1300});
  Node* title = MenuLook::Label(panel, "luckyspin_free_spin_inTimer", "", MenuLook::kSmallSize,
                                MenuLook::kTextSecondary, true);
  // Title and countdown each get half of the 150-high panel: insets of 75 on opposite sides.
  title->SetStretch(0, 0, 0, kVideoSpinSize.y / 2);
  Node* time = MenuLook::Label(panel, "wheelTimer", "", MenuLook::kBodySize, MenuLook::kText, true);
  time->SetStretch(0, 0, kVideoSpinSize.y / 2, 0);
  // These limits count only while auto-size is on, as for the no-internet message, which may
  // shrink down to 32. The countdown itself turns auto-size off and uses `fontSize`.
  time->text()->SetFontSizeMax(MenuLook::kBodySize);
  time->text()->SetFontSizeMin(32);
  // The timer sits on the panel rather than on the label, so hiding the panel stops the count and
  // showing it sets the count up again.
  auto* timer = panel->AddBehaviour<LuckyWheelTimer>();
  timer->timer = time;
  timer->fontSize = MenuLook::kBodySize;
  wheel.videoSpin = panel;
  wheel.luckyspin_free_spin_inTimer = title;
  wheel.wheelTimer = timer;
}

// Covers the whole stage, header included, so that nothing takes a tap
// while the wheel turns.
void BuildImageBlock(Node* root, LuckyWheelController& wheel) {
  Node* block = root->CreateChild("imageBlock");
  block->SetStretch(-2000, -2000, -2000, -2000);
  // Unlike the images from Shape, this one keeps taking taps although it is clear; that is its
  // whole purpose.
  block->AddImage()->SetColor(Color::Clear());
  block->SetSortingOrder(LuckyWheelView::kBlockSortingOrder);
  block->SetActive(false);
  wheel.imageBlock = block;
}

}  // namespace

void LuckyWheelView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  // Both are needed for a working screen: BuildScreen makes no pieces, it only leaves the piece
  // template's name in the controller.
  engine.RegisterTemplate(kScreenTemplate, &LuckyWheelView::BuildScreen);
  engine.RegisterTemplate(kPieceTemplate, &LuckyWheelView::BuildPiece);
}

Node* LuckyWheelView::BuildScreen(Node* parent) {
  Node* root = parent->CreateChild("LuckyWheel");
  root->SetStretch();
  auto* wheel = root->AddBehaviour<LuckyWheelController>();
  BuildHeader(root, *wheel);
  BuildWheel(root, *wheel);
  BuildTurnButton(root, *wheel);
  BuildVideoSpin(root, *wheel);
  WatchVideoView::BuildStrip(root);
  BuildImageBlock(root, *wheel);
  return root;
}

// A slice centred on the piece's local -x axis (the conic fill starts at
// the left and sweeps 45 degrees clockwise, so it is turned back by half
// a slice); icon and amount stand upright when the piece is at the top.
Node* LuckyWheelView::BuildPiece(Node* parent) {
  Node* piece = parent->CreateChild("Piece");
  piece->SetStretch();
  auto* object = piece->AddBehaviour<PieceObject>();

  Node* slice = Shape(piece, "backgroundImage", "circle", Color::White());
  slice->image()->SetFillMethod(FillMethod::Radial);
  slice->image()->SetFillAmount(1.f / 8.f);
  slice->image()->SetFillOrigin(3);
  slice->SetRotation(22.5f);

  Node* content = piece->CreateChild("content");
  // The box lies along the radius with its 220 side: 300 - 110 = 190 to 300 + 110 = 410, clear of
  // the hub (radius 115) and inside the turning part (radius 420). Changing any of these sizes
  // means checking the others.
  content->SetFixed({0.5f, 0.5f}, {200, 220}, {-kPieceRadius, 0});
  // The top is reached by a turn of -90 degrees from the left, which this 90 cancels to 0.
  content->SetRotation(90);
  Node* icon = MenuLook::Icon(content, "rewardIcon", "1FA99", 72);
  icon->SetFixed({0.5f, 1}, {200, 100}, {0, -10});
  Node* amount = MenuLook::Label(content, "rewardAmount", "", 44, MenuLook::kText, true);
  amount->SetFixed({0.5f, 0}, {200, 100}, {0, 10});
  // Longer amounts shrink from 44 down to 32 instead of leaving the slice.
  amount->text()->SetAutoSize(true);
  amount->text()->SetFontSizeMax(44);
  amount->text()->SetFontSizeMin(32);

  object->backgroundImage = slice;
  object->rewardIcon = icon;
  object->rewardAmount = amount;
  return piece;
}

Node* LuckyWheelView::BuildEntryButton(Node* parent) {
  const Vec2 size{MenuLook::kTouchTarget, MenuLook::kTouchTarget};
  Node* button = MenuLook::ButtonBox(parent, "menuWheelButton", size, MenuLook::kSurfaceRaised);
  button->image()->SetSprite("rounded");
  MenuLook::Icon(button, "menuWheelIcon", kWheelIcon, 80);
  AddEntryBadge(button);
  button->button()->AddListener([] {
    // Looked up at each tap rather than captured, so the button does not depend on the menu that
    // existed when it was built; without a menu the tap does nothing.
    if (MainMenuController* menu = MainMenuController::instance) {
      menu->SoundClick();
      menu->GoToScreen(Screens::luckyWheel);
    }
  });
  return button;
}

// Countdown pill and badge take the same rectangle on the entry's bottom edge, so they cover each
// other if both are active. LuckyWheelButton receives both, along with the timer.
LuckyWheelButton* LuckyWheelView::AddEntryBadge(Node* entry) {
  auto* button = entry->AddBehaviour<LuckyWheelButton>();

  Node* timerPill = Pill(entry, "menuWheelTimer", {200, 52}, MenuLook::kSurface);
  timerPill->SetFixed({0.5f, 0}, {200, 52}, {0, 0});
  Node* time = MenuLook::Label(timerPill, "menuWheelTimerText", "", 34, MenuLook::kText, true);
  time->text()->SetFontSizeMax(34);
  time->text()->SetFontSizeMin(32);
  auto* timer = timerPill->AddBehaviour<LuckyWheelTimer>();
  timer->timer = time;
  timer->fontSize = 34;

  Node* badge = Pill(entry, "spinObj", {200, 52}, MenuLook::kAccent);
  badge->SetFixed({0.5f, 0}, {200, 52}, {0, 0});
  Node* spinText = MenuLook::Label(badge, "menuWheelSpinText", "", 34, MenuLook::kAccentText, true);

  button->spinObj = badge;
  button->luckyWheelTimer = timer;
  button->spinText = spinText;
  return button;
}

}  // namespace marbleth
