#include "core/GameplayView.h"

#include "core/Gameplay.h"
#include "core/GameplayPopUpsView.h"
#include "core/GameplayServices.h"
#include "core/Letter.h"
#include "core/LifeTimerController.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "rewards/RateUsView.h"

namespace marbleth {

namespace {

constexpr Color kBackground = Color::Hex(0x2B2D5C);
constexpr Color kSurface = Color::Hex(0x3C3F7A);
constexpr Color kSurfaceRaised = Color::Hex(0x4A4E96);
constexpr Color kText = Color::Hex(0xFFFFFF);
constexpr Color kTextSecondary = Color::Hex(0xC9CBEA);
constexpr Color kKey = Color::Hex(0xF4F1E8);
constexpr Color kKeyText = Color::Hex(0x1A1B3A);
constexpr Color kAccent = Color::Hex(0xFFC93C);
constexpr Color kDanger = Color::Hex(0xFF6B6B);
constexpr Color kDim = Color{0, 0, 0, 0.6f};
// Zero alpha, for text that must exist without being seen.
constexpr Color kInvisible = Color{1, 1, 1, 0};

// Places of the solve's elements, from the centre of the screen (which is
// the centre of the game area too): the tiles reach 95 below it, the
// keyboard's top stays 250 below it on every screen.
constexpr float kUnlockLineY = -165;
constexpr float kClaimHeight = 520;
constexpr float kClaimTop = kUnlockLineY - 70;

// A white rounded shape (radius 24) that the tint colours.
constexpr const char* kShape = "tile";
constexpr const char* kBar = "bar";

// The corner radius of a picture, in its pixels: the part nine-slicing keeps.
float CornerOf(const std::string& sprite) {
  if (sprite == kShape) return 24;
  if (sprite == kBar) return 16;
  if (sprite == "panel") return 48;
  return 0;
}

// takesTaps decides whether the picture stops taps or lets them through to what lies below.
// Decoration passes false; buttons and covering layers pass true.
Image* AddPicture(Node* node, const char* sprite, Color colour, bool takesTaps) {
  Image* image = node->AddImage();
  image->SetSprite(sprite);
  image->SetColor(colour);
  image->SetRaycastTarget(takesTaps);
  const float corner = CornerOf(sprite);
  if (corner > 0) image->SetSlice({corner, corner, corner, corner});
  return image;
}

// The size is the upper limit; the text may shrink to 32 to fit its node. A size below 32 would
// put the maximum under the minimum.
Text* AddLabel(Node* node, const std::string& text, float size, Color colour, bool bold,
               TextAlignment alignment = TextAlignment::Center) {
  Text* label = node->AddText();
  label->SetText(text);
  label->SetAutoSize(true);
  label->SetFontSizeMin(32);
  label->SetFontSizeMax(size);
  label->SetFontSize(size);
  label->SetColor(colour);
  label->SetBold(bold);
  label->SetAlignment(alignment);
  return label;
}

Text* MakeLabel(Node* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position,
                const std::string& text, float fontSize, Color colour, bool bold = false,
                TextAlignment alignment = TextAlignment::Center) {
  Node* node = parent->CreateChild(name);
  node->SetFixed(anchor, size, position);
  return AddLabel(node, text, fontSize, colour, bold, alignment);
}

// An emoji picture as text (sprite name such as "2B50").
Text* MakeIcon(Node* parent, const char* name, const char* sprite, Vec2 anchor, float size,
               Vec2 position) {
  return MakeLabel(parent, name, anchor, {size, size}, position,
                   std::string("<sprite name=\"") + sprite + "\">", size * 0.8f, kText);
}

// Text inside a button that only screen readers meet: the renderer names a
// button by its text content.
Node* MakeButton(Node* parent, const char* name, const std::string& caption, Vec2 anchor, Vec2 size,
                 Vec2 position, Color colour = kAccent, Color textColour = kKeyText) {
  Node* node = parent->CreateChild(name);
  node->SetFixed(anchor, size, position);
  AddPicture(node, kShape, colour, true);
  node->AddButton();
  // CaptionOf finds the caption by this name, the button's own plus "Text", so the two must change
  // together.
  Node* label = node->CreateChild(std::string(name) + "Text");
  label->SetStretch(12, 12, 8, 8);
  AddLabel(label, caption, 52, textColour, true);
  return node;
}

// Returns null when the button has no child named in MakeButton's way. Callers here use it on
// buttons fresh from MakeButton, where the child exists.
Text* CaptionOf(Node* button) {
  Node* label = button->Find(button->Name() + "Text");
  return label != nullptr ? label->text() : nullptr;
}

// A layer that fades as a whole.
Node* MakeFading(Node* parent, const char* name) {
  Node* node = parent->CreateChild(name);
  node->AddCanvasGroup();
  return node;
}

// The row is 1040 wide with 10 of padding at each side, which leaves 1020 for the tiles and the
// gaps of 10 between them. Tiles are placed by the layout, so their own positions do not count.
Node* MakeTileRow(Node* parent, const char* name, float y) {
  Node* row = parent->CreateChild(name);
  row->SetFixed({0.5f, 0.5f}, {1040, GameplayView::kTileSize}, {0, y});
  LayoutGroup* layout = row->AddLayoutGroup(LayoutKind::Horizontal);
  layout->SetSpacing(10);
  layout->SetPadding({10, 10, 0, 0});
  layout->SetChildAlignment(TextAlignment::Center);
  return row;
}

// A bar whose fill moves left inside it (the bar clips it).
Node* MakeFillBar(Node* parent, const char* name, const char* fillName, Vec2 anchor, Vec2 size,
                  Vec2 position, Color fillColour) {
  Node* bar = parent->CreateChild(name);
  bar->SetFixed(anchor, size, position);
  AddPicture(bar, kBar, kSurface, false);
  bar->SetMask(true);
  Node* fill = bar->CreateChild(fillName);
  fill->SetFixed({0.5f, 0.5f}, size, {-size.x, 0});
  AddPicture(fill, kBar, fillColour, false);
  return bar;
}

// The bar is set 60 left of the centre to make room for the count beside it: it ends at 260, and
// the text, 180 wide around 360, starts at 270.
void BuildHeader(Node* screen, Gameplay& g) {
  g.levelNum = MakeLabel(screen, "levelNum", {0.5f, 1}, {760, 100}, {0, -60}, "", 80, kText, true);
  Node* bar = MakeFillBar(screen, "progressBar", "progressFill", {0.5f, 1}, {640, 36}, {-60, -200},
                          kAccent);
  g.progressFill = bar->Find("progressFill");
  g.levelProgresText = MakeLabel(screen, "levelProgresText", {0.5f, 1}, {180, 60}, {360, -188}, "",
                                 40, kTextSecondary, true);
  g.back = MakeButton(screen, "back", "<sprite name=\"2B05-FE0F\">", {0, 1}, {132, 132}, {40, -44},
                      kSurfaceRaised, kText);
  g.backText = CaptionOf(g.back);
}

// Unlike the other bars, this one shows its value by cutting the fill picture, not by sliding it,
// so the fill is put back to 0 after MakeFillBar has moved it out of sight. With 3 hearts the
// amount is 0.375, and 8 hearts fill the bar.
void BuildHeartBar(Node* main, Gameplay& g) {
  Node* hearts = MakeFading(main, "vipLifeObject");
  hearts->SetFixed({0.5f, 1}, {600, 150}, {0, 0});
  AddPicture(hearts, kShape, kSurface, false);
  MakeIcon(hearts, "heartIcon", "2764-FE0F", {0, 1}, 80, {20, -8});
  Node* bar = MakeFillBar(hearts, "vipLifeBar", "vipLifeFillSlide", {0.5f, 1}, {320, 36}, {0, -30},
                          kDanger);
  // The fill amount cuts the bar: hearts x 0.125.
  Node* fill = bar->Find("vipLifeFillSlide");
  fill->SetAnchoredPosition({0, 0});
  g.vipLifeFill = fill->image();
  g.vipLifeFill->SetFillMethod(FillMethod::Horizontal);
  g.viplifeNum = MakeLabel(hearts, "viplifeNum", {1, 1}, {120, 80}, {-20, -8}, "", 56, kText, true);
  // The captions sit clear of the panel's rounded border.
  g.hearts_next_life_vip = MakeLabel(hearts, "hearts_next_life_vip", {0, 0}, {380, 56}, {30, 22},
                                     "", 40, kTextSecondary, false, TextAlignment::Left);
  g.vipLifeFull =
      MakeLabel(hearts, "vipLifeFull", {0.5f, 0}, {540, 56}, {0, 22}, "", 40, kTextSecondary);
  Text* timer = MakeLabel(hearts, "vipLifeTimer", {1, 0}, {170, 56}, {-30, 22}, "", 44, kText, true,
                          TextAlignment::Right);
  // A fixed size keeps the countdown from growing and shrinking as its digits change. The
  // controller is given the same 44 as the label.
  timer->SetAutoSize(false);
  auto* countdown = timer->node()->AddBehaviour<LifeTimerController>();
  countdown->timer = timer;
  countdown->fontSize = 44;
  g.vipLifeTimer = countdown;
  g.vipLifeObject = hearts;
}

// The whole panel is a button, so a tap on the clue or its category reaches ImageClick. Its top
// lies 165 below the edge of the main area, 15 clear of the heart bar, which is 150 high.
void BuildClue(Node* main, Gameplay& g) {
  Node* panel = main->CreateChild("imageParent");
  panel->SetFixed({0.5f, 1}, {960, 300}, {0, -165});
  AddPicture(panel, kShape, kSurfaceRaised, true);
  panel->AddButton();
  Node* clue = panel->CreateChild("emojiText");
  // The bottom inset of 100 keeps the emoji above the category line, which stands 28 from the
  // panel's bottom and is 68 high, so it ends at 96.
  clue->SetStretch(24, 24, 12, 100);
  g.emojiText = AddLabel(clue, "", 150, kText, false);
  // Clear of the panel's rounded border, so no letter touches its edge.
  g.categoryText =
      MakeLabel(panel, "categoryText", {0.5f, 0}, {880, 68}, {0, 28}, "", 48, kTextSecondary);
  g.imageParent = panel;
}

void BuildBottom(Node* screen, Gameplay& g) {
  Node* bottom = MakeFading(screen, "bottomButtons");
  bottom->SetFixed({0.5f, 0}, {1040, 180}, {0, 50});
  g.stepBack = MakeButton(bottom, "stepBack", "\u232B", {0.5f, 0.5f}, {160, 150}, {-330, 0},
                          kSurfaceRaised, kText);
  g.removeAllSelection = MakeButton(bottom, "removeAllSelection", "\u2715", {0.5f, 0.5f},
                                    {160, 150}, {330, 0}, kSurfaceRaised, kText);

  Node* hint =
      MakeButton(bottom, "hint", "<sprite name=\"1F4A1\">", {0.5f, 0.5f}, {300, 150}, {0, 0});
  // Pushes the bulb to the left: 150 at the right is the room of the free counter, 140 wide and 10
  // from the edge.
  CaptionOf(hint)->node()->SetStretch(12, 150, 8, 8);
  // The free counter and the coin price lie at the same end of the button and would cover one
  // another. Both nodes go to Gameplay, as hintFree and hintCoin, so that they can be switched
  // separately.
  Node* free = hint->CreateChild("hintFree");
  free->SetFixed({1, 0.5f}, {140, 110}, {-10, 0});
  AddPicture(free, kShape, kKey, false);
  g.hintCostFree = AddLabel(free, "", 56, kKeyText, true);
  Node* paid = hint->CreateChild("hintCoin");
  paid->SetFixed({1, 0.5f}, {150, 110}, {-5, 0});
  AddPicture(paid, kShape, kKey, false);
  MakeIcon(paid, "hintCoinIcon", "1FA99", {0, 0.5f}, 56, {4, 0});
  g.hintCostCoin =
      MakeLabel(paid, "hintCostCoin", {1, 0.5f}, {90, 90}, {-4, 0}, "", 44, kKeyText, true);
  g.hintButton = hint;
  g.hintFree = free;
  g.hintCoin = paid;
  g.bottomButtons = bottom;
}

// Over the tiles and the keyboard while the question has no hearts: the
// board reads as closed, and a tap anywhere on it, a struck-out key too,
// asks for hearts.
void BuildOutOfHeartsCover(Node* main, Gameplay& g) {
  Node* cover = main->CreateChild("outOfHeartsCover");
  cover->SetAnchors({0, 0}, {1, 0.5f});
  cover->SetPivot({0.5f, 0});
  cover->SetSizeDelta({0, 150});
  cover->SetAnchoredPosition({0, 0});
  AddPicture(cover, "", Color::Hex(0x1A1B3A, 0.6f), true);
  cover->AddButton();
  g.outOfHeartsCover = cover;
  MakeIcon(cover, "outOfHeartsIcon", "1F494", {0.5f, 1}, 120, {0, -110});
  g.outOfHeartsText =
      MakeLabel(cover, "outOfHeartsText", {0.5f, 1}, {900, 100}, {0, -230}, "", 64, kText, true);
  cover->SetActive(false);
}

void BuildSolveLayer(Node* main, Gameplay& g) {
  Node* unlock = main->CreateChild("toUnlockObject");
  g.toUnlockObject = unlock;
  // Below the tiles and clear of the keyboard, which is still fading out
  // when the line shows.
  unlock->SetFixed({0.5f, 0.5f}, {1000, 100}, {0, kUnlockLineY});
  LayoutGroup* row = unlock->AddLayoutGroup(LayoutKind::Horizontal);
  row->SetSpacing(16);
  row->SetChildAlignment(TextAlignment::Center);
  g.starAmountToOpen =
      MakeLabel(unlock, "starAmountToOpen", {0.5f, 0.5f}, {120, 90}, {}, "", 64, kAccent, true);
  MakeIcon(unlock, "starIcon", "2B50", {0.5f, 0.5f}, 80, {});
  g.textAmountToOpen = MakeLabel(unlock, "textAmountToOpen", {0.5f, 0.5f}, {700, 90}, {}, "",
                                 Gameplay::kNextLineFontSize, kText, true);

  Node* presentBar = MakeFading(main, "present");
  // Shows once the keyboard has gone, below the line.
  presentBar->SetFixed({0.5f, 0.5f}, {760, 120}, {0, kUnlockLineY - 130});
  Node* bar =
      MakeFillBar(presentBar, "presentBar", "presentFill", {0, 0.5f}, {600, 48}, {20, 0}, kAccent);
  g.presentFill = bar->Find("presentFill");
  MakeIcon(presentBar, "presentIcon", "1F381", {1, 0.5f}, 110, {-10, 0});
  Node* shine = presentBar->CreateChild("presentShine");
  shine->SetFixed({1, 0.5f}, {150, 150}, {10, 0});
  AddPicture(shine, "circle", Color::Hex(0xFFC93C, 0.35f), false);
  g.present = presentBar;
  g.presentShine = shine;

  Node* group = main->CreateChild("buttonsOne");
  group->SetFixed({0.5f, 0.5f}, {1040, 160}, {0, -520});
  g.next = MakeButton(group, "next", "", {0.5f, 0.5f}, {500, 140}, {0, 0});
  g.nextTextOne = CaptionOf(g.next);
  g.buttonsOne = group;

  Node* wheel = MakeFading(main, "luckyWheelButton");
  wheel->SetFixed({0, 1}, {140, 140}, {24, -14});
  AddPicture(wheel, kShape, kSurfaceRaised, true);
  wheel->AddButton();
  MakeIcon(wheel, "wheelIcon", "1F3A1", {0.5f, 0.5f}, 100, {});
  Node* video = MakeFading(main, "videoButton");
  video->SetFixed({1, 1}, {140, 140}, {-24, -14});
  AddPicture(video, kShape, kSurfaceRaised, true);
  video->AddButton();
  MakeIcon(video, "videoIcon", "1F3AC", {0.5f, 0.5f}, 100, {});
  g.luckyWheelButton = wheel;
  g.videoButton = video;
  // In the corner the video button leaves when the solve fades it (and
  // above it): the claim panel takes the middle while the share button shows.
  g.shareLink = MakeButton(main, "shareLink", "<sprite name=\"1F4E4\">", {1, 1}, {140, 140},
                           {-24, -14}, kSurfaceRaised, kText);
}

// The label is a plain placeholder named after the strip; RateUsView::FillStrip works on the strip
// afterwards. The picture takes taps, so they do not fall through to the buttons underneath.
Node* MakeStrip(Node* screen, const char* name) {
  Node* strip = screen->CreateChild(name);
  strip->SetFixed({0.5f, 0}, {1000, 200}, {0, 40});
  AddPicture(strip, kShape, kSurfaceRaised, true);
  MakeLabel(strip, (std::string(name) + "Text").c_str(), {0.5f, 0.5f}, {940, 160}, {}, "", 48,
            kText);
  return strip;
}

void BuildOverlays(Node* screen, Gameplay& g) {
  Node* backdrop = screen->CreateChild("bigImageBackground");
  backdrop->SetStretch();
  AddPicture(backdrop, "", kDim, true);
  backdrop->AddButton();
  g.bigImageBackground = backdrop;

  Node* shine = screen->CreateChild("celebImageShine");
  shine->SetFixed({0.5f, 0.5f}, {900, 900}, {0, 240});
  AddPicture(shine, "circle", Color::Hex(0xFFC93C, 0.3f), false);
  g.celebImageShine = shine;
  Node* solvePoint = screen->CreateChild("finishLevelTransform");
  solvePoint->SetFixed({0.5f, 0.5f}, {10, 10}, {0, 240});
  g.finishLevelTransform = solvePoint;

  Node* dark = MakeFading(screen, "imageDark");
  dark->SetStretch();
  AddPicture(dark, "", kDim, true);
  g.imageDark = dark;
  Node* gift = screen->CreateChild("presentAnim");
  gift->SetFixed({0.5f, 0.5f}, {420, 420}, {0, 160});
  AddLabel(gift, "<sprite name=\"1F381\">", 360, kText, false);
  g.presentAnim = gift;

  Node* coinPlace = screen->CreateChild("coinAnimPos");
  coinPlace->SetFixed({0.5f, 0.5f}, {300, 200}, {0, 260});
  Node* coin = coinPlace->CreateChild("coin");
  coin->SetStretch();
  MakeIcon(coin, "coinIcon", "1FA99", {0, 0.5f}, 160, {0, 0});
  g.coinAmount =
      MakeLabel(coin, "coinAmount", {1, 0.5f}, {140, 120}, {0, 0}, "", 88, kAccent, true);
  g.coin = coin;
  g.coinAnimPos = coinPlace;

  Node* panel = screen->CreateChild("claim");
  // The player still reads the answer and the next-level line above it.
  panel->SetFixed({0.5f, 0.5f}, {960, kClaimHeight}, {0, kClaimTop - kClaimHeight / 2});
  AddPicture(panel, "panel", Color::White(), true);
  Node* buttons = panel->CreateChild("claimButtons");
  buttons->SetStretch();
  g.claimButton = MakeButton(buttons, "claimButton", "", {0.5f, 1}, {760, 150}, {0, -60});
  g.ClaimText = CaptionOf(g.claimButton);
  g.noThanksButton =
      MakeButton(buttons, "noThanksButton", "", {0.5f, 0}, {520, 132}, {0, 60}, kSurface, kText);
  g.noThanksText = CaptionOf(g.noThanksButton);
  g.claim = panel;
  g.claimButtons = buttons;

  g.rateUsBack = MakeStrip(screen, "rateUsBack");
  g.rateUsNext = MakeStrip(screen, "rateUsNext");
  RateUsView::FillStrip(g.rateUsBack, true);
  RateUsView::FillStrip(g.rateUsNext, true);

  Node* toast = screen->CreateChild("shareToast");
  toast->SetFixed({0.5f, 0}, {900, 120}, {0, 300});
  AddPicture(toast, kShape, kKey, false);
  AddLabel(toast, "", 44, kKeyText, true);  // localized when shown
  g.shareToast = toast;

  Node* announcement = screen->CreateChild("announcement");
  announcement->SetFixed({0, 0}, {1, 1});
  g.announcement = announcement->AddText();
  g.announcement->SetFontSize(1);
  g.announcement->SetColor(kInvisible);
  announcement->SetLiveRegion(true);

  Node* skip = screen->CreateChild("imageToSkip");
  skip->SetStretch();
  AddPicture(skip, "", Color::Clear(), true);
  skip->AddButton();
  g.imageToSkip = skip;

  for (Node* hidden : {backdrop, shine, dark, gift, coin, panel, g.noThanksButton, g.rateUsBack,
                       g.rateUsNext, toast, skip}) {
    hidden->SetActive(false);
  }
}

void Wire(Gameplay& g) {
  Gameplay* gameplay = &g;
  g.stepBack->button()->AddListener([gameplay] { gameplay->StepBack(); });
  g.removeAllSelection->button()->AddListener([gameplay] { gameplay->RemoveAllSelections(); });
  g.hintButton->button()->AddListener([gameplay] { gameplay->Hint(); });
  g.imageParent->button()->AddListener([gameplay] { gameplay->ImageClick(); });
  g.bigImageBackground->button()->AddListener([gameplay] { gameplay->ImageClick(); });
  g.shareLink->button()->AddListener([gameplay] { gameplay->ShareClick(); });
  g.next->button()->AddListener([gameplay] { gameplay->NextClick(); });
  g.noThanksButton->button()->AddListener([gameplay] { gameplay->NoThanksClick(); });
  Node* claim = g.claimButton;
  g.claimButton->button()->AddListener([gameplay, claim] { gameplay->ClaimClick(claim); });
  g.imageToSkip->button()->AddListener([gameplay] { gameplay->SkipAnimationButton(); });
  g.luckyWheelButton->button()->AddListener([gameplay] { gameplay->LuckyWheelClick(); });
  g.outOfHeartsCover->button()->AddListener([gameplay] { gameplay->EnoughLife(); });
  g.back->button()->AddListener([] { GameplayServices::BackClick(); });
  g.videoButton->button()->AddListener([] {
    GameplayServices::Play("click");
    GameplayServices::OpenWatchVideo();
  });
}

}  // namespace

void GameplayView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(kTemplate, &GameplayView::Build);
  engine.RegisterTemplate(kTileTemplate, &GameplayView::BuildTile);
  engine.RegisterTemplate(kSpecialCharacterTemplate, &GameplayView::BuildSpecialCharacter);
  engine.RegisterTemplate(kKeyTemplate, &GameplayView::BuildKey);
  engine.RegisterTemplate(kFingerTemplate, &GameplayView::BuildFinger);
  engine.RegisterTemplate(kFingerDownTemplate, &GameplayView::BuildFingerDown);
  GameplayPopUpsView::RegisterTemplates();
}

