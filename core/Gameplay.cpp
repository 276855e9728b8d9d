#include "core/Gameplay.h"

#include <algorithm>
#include <cstdint>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/GameplayStubs.h"
#include "core/Letter.h"
#include "core/Utf8.h"
#include "core/WordleGame.h"
#include "platform/Engine.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

Char KeyChar(const Letter* letter) {
  return FirstCodePoint(letter->GetLetter());
}

// Upper case of the letters our keyboards use (Latin with its accented
// letters, Cyrillic); every other character is its own upper case.
Char FoldCase(Char c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~Char{1};
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ
  return c;
}

const LevelsDataBase* CurrentDataBase() {
  const GameData& data = GameData::Instance();
  for (const LevelsDataBase& db : data.levelsDataBase) {
    if (db.dataBase == data.currentDataBase) return &db;
  }
  return nullptr;
}

void SetShown(Node* node, bool shown) {
  if (node != nullptr) node->SetActive(shown);
}

void DestroyChildren(Engine& engine, Node* parent) {
  if (parent == nullptr) return;
  for (const auto& child : parent->Children()) {
    // Inactive at once, so that the layout and the rows' counts skip it until
    // the deferred destroy.
    child->SetActive(false);
    engine.Destroy(child.get());
  }
}

}  // namespace

Gameplay::~Gameplay() {
  if (Instance == this) Instance = nullptr;
  if (questionProgress != nullptr && WordleGame::CurrentQuestion() == questionProgress) {
    WordleGame::SetCurrentQuestion(nullptr);
  }
}

void Gameplay::Awake() {
  Instance = this;
  if (specialSymbols.empty()) {
    specialSymbols.assign(WordleGame::specialSymbols.begin(), WordleGame::specialSymbols.end());
  }
}

void Gameplay::OnEnable() {
  keyListener_ = Engine::Get().AddKeyListener([this](const KeyEvent& e) { OnKeyInput(e); });
}

void Gameplay::OnDisable() {
  if (Engine* engine = Engine::Current()) engine->RemoveKeyListener(keyListener_);
  keyListener_ = 0;
  ClearBoard();
  if (questionProgress != nullptr && WordleGame::CurrentQuestion() == questionProgress) {
    WordleGame::SetCurrentQuestion(nullptr);
  }
}

void Gameplay::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// ------------------------------------------------------------------ set-up

void Gameplay::InitLevel() {
  ClearBoard();
  isFailLevel = false;
  if (questionProgress == nullptr) return;
  WordleGame::SetCurrentQuestion(questionProgress);
  const SplitString split = WordleGame::SetWord(questionProgress->answer);
  EnsureBoardArrays(WordleGame::answerArray.size());
  CreateTiles(split.splitIndex, split);
  if (!questionProgress->letters) questionProgress->letters = WordleGame::Keyboard();
  const size_t keys = questionProgress->letters->size();
  if (!questionProgress->lettersColorState || questionProgress->lettersColorState->size() != keys) {
    questionProgress->lettersColorState =
        std::vector<ColorLetterState>(keys, ColorLetterState::white);
  }
  CreateKeyboard();
  LoadGameData();
  ActiveStepButtons();
}

void Gameplay::EnsureBoardArrays(size_t slots) {
  QuestionProgress& q = *questionProgress;
  // A board of another length belongs to an earlier answer: start it afresh.
  if (!q.word || q.word->size() != slots) {
    q.word = CharArray(slots, U'\0');
    q.wordColorState.reset();
  }
  if (!q.wordColorState || q.wordColorState->size() != slots) {
    q.wordColorState = std::vector<ColorLetterState>(slots, ColorLetterState::white);
  }
}

void Gameplay::CreateTiles(int nlIndex, const SplitString& splitString) {
  tilesObjects.clear();
  Engine& engine = Engine::Get();
  const std::u32string text = Utf8ToCodePoints(splitString.formatedStr);
  int row = 0;
  int firstRowTiles = 0;
  for (size_t p = 0; p < text.size(); ++p) {
    if (static_cast<int>(p) >= nlIndex) row = 1;
    const Char c = text[p];
    if (c == U'|') continue;
    Node* tile = engine.Instantiate(tileTemplate, tileParents[static_cast<size_t>(row)]);
    if (tile == nullptr) continue;
    if (row == 0) ++firstRowTiles;
    const bool separator =
        std::find(specialSymbols.begin(), specialSymbols.end(), c) != specialSymbols.end();
    if (!separator) {
      tilesObjects.push_back(tile);
      continue;
    }
    const Vec2 size = tile->sizeDelta();
    tile->SetSizeDelta({size.x * 0.5f, size.y});
    if (Image* background = tile->image()) background->SetColor(Color::Clear());
    if (Node* character = engine.Instantiate(specialCharacterTemplate, tile)) {
      if (Text* label = character->text()) label->SetText(CodePointToUtf8(c));
    }
  }
  // A one-row answer sits in the middle of the tile area.
  if (firstRowTiles == 0 && tileParents[1] != nullptr) tileParents[1]->SetAnchoredPosition({0, 0});
}

