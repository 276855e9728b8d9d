#include "core/GameplayView.h"

#include "core/Gameplay.h"
#include "core/Letter.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace marbleth {

namespace {

constexpr Color kBackground = Color::Hex(0x2B2D5C);
constexpr Color kTile = Color::Hex(0x3C3F7A);
constexpr Color kKey = Color::Hex(0xF4F1E8);
constexpr Color kKeyText = Color::Hex(0x1A1B3A);
constexpr Color kButton = Color::Hex(0xFFC93C);

Image* AddPicture(Node* node, const char* sprite, Color colour, bool takesTaps) {
  Image* image = node->AddImage();
  image->SetSprite(sprite);
  image->SetColor(colour);
  image->SetRaycastTarget(takesTaps);
  return image;
}

Node* MakeButton(Node* parent, const char* name, const char* caption, Vec2 anchor, Vec2 size,
                 Vec2 position) {
  Node* node = parent->CreateChild(name);
  node->SetFixed(anchor, size, position);
  AddPicture(node, name, kButton, true);
  node->AddButton();
  Node* label = node->CreateChild(std::string(name) + "Text");
  label->SetStretch(8, 8, 8, 8);
  Text* text = label->AddText();
  text->SetText(caption);
  text->SetAutoSize(true);
  text->SetFontSizeMax(48);
  text->SetColor(kKeyText);
  text->SetBold(true);
  return node;
}

Node* MakeTileRow(Node* parent, const char* name, float y) {
  Node* row = parent->CreateChild(name);
  row->SetFixed({0.5f, 0.5f}, {1040, GameplayView::kTileSize}, {0, y});
  LayoutGroup* layout = row->AddLayoutGroup(LayoutKind::Horizontal);
  layout->SetSpacing(10);
  layout->SetPadding({10, 10, 0, 0});
  layout->SetChildAlignment(TextAlignment::Center);
  return row;
}

}  // namespace

void GameplayView::RegisterTemplates() {
  Engine& engine = Engine::Get();
  engine.RegisterTemplate(kTemplate, &GameplayView::Build);
  engine.RegisterTemplate(kTileTemplate, &GameplayView::BuildTile);
  engine.RegisterTemplate(kSpecialCharacterTemplate, &GameplayView::BuildSpecialCharacter);
  engine.RegisterTemplate(kKeyTemplate, &GameplayView::BuildKey);
}

Node* GameplayView::BuildTile(Node* parent) {
  Node* tile = parent->CreateChild("tile");
  tile->SetFixed({0.5f, 0.5f}, {kTileSize, kTileSize});
  AddPicture(tile, "tile_white", kTile, false);
  return tile;
}

Node* GameplayView::BuildSpecialCharacter(Node* parent) {
  Node* node = parent->CreateChild("specialCharacter");
  node->SetStretch();
  Text* text = node->AddText();
  text->SetAutoSize(true);
  text->SetFontSizeMax(72);
  text->SetColor(Color::White());
  text->SetBold(true);
  return node;
}

Node* GameplayView::BuildKey(Node* parent) {
  // The cell stays in the grid; only the letter inside it moves.
  Node* cell = parent->CreateChild("keyCell");
  Node* key = cell->CreateChild("letter");
  key->SetStretch();
  Image* image = AddPicture(key, "key_white", kKey, true);
  Button* button = key->AddButton();
  Node* label = key->CreateChild("label");
  label->SetStretch(4, 4, 4, 4);
  Text* text = label->AddText();
  text->SetAutoSize(true);
  text->SetFontSizeMin(20);
  text->SetFontSizeMax(80);
  text->SetColor(kKeyText);
  text->SetBold(true);

  auto* letter = key->AddBehaviour<Letter>();
  letter->label = text;
  letter->image = image;
  letter->button = button;
  letter->whiteSprite = image->sprite();
  button->AddListener([letter] { letter->SoundClick(); });
  button->AddListener([letter] { letter->OnClick(); });
  return cell;
}

Node* GameplayView::Build(Node* parent) {
  RegisterTemplates();

  Node* screen = parent->CreateChild(kTemplate);
  screen->SetStretch();
  AddPicture(screen, "", kBackground, false);

  Node* main = screen->CreateChild("mainGameTransform");
  main->SetStretch();

  Node* hearts = main->CreateChild("vipLifeObject");
  hearts->SetFixed({0.5f, 1}, {600, 80}, {0, -200});
  AddPicture(hearts, "vipLifeObject", kTile, false);
  Node* wheel = MakeButton(main, "luckyWheelButton", "", {0, 1}, {140, 140}, {110, -200});
  Node* video = MakeButton(main, "videoButton", "", {1, 1}, {140, 140}, {-110, -200});

  Node* tiles = main->CreateChild("tileMainParent");
  tiles->SetFixed({0.5f, 1}, {1040, 230}, {0, -780});
  Node* upper = MakeTileRow(tiles, "tileRow0", 55);
  Node* lower = MakeTileRow(tiles, "tileRow1", Gameplay::kSecondRowY);

  Node* keyboard = main->CreateChild("keyboardParents");
  keyboard->SetFixed({0.5f, 0.5f}, {1060, 290}, {0, -300});
  LayoutGroup* grid = keyboard->AddLayoutGroup(LayoutKind::Grid);
  grid->SetGridSpacing({10, 12});
  grid->SetChildAlignment(TextAlignment::Center);

  Node* bottom = main->CreateChild("bottomButtons");
  bottom->SetFixed({0.5f, 0}, {1040, 180}, {0, 200});
  Node* stepBack = MakeButton(bottom, "stepBack", "<", {0.5f, 0.5f}, {150, 150}, {-170, 0});
  Node* removeAll =
      MakeButton(bottom, "removeAllSelection", "<<", {0.5f, 0.5f}, {150, 150}, {170, 0});

  Node* backButton = MakeButton(main, "back", "<", {0, 1}, {120, 120}, {90, -90});
  Node* share = MakeButton(main, "shareLink", "", {0.5f, 0}, {400, 140}, {0, 420});
  Node* rateUs = main->CreateChild("rateUsBack");
  rateUs->SetFixed({0.5f, 0}, {1000, 200}, {0, 200});
  AddPicture(rateUs, "rateUsBack", kKey, true);
  for (Node* hidden : {backButton, share, rateUs}) hidden->SetActive(false);

  // Last child: above the whole board.
  Node* block = screen->CreateChild("imageBlock");
  block->SetStretch();
  AddPicture(block, "", Color::Clear(), true);
  block->SetActive(false);

  auto* gameplay = screen->AddBehaviour<Gameplay>();
  gameplay->tileMainParent = tiles;
  gameplay->tileParents = {upper, lower};
  gameplay->keyboardParents = keyboard;
  gameplay->tileTemplate = kTileTemplate;
  gameplay->specialCharacterTemplate = kSpecialCharacterTemplate;
  gameplay->keyTemplate = kKeyTemplate;
  gameplay->stepBack = stepBack;
  gameplay->removeAllSelection = removeAll;
  gameplay->imageBlock = block;
  gameplay->vipLifeObject = hearts;
  gameplay->luckyWheelButton = wheel;
  gameplay->videoButton = video;
  gameplay->bottomButtons = bottom;
  gameplay->back = backButton;
  gameplay->shareLink = share;
  gameplay->rateUsBack = rateUs;
  stepBack->button()->AddListener([gameplay] { gameplay->StepBack(); });
  removeAll->button()->AddListener([gameplay] { gameplay->RemoveAllSelections(); });
  return screen;
}

}  // namespace marbleth