Node* GameplayView::BuildTile(Node* parent) {
  Node* tile = parent->CreateChild("tile");
  tile->SetFixed({0.5f, 0.5f}, {kTileSize, kTileSize});
  // Tiles let taps through; the keys are what the player presses.
  AddPicture(tile, kShape, kSurface, false);
  return tile;
}

// Fills whichever node it is put in and starts without text, so whoever creates it sets the
// character.
Node* GameplayView::BuildSpecialCharacter(Node* parent) {
  Node* node = parent->CreateChild("specialCharacter");
  node->SetStretch();
  Text* text = node->AddText();
  text->SetAutoSize(true);
  text->SetFontSizeMax(72);
  text->SetColor(kText);
  text->SetBold(true);
  return node;
}

// Returns the outer cell, while the Letter behaviour sits on its child "letter"; code that
// instantiates a key has to look for it there. The cell gets no size of its own here.
Node* GameplayView::BuildKey(Node* parent) {
  // The cell stays in the grid; only the letter inside it moves.
  Node* cell = parent->CreateChild("keyCell");
  Node* key = cell->CreateChild("letter");
  key->SetStretch();
  Image* image = AddPicture(key, kShape, kKey, true);
  Button* button = key->AddButton();
  Node* label = key->CreateChild("label");
  label->SetStretch(4, 4, 4, 4);
  Text* text = label->AddText();
  text->SetAutoSize(true);
  text->SetFontSizeMin(32);
  text->SetFontSizeMax(80);
  text->SetColor(kKeyText);
  text->SetBold(true);
  // The colour's mark in the top right corner.
  Node* mark = key->CreateChild("mark");
  mark->SetFixed({1, 1}, {40, 40}, {-4, -2});
  Text* markText = mark->AddText();
  markText->SetFontSize(34);
  markText->SetBold(true);
  markText->SetColor(kKeyText);
  // A thin bar, 70 by 6, tilted across the key. It is hidden until Letter, which gets the node,
  // shows it.
  Node* strike = key->CreateChild("strike");
  strike->SetFixed({0.5f, 0.5f}, {70, 6});
  strike->SetRotation(-20);
  AddPicture(strike, "", Color::Hex(0x9A9CB8), false);
  strike->SetActive(false);

  auto* letter = key->AddBehaviour<Letter>();
  letter->label = text;
  letter->image = image;
  letter->button = button;
  letter->mark = markText;
  letter->strike = strike;
  // Remembers the sprite the key starts with, so it has to be read after AddPicture has set it.
  letter->whiteSprite = image->sprite();
  // Two listeners on one button, the sound added ahead of the action.
  button->AddListener([letter] { letter->SoundClick(); });
  button->AddListener([letter] { letter->OnClick(); });
  return cell;
}