void Gameplay::CreateKeyboard() {
  const CharArray& letters = *questionProgress->letters;
  KeyboardLayout(keyboardParents, static_cast<int>(letters.size()));
  Engine& engine = Engine::Get();
  for (size_t k = 0; k < letters.size(); ++k) {
    Node* cell = engine.Instantiate(keyTemplate, keyboardParents);
    Letter* letter = cell != nullptr ? cell->GetBehaviourInChildren<Letter>() : nullptr;
    if (letter == nullptr) continue;
    letter->CreateLetter(static_cast<int>(k), CodePointToUtf8(letters[k]));
    keyboardObjects.push_back(letter);
    keyCells_.push_back(cell);
  }
}

void Gameplay::KeyboardLayout(Node* grid, int count) {
  if (grid == nullptr || grid->layoutGroup() == nullptr || count <= 0) return;
  const float width = std::min(
      static_cast<float>(GameConsts::REFERENCE_RESOLUTION_WIDTH) / (count * 0.5f) - 15.f, 140.f);
  grid->layoutGroup()->SetCellSize({width, 130});
  grid->layoutGroup()->SetColumnCount(std::max(1, count / 2));
}

void Gameplay::ClearBoard() {
  answerRoutine_.Stop();
  if (Engine* engine = Engine::Current()) {
    for (Node* row : tileParents) DestroyChildren(*engine, row);
    DestroyChildren(*engine, keyboardParents);
  }
  tilesObjects.clear();
  keyboardObjects.clear();
  keyCells_.clear();
  finger = nullptr;  // lives inside a key
  if (tileParents[1] != nullptr) tileParents[1]->SetAnchoredPosition({0, kSecondRowY});
  // A visit left during the pause after a wrong try must not leave the next
  // one blocked.
  SetShown(imageBlock, false);
  for (Node* shown :
       {keyboardParents, vipLifeObject, luckyWheelButton, videoButton, bottomButtons}) {
    SetShown(shown, true);
  }
  for (Node* hidden : {back, shareLink, rateUsBack}) SetShown(hidden, false);
}

// ------------------------------------------------------------ letter play

void Gameplay::OnLetterClick(Letter* letter) {
  if (letter == nullptr || questionProgress == nullptr || !questionProgress->word) return;
  if (!EnoughLife()) return;
  QuestionProgress& q = *questionProgress;
  if (letter->IsKeyBoard()) {
    RemoveFinger();
    const int index = WordleGame::NextEmptyIndex();
    // Only a solved board has no empty slot; its keys go nowhere.
    if (index < 0 || static_cast<size_t>(index) >= tilesObjects.size()) return;
    PlaceOnTile(letter, index);
    (*q.word)[static_cast<size_t>(index)] = KeyChar(letter);
    (*q.wordColorState)[static_cast<size_t>(index)] = letter->GetColorState();
    if (WordleGame::IsFinishTry()) CheckTry();
  } else {
    const auto slot = static_cast<size_t>(letter->GetTileIndex());
    ReturnToKeyboard(letter);
    if (slot < q.word->size()) {
      (*q.word)[slot] = U'\0';
      (*q.wordColorState)[slot] = ColorLetterState::white;
    }
  }
  ActiveStepButtons();
}

void Gameplay::CheckTry() {
  QuestionProgress& q = *questionProgress;
  std::vector<Letter*> lettersToKeyboardList;
  for (size_t slot = 0; slot < tilesObjects.size(); ++slot) {
    Letter* letter = LetterOnTile(static_cast<int>(slot));
    if (letter == nullptr) continue;
    const auto tile = static_cast<size_t>(letter->GetTileIndex());
    const auto key = static_cast<size_t>(letter->GetKeyBoardIndex());
    if (WordleGame::LetterCorrent(letter->GetTileIndex())) {
      letter->SetGreen();
      (*q.wordColorState)[tile] = ColorLetterState::green;
      (*q.lettersColorState)[key] = ColorLetterState::green;
    } else if (WordleGame::LetterExists(letter->GetLetter())) {
      letter->SetYellow();
      lettersToKeyboardList.push_back(letter);
      (*q.lettersColorState)[key] = ColorLetterState::yellow;
    } else {
      lettersToKeyboardList.push_back(letter);
      (*q.lettersColorState)[key] = ColorLetterState::disable;
      letter->DisableLetter();
    }
  }
  if (WordleGame::IsFinishLevel()) {
    FinishLevel();
  } else {
    answerRoutine_ = StartRoutine(WaitBeforeAnswer(std::move(lettersToKeyboardList)));
  }
}

Routine Gameplay::WaitBeforeAnswer(std::vector<Letter*> lettersToKeyboardList) {
  QuestionProgress& q = *questionProgress;
  GameData::Instance().totalFails += 1;
  q.lifeNum -= 1;
  // The keys count as back at once, though they stay on their tiles, in
  // their new colours, until the pause is over.
  for (Letter* letter : lettersToKeyboardList) {
    letter->SetIsKeyBoard(true);
    const auto slot = static_cast<size_t>(letter->GetTileIndex());
    (*q.word)[slot] = U'\0';
    (*q.wordColorState)[slot] = ColorLetterState::white;
  }
  if (q.lifeNum < 1 && !isFailLevel) {
    isFailLevel = true;
    GameplayStubs::LogEventFailedIn5Tries(q.answer);
  }
  SetShown(imageBlock, true);

  co_await WaitForSeconds{kAnswerPause};

  SetShown(imageBlock, false);
  GameplayStubs::Play("error");
  for (Letter* letter : lettersToKeyboardList) ReturnToKeyboard(letter);
  SetLifeUIVIP();
  const IClock* clock = Platform::Get().clock;
  const int64_t now = clock != nullptr ? clock->NowUnixSeconds() : 0;
  const int64_t untilFull = static_cast<int64_t>(FireStoreData::Instance().minToHeartsRefill) *
                            (GameConsts::LIFE_NUM_VIP - q.lifeNum);
  GameplayStubs::UpdateHeartNotification(q.id, q.topicId, now + untilFull);
  UpdateChampionHearts();
}

void Gameplay::StepBack() {
  if (!EnoughLife()) return;
  for (int slot = static_cast<int>(tilesObjects.size()) - 1; slot >= 0; --slot) {
    if (!SlotHoldsUnlockedLetter(slot)) continue;
    if (Letter* letter = LetterOnTile(slot)) {
      letter->OnClick();
      break;
    }
  }
  ActiveStepButtons();
}

void Gameplay::RemoveAllSelections() {
  if (!EnoughLife()) return;
  for (int slot = static_cast<int>(tilesObjects.size()) - 1; slot >= 0; --slot) {
    if (!SlotHoldsUnlockedLetter(slot)) continue;
    if (Letter* letter = LetterOnTile(slot)) letter->OnClick();
  }
  ActiveStepButtons();
}

void Gameplay::ActiveStepButtons() {
  bool any = false;
  for (int slot = 0; slot < static_cast<int>(tilesObjects.size()) && !any; ++slot) {
    any = SlotHoldsUnlockedLetter(slot);
  }
  for (Node* undo : {stepBack, removeAllSelection}) {
    if (undo != nullptr && undo->button() != nullptr) undo->button()->SetInteractable(any);
  }
}

bool Gameplay::SlotHoldsUnlockedLetter(int slot) const {
  if (questionProgress == nullptr || !questionProgress->word || slot < 0) return false;
  const auto i = static_cast<size_t>(slot);
  const CharArray& word = *questionProgress->word;
  const auto& colours = *questionProgress->wordColorState;
  return i < word.size() && word[i] != U'\0' && colours[i] != ColorLetterState::green;
}

Letter* Gameplay::LetterOnTile(int slot) const {
  if (slot < 0 || static_cast<size_t>(slot) >= tilesObjects.size()) return nullptr;
  Node* tile = tilesObjects[static_cast<size_t>(slot)];
  for (const auto& child : tile->Children()) {
    if (auto* letter = child->GetBehaviour<Letter>()) return letter;
  }
  return nullptr;
}

void Gameplay::PlaceOnTile(Letter* letter, int slot) {
  letter->node()->SetParent(tilesObjects[static_cast<size_t>(slot)]);
  letter->node()->SetStretch();
  SetArabicFontMax(letter, kArabicTileFontMax);
  letter->SetIsKeyBoard(false);
  letter->SetTileIndex(slot);
}

void Gameplay::ReturnToKeyboard(Letter* letter) {
  const auto key = static_cast<size_t>(letter->GetKeyBoardIndex());
  if (key < keyCells_.size()) {
    letter->node()->SetParent(keyCells_[key]);
    letter->node()->SetStretch();
  }
  SetArabicFontMax(letter, kArabicKeyFontMax);
  letter->SetIsKeyBoard(true);
}