namespace {

Node* MakeFinger(Node* parent, const char* sprite) {
  Node* finger = parent->CreateChild("finger");
  finger->SetFixed({0.5f, 0.5f}, {220, 220});
  finger->SetIgnoreLayout(true);
  AddLabel(finger, std::string("<sprite name=\"") + sprite + "\">", 180, kText, false);
  return finger;
}

}  // namespace

Node* GameplayView::BuildFinger(Node* parent) {
  return MakeFinger(parent, "1F446");
}

Node* GameplayView::BuildFingerDown(Node* parent) {
  return MakeFinger(parent, "1F447");
}

Node* GameplayView::Build(Node* parent) {
  RegisterTemplates();

  Node* screen = parent->CreateChild(kTemplate);
  screen->SetStretch();
  AddPicture(screen, "", kBackground, false);
  auto* gameplay = screen->AddBehaviour<Gameplay>();

  BuildHeader(screen, *gameplay);
  Node* main = screen->CreateChild("mainGameTransform");
  main->SetStretch(0, 0, kHeaderHeight, kBottomHeight);
  gameplay->mainGameTransform = main;
  BuildHeartBar(main, *gameplay);
  BuildClue(main, *gameplay);

  Node* tiles = main->CreateChild("tileMainParent");
  tiles->SetFixed({0.5f, 0.5f}, {1040, 230}, {0, 20});
  Node* upper = MakeTileRow(tiles, "tileRow0", 55);
  Node* lower = MakeTileRow(tiles, "tileRow1", Gameplay::kSecondRowY);

  Node* keyboard = MakeFading(main, "keyboardParents");
  keyboard->SetFixed({0.5f, 0.5f}, {1060, 290}, {0, -400});
  LayoutGroup* grid = keyboard->AddLayoutGroup(LayoutKind::Grid);
  grid->SetGridSpacing({10, 12});
  grid->SetChildAlignment(TextAlignment::Center);

  BuildOutOfHeartsCover(main, *gameplay);
  BuildSolveLayer(main, *gameplay);
  BuildBottom(screen, *gameplay);
  BuildOverlays(screen, *gameplay);
  for (Node* hidden : {gameplay->back, gameplay->shareLink, gameplay->next, gameplay->present,
                       gameplay->toUnlockObject}) {
    hidden->SetActive(false);
  }

  // Last child: above the whole board.
  Node* block = screen->CreateChild("imageBlock");
  block->SetStretch();
  AddPicture(block, "", Color::Clear(), true);
  block->SetActive(false);
  // The skip area takes the taps the blocker holds back during a solve.
  gameplay->imageToSkip->SetAsLastSibling();

  gameplay->tileMainParent = tiles;
  gameplay->tileParents = {upper, lower};
  gameplay->keyboardParents = keyboard;
  gameplay->tileTemplate = kTileTemplate;
  gameplay->specialCharacterTemplate = kSpecialCharacterTemplate;
  gameplay->keyTemplate = kKeyTemplate;
  gameplay->fingerTemplate = kFingerTemplate;
  gameplay->fingerDownTemplate = kFingerDownTemplate;
  gameplay->greenSprite = kShape;
  gameplay->yellowSprite = kShape;
  gameplay->imageBlock = block;
  Wire(*gameplay);
  return screen;
}

}  // namespace marbleth