void Gameplay::SetArabicFontMax(Letter* letter, float size) const {
  if (questionProgress == nullptr || questionProgress->keyboardLang != "ar") return;
  if (letter->label != nullptr) letter->label->SetFontSizeMax(size);
}

void Gameplay::RemoveFinger() {
  if (finger == nullptr) return;
  Engine::Get().Destroy(finger);
  finger = nullptr;
}

// ---------------------------------------------------------------- restore

void Gameplay::LoadGameData() {
  if (questionProgress == nullptr || !questionProgress->word) return;
  QuestionProgress& q = *questionProgress;
  CharArray& word = *q.word;
  std::vector<ColorLetterState>& colours = *q.wordColorState;
  for (size_t i = 0; i < word.size() && i < tilesObjects.size(); ++i) {
    const ColorLetterState colour = colours[i];
    if (colour == ColorLetterState::white && word[i] == U'\0') continue;
    Letter* key =
        colour == ColorLetterState::disable ? nullptr : FreeKeyForRestore(word[i], colour);
    if (key == nullptr) {
      colours[i] = ColorLetterState::white;
      word[i] = U'\0';
      continue;
    }
    PlaceOnTile(key, static_cast<int>(i));
    if (colour == ColorLetterState::yellow) key->SetYellow();
    if (colour == ColorLetterState::green) key->SetGreen();
  }

  const std::vector<ColorLetterState>& keyColours = *q.lettersColorState;
  for (Letter* key : keyboardObjects) {
    if (!key->IsKeyBoard()) continue;
    const ColorLetterState colour = keyColours[static_cast<size_t>(key->GetKeyBoardIndex())];
    if (colour == ColorLetterState::disable) key->DisableLetter();
    if (colour == ColorLetterState::yellow) key->SetYellow();
  }

  if (WordleGame::IsFinishLevel()) {
    ShowFinishedBoard();
    ShowRateUsBackIfDue();
  }
}

Letter* Gameplay::FreeKeyForRestore(Char c, ColorLetterState colour) const {
  const std::vector<ColorLetterState>& keyColours = *questionProgress->lettersColorState;
  for (Letter* key : keyboardObjects) {
    if (!key->IsKeyBoard() || KeyChar(key) != c) continue;
    if (keyColours[static_cast<size_t>(key->GetKeyBoardIndex())] == colour) return key;
  }
  return nullptr;
}

void Gameplay::ShowFinishedBoard() {
  for (Node* hidden :
       {keyboardParents, vipLifeObject, luckyWheelButton, videoButton, bottomButtons}) {
    SetShown(hidden, false);
  }
  SetShown(back, true);
  SetShown(shareLink, true);
}

void Gameplay::ShowRateUsBackIfDue() {
  const LevelsDataBase* db = CurrentDataBase();
  if (GameData::Instance().isRateUs || db == nullptr) return;
  if (db->questionSolved < FireStoreData::Instance().ratingDialogQuestions) return;
  if (!GameplayStubs::canOpenRateUsGamePlay) return;
  SetShown(rateUsBack, true);
}

// ------------------------------------------------------------- typed keys

void Gameplay::OnKeyInput(const KeyEvent& event) {
  if (!event.down) return;
  if (event.key == "Backspace") {
    PressButton(stepBack);
    return;
  }
  const std::u32string typed = Utf8ToCodePoints(event.key);
  if (typed.size() != 1) return;
  if (Letter* key = FreeKeyTyped(typed.front())) PressButton(key->node());
}

Letter* Gameplay::FreeKeyTyped(Char typed) const {
  const Char wanted = FoldCase(typed);
  for (Letter* key : keyboardObjects) {
    if (!key->IsKeyBoard() || !key->IsPressable() || !key->node()->ActiveInHierarchy()) continue;
    if (FoldCase(KeyChar(key)) == wanted) return key;
  }
  return nullptr;
}

void Gameplay::PressButton(Node* buttonNode) const {
  // Through the raycast, as a tap at the button's centre: a blocker or a
  // non-interactable button stops it.
  if (buttonNode != nullptr) Engine::Get().ActivateButton(buttonNode->Id());
}

// ------------------------------------------- placeholders: hearts, solving

bool Gameplay::EnoughLife() {
  if (questionProgress == nullptr) return false;
  if (questionProgress->lifeNum != 0) return true;
  GameplayStubs::OpenOutOfHearts();
  return false;
}

void Gameplay::SetLifeUIVIP() {
  GameplayStubs::Record("SetLifeUIVIP");
}

void Gameplay::UpdateChampionHearts() {
  GameplayStubs::Record("UpdateChampionHearts");
}

void Gameplay::FinishLevel() {
  GameplayStubs::Record("FinishLevel");
}

}  // namespace marbleth
