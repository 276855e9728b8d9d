#include "core/Gameplay.h"

#include <algorithm>
#include <cstdint>

#include "common/Utf8.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/GameplayServices.h"
#include "core/Letter.h"
#include "core/LifeTimerController.h"
#include "core/WordleGame.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/Languagecontroller.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

// The character a key stands for, in the form the record's word array stores, so key and slot can
// be compared directly.
Char KeyChar(const Letter* letter) {
  return FirstCodePoint(letter->GetLetter());
}

// Upper case of the letters our keyboards use (Latin with its accented
// letters, Cyrillic); every other character is its own upper case.
Char FoldCase(Char c) {
  // Each range maps by its own offset or parity, and a character outside them falls through
  // unchanged, so digits and uncased scripts still compare equal to themselves.
  if (c >= U'a' && c <= U'z') return c - 0x20;
  // 0xF7 is the division sign in the middle of the accented letters; without the exception it
  // would fold to the multiplication sign 0xD7.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;  // à..þ
  // In these blocks capitals are even and small letters odd, so clearing the low bit gives the
  // capital: 0x105 (ą) becomes 0x104 (Ą).
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c & ~Char{1};
  // Here the parity is the other way round, capitals being odd: 0x142 (ł) is even and becomes
  // 0x141 (Ł), while 0x141 stays as it is.
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;  // а..я
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;  // ѐ..џ
  return c;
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

constexpr int kHebrew = 8;  // interface language indices
constexpr int kArabic = 9;

int SolvedCount(const LevelProgress& level) {
  return static_cast<int>(std::count_if(level.levels.begin(), level.levels.end(),
                                        [](const QuestionProgress& q) { return q.isDone; }));
}

// An empty string counts as blank too, since nothing is found in it. ShowHeading relies on this to
// fall through to the numbered title.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// A separator's tile has its background hidden.
bool IsSeparatorTile(const Node& tile) {
  return tile.image() != nullptr && tile.image()->color().a <= 0.f;
}

void SetOpaque(Node* node) {
  if (node != nullptr && node->canvasGroup() != nullptr) node->canvasGroup()->SetAlpha(1);
}

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again. The pattern must not be empty, or the loop would match forever; the
// callers here pass "{0}".
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

Gameplay::~Gameplay() {
  if (Instance == this) Instance = nullptr;
  // WordleGame holds a plain pointer to the record on screen. It is dropped only while it is still
  // this screen's record, so a question set by someone else is left alone.
  if (questionProgress != nullptr && WordleGame::CurrentQuestion() == questionProgress) {
    WordleGame::SetCurrentQuestion(nullptr);
  }
}

void Gameplay::Awake() {
  Instance = this;
  // A list that was filled before Awake is kept; the game's own list is only the default.
  if (specialSymbols.empty()) {
    specialSymbols.assign(WordleGame::specialSymbols.begin(), WordleGame::specialSymbols.end());
  }
}

void Gameplay::OnEnable() {
  // The returned id is what OnDisable needs to unregister. Without that pairing the captured
  // pointer would go on receiving keys for a hidden screen, and each further visit would add
  // another listener.
  keyListener_ = Engine::Get().AddKeyListener([this](const KeyEvent& e) { OnKeyInput(e); });
  SetUpScreen();
}

void Gameplay::Start() {
  // The keyboard sits midway between the tile area's lower edge and the
  // game area's lower edge (both centred on the game area).
  if (keyboardParents == nullptr || tileMainParent == nullptr || mainGameTransform == nullptr) {
    return;
  }
  // Lower edges lie half a height below the centre. With heights 1600 and 400 and the tile area
  // raised by 200, they are at -800 and -200 + 200 = 0, so the keyboard's centre goes to -400.
  const float mainBottom = -mainGameTransform->Height() * 0.5f;
  const float tilesBottom = -tileMainParent->Height() * 0.5f;
  const float y = (mainBottom + tilesBottom + tileMainParent->anchoredPosition().y) * 0.5f;
  keyboardParents->SetAnchoredPosition({0, y});
}

void Gameplay::OnDisable() {
  // Current() can be null here, unlike the Get() used while playing, so the listener is removed
  // only if there is still an engine. The rest of the clean-up runs either way.
  if (Engine* engine = Engine::Current()) engine->RemoveKeyListener(keyListener_);
  keyListener_ = 0;
  TearDown();
  if (questionProgress != nullptr && WordleGame::CurrentQuestion() == questionProgress) {
    WordleGame::SetCurrentQuestion(nullptr);
  }
}

void Gameplay::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void Gameplay::OnApplicationPause(bool paused) {
  // The champion quiz's hearts are shared; a pause keeps them in step on
  // every question of the quiz.
  if (!isChampionNow || questionProgress == nullptr) return;
  // Only a heart that was there is taken, and only a taken one comes back:
  // a pause with no hearts must not leave -1, which would count as hearts.
  if (paused && questionProgress->lifeNum > 0 && !pauseHeartTaken_) {
    questionProgress->lifeNum -= 1;
    pauseHeartTaken_ = true;
  } else if (!paused && pauseHeartTaken_) {
    questionProgress->lifeNum += 1;
    pauseHeartTaken_ = false;
  } else {
    return;
  }
  UpdateChampionHearts();
}

// ------------------------------------------------------------------ set-up

void Gameplay::SetUpScreen() {
  // Without a player record there is nothing to show; making one here would
  // make it before the save store, which then would not keep it.
  if (GameData::InstanceIfCreated() == nullptr) return;
  TextsLocalize();
  // InitLevel runs only after a successful choice; otherwise the captions are localized and the
  // board is left untouched.
  if (ChooseQuestion()) InitLevel();
}

void Gameplay::TextsLocalize() {
  if (hearts_next_life_vip != nullptr) {
    GameplayServices::Localize(*hearts_next_life_vip, "hearts_next_life");
  }
  if (vipLifeFull != nullptr) GameplayServices::Localize(*vipLifeFull, "hearts_full");
  if (nextTextOne != nullptr) GameplayServices::Localize(*nextTextOne, "next_button");
  if (backText != nullptr) GameplayServices::Localize(*backText, "settings_statistics_back_button");
  if (ClaimText != nullptr) {
    GameplayServices::Localize(
        *ClaimText, "level_completed_claim_button",
        GameplayServices::Suffix(" x", FireStoreData::Instance().multiplePrize));
    ClaimText->SetText(GameplayServices::FixRTLNumbers(ClaimText->text()));
  }
  if (noThanksText != nullptr) GameplayServices::Localize(*noThanksText, "new_level_no");
  if (outOfHeartsText != nullptr)
    GameplayServices::Localize(*outOfHeartsText, "out_of_hearts_title");
  // Picture-only buttons are named in words for screen readers.
  const std::pair<Node*, const char*> named[] = {{stepBack, "button_undo_letter"},
                                                 {removeAllSelection, "button_clear_letters"},
                                                 {hintButton, "button_hint"},
                                                 {shareLink, "button_share"},
                                                 {luckyWheelButton, "button_lucky_wheel"},
                                                 {videoButton, "button_watch_video"}};
  for (const auto& [button, key] : named) {
    if (button != nullptr) button->SetAccessibleName(GameplayServices::Lookup(key));
  }
}

bool Gameplay::ChooseQuestion() {
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (db == nullptr) return false;
  if (GameplayServices::IsChampionEnter()) {
    if (!db->championObject || !db->championObject->levelProgress) return false;
    LevelProgress& quiz = *db->championObject->levelProgress;
    const auto open = std::find_if(quiz.levels.begin(), quiz.levels.end(),
                                   [](const QuestionProgress& q) { return !q.isDone; });
    if (open == quiz.levels.end()) return false;
    isChampionNow = true;
    levelProgress = &quiz;
    questionProgress = &*open;
    if (levelNum != nullptr) GameplayServices::Localize(*levelNum, "champions_quiz_title");
    return true;
  }
  const auto levelIndex = static_cast<size_t>(GameplayServices::CurrentLevelIndex());
  const auto questionIndex = static_cast<size_t>(GameplayServices::CurrentCelebIndex());
  if (GameplayServices::CurrentLevelIndex() < 0 || levelIndex >= db->levelProgresses.size()) {
    return false;
  }
  LevelProgress& level = db->levelProgresses[levelIndex];
  if (GameplayServices::CurrentCelebIndex() < 0 || questionIndex >= level.levels.size())
    return false;
  isChampionNow = false;
  levelProgress = &level;
  questionProgress = &level.levels[questionIndex];
  ShowHeading();
  return true;
}

void Gameplay::ShowHeading() {
  if (levelNum == nullptr || levelProgress == nullptr) return;
  const LevelProgress& level = *levelProgress;
  if (level.isVip && level.titleLang && !level.titleLang->empty()) {
    const std::string code = GameplayServices::LanguageCode();
    auto title = level.titleLang->find(code);
    if (title == level.titleLang->end()) title = level.titleLang->find("en");
    // A level titled in other languages only still gets a heading.
    if (title == level.titleLang->end()) title = level.titleLang->begin();
    const std::string& text = title->second;
    const int language = GameData::Instance().currentLanguage;
    levelNum->SetRightToLeft(language == kHebrew && title->first == code);
    if (levelNum->rightToLeft()) {
      levelNum->SetText(GameplayServices::FixRTLNumbers(text));
    } else if (language == kArabic && title->first == code) {
      levelNum->SetText(GameplayServices::ShapeArabic(text));
    } else {
      levelNum->SetText(text);
    }
    return;
  }
  if (!IsBlank(level.title)) {
    levelNum->SetRightToLeft(false);
    levelNum->SetText(level.title);
    return;
  }
  GameplayServices::Localize(*levelNum, "level_title",
                             GameplayServices::Suffix(" ", level.levelNum));
  levelNum->SetText(GameplayServices::FixRTLNumbers(levelNum->text()));
}

void Gameplay::InitLevel() {
  // Comes before everything else, since tiles and keys are added to their parents and to the
  // pointer lists, and leftovers would shift the slot and key indices.
  ClearBoard();
  isFailLevel = false;
  if (questionProgress == nullptr) return;
  if (levelProgress != nullptr) {
    ShowLevelProgress(static_cast<float>(SolvedCount(*levelProgress)),
                      static_cast<int>(levelProgress->levels.size()));
  }
  SetShown(vipLifeObject, true);
  SetLifeUIVIP();
  activeLifeTimer = true;
  SetShown(buttonsOne, true);
  HintHandle();
  ShowClue();

  // The steps from here build on each other: SetWord gives the row split and fills answerArray,
  // whose size is the number of slots; the arrays must match that size before tiles are filled;
  // and LoadGameData needs both tiles and keys.
  WordleGame::SetCurrentQuestion(questionProgress);
  const SplitString split = WordleGame::SetWord(questionProgress->answer);
  EnsureBoardArrays(WordleGame::answerArray.size());
  CreateTiles(split.splitIndex, split);
  // The key set is made once and then kept in the record. The stored key colours go by position in
  // it, so a fresh set on a later visit would give them to the wrong letters.
  if (!questionProgress->letters) questionProgress->letters = WordleGame::Keyboard();
  const size_t keys = questionProgress->letters->size();
  // A colour list of another length cannot be matched to the keys, so all of them start white
  // again.
  if (!questionProgress->lettersColorState || questionProgress->lettersColorState->size() != keys) {
    questionProgress->lettersColorState =
        std::vector<ColorLetterState>(keys, ColorLetterState::white);
  }
  CreateKeyboard();
  LoadGameData();
  ActiveStepButtons();
}

void Gameplay::ShowLevelProgress(float done, int total) {
  // An empty level gives 0 instead of a division by zero.
  const float share = total > 0 ? done / static_cast<float>(total) : 0.f;
  if (progressFill != nullptr) {
    // The fill is slid left by the missing share rather than resized. At 3 of 10 with a width of
    // 600 it sits at -(600 * 0.7) = -420, and at a full share it sits at 0.
    progressFill->SetAnchoredPosition(
        {-(progressFill->Width() * (1.f - share)), progressFill->anchoredPosition().y});
  }
  if (levelProgresText != nullptr) {
    // The amount may be fractional for the bar, but the label cuts it down to whole questions: 3.7
    // of 10 reads 3/10.
    levelProgresText->SetText(Languagecontroller::LocalDigits(
        std::to_string(static_cast<int>(done)) + "/" + std::to_string(total)));
  }
}

void Gameplay::ShowClue() {
  const QuestionProgress& q = *questionProgress;
  if (emojiText != nullptr) {
    emojiText->SetText(GameplayServices::FixEmojiText(q.questionText, *emojiText));
    // The size table's margins belong to a taller clue box than this panel:
    // its size is kept as the largest, and the pictures fit the panel.
    emojiText->SetMargins({});
    emojiText->SetFontSizeMax(emojiText->fontSize());
    emojiText->SetAutoSize(true);
  }
  GameplayServices::WarmUpCluePictures();
  if (categoryText == nullptr) return;
  const int language = GameData::Instance().currentLanguage;
  categoryText->SetRightToLeft(language == kHebrew);
  categoryText->SetText(language == kArabic ? GameplayServices::ShapeArabic(q.category)
                                            : q.category);
}

void Gameplay::EnsureBoardArrays(size_t slots) {
  QuestionProgress& q = *questionProgress;
  // A board of another length belongs to an earlier answer: start it afresh.
  if (!q.word || q.word->size() != slots) {
    q.word = CharArray(slots, U'\0');
    q.wordColorState.reset();
  }
  // The colours can also be missing or of the wrong length on their own. The saved letters are
  // kept in that case and count as white.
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
    // The split index counts code points of the formatted text, including the '|' that gets no
    // tile. For "RED|CAT" with an index of 3, positions 0 to 2 go to the upper row, 3 is skipped
    // and 4 to 6 go to the lower row.
    if (static_cast<int>(p) >= nlIndex) row = 1;
    const Char c = text[p];
    if (c == U'|') continue;
    Node* tile = engine.Instantiate(tileTemplate, tileParents[static_cast<size_t>(row)]);
    if (tile == nullptr) continue;
    if (row == 0) ++firstRowTiles;
    const bool separator =
        std::find(specialSymbols.begin(), specialSymbols.end(), c) != specialSymbols.end();
    // Only letter tiles enter tilesObjects. That keeps its indices equal to the slots of the
    // record's word, whatever separators stand between them.
    if (!separator) {
      tilesObjects.push_back(tile);
      continue;
    }
    const Vec2 size = tile->sizeDelta();
    // The half width and the clear background are also what TilesLayout goes by: it sums the
    // widths and recognises separators by the invisible image. Both must therefore be set before
    // the layout runs.
    tile->SetSizeDelta({size.x * 0.5f, size.y});
    if (Image* background = tile->image()) background->SetColor(Color::Clear());
    if (Node* character = engine.Instantiate(specialCharacterTemplate, tile)) {
      if (Text* label = character->text()) label->SetText(CodePointToUtf8(c));
    }
  }
  // A one-row answer sits in the middle of the tile area.
  if (firstRowTiles == 0 && tileParents[1] != nullptr) tileParents[1]->SetAnchoredPosition({0, 0});
  TilesLayout();
  if (questionProgress != nullptr &&
      (questionProgress->keyboardLang == "he" || questionProgress->keyboardLang == "ar")) {
    for (Node* r : tileParents) ReverseRow(r);
  }
}

void Gameplay::ReverseRow(Node* row) const {
  if (row == nullptr || row->ChildCount() < 2) return;
  // The last tile to position 0, then the new last to 1, ...: slot 0 ends up
  // on the right.
  const int count = static_cast<int>(row->ChildCount());
  // Traced on A B C: the last tile goes to position 0, giving C A B, then the new last to position
  // 1, giving C B A. Old tiles still awaiting destruction are turned along with the rest, which
  // does not disturb the order of the live ones.
  for (int i = 0; i < count - 1; ++i)
    row->Child(static_cast<size_t>(count - 1))->SetSiblingIndex(i);
}

// Works in two passes: it measures both rows first and resizes afterwards, so the factor comes
// from the untouched widths. If either row lacks its node or layout group, no tile is changed.
void Gameplay::TilesLayout() {
  struct Row {
    Node* node = nullptr;
    float need = 0;
    int tiles = 0;
    int half = 0;
  };
  std::array<Row, 2> rows;
  for (size_t r = 0; r < rows.size(); ++r) {
    Node* node = tileParents[r];
    if (node == nullptr || node->layoutGroup() == nullptr) return;
    Row& row = rows[r];
    row.node = node;
    const LayoutGroup& layout = *node->layoutGroup();
    for (const auto& child : node->Children()) {
      if (!child->ActiveSelf()) continue;
      row.need += child->sizeDelta().x;
      ++row.tiles;
      if (IsSeparatorTile(*child)) ++row.half;
    }
    // Spacing is counted once per tile here, one more than the gaps between them, so a row must
    // fit with one spacing to spare to be left alone.
    row.need += layout.spacing() * static_cast<float>(row.tiles) + layout.padding().left +
                layout.padding().right;
  }
  if (rows[0].need <= rows[0].node->Width() && rows[1].need <= rows[1].node->Width()) return;
  // One factor, taken from the row that needs more, serves both rows, so letters above and below
  // keep the same size. On a tie the upper row is used.
  const Row& widest = rows[1].need > rows[0].need ? rows[1] : rows[0];
  const LayoutGroup& layout = *widest.node->layoutGroup();
  const float free = widest.node->Width() - layout.padding().left - layout.padding().right -
                     layout.spacing() * static_cast<float>(widest.tiles - 1);
  // Separators count as half a tile, and the division by 100 relates the result to whole tiles 100
  // wide. For a width of 1000, spacing 10, no padding and 12 tiles with 2 separators, 890 is free;
  // 890 / 11 / 100 gives about 0.809, so letters become about 81 and separators about 40 wide.
  const float factor =
      free / (static_cast<float>(widest.tiles) - 0.5f * static_cast<float>(widest.half)) / 100.f;
  for (const Row& row : rows) {
    for (const auto& child : row.node->Children()) {
      if (!child->ActiveSelf()) continue;
      const float side = factor * child->sizeDelta().x;
      child->SetSizeDelta({side, side});
    }
  }
}

void Gameplay::CreateKeyboard() {
  const CharArray& letters = *questionProgress->letters;
  KeyboardLayout(keyboardParents, static_cast<int>(letters.size()));
  Engine& engine = Engine::Get();
  for (size_t k = 0; k < letters.size(); ++k) {
    Node* cell = engine.Instantiate(keyTemplate, keyboardParents);
    Letter* letter = cell != nullptr ? cell->GetBehaviourInChildren<Letter>() : nullptr;
    if (letter == nullptr) continue;
    // The position k becomes the key's own index, by which its stored colour and its home cell are
    // found later, even while the key lies on a tile.
    letter->CreateLetter(static_cast<int>(k), CodePointToUtf8(letters[k]));
    keyboardObjects.push_back(letter);
    keyCells_.push_back(cell);
  }
  // Comes last because the finger is hung on one of the keys just made.
  ShowFinger();
}

void Gameplay::ShowFinger() {
  GameData& data = GameData::Instance();
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (finishFingerTutorial || data.isFingerTutorial || db == nullptr || db->questionSolved != 0) {
    return;
  }
  data.isFingerTutorial = true;
  finishFingerTutorial = true;
  const Char first = FirstCodePoint(questionProgress->answer);
  const auto key = std::find_if(keyboardObjects.begin(), keyboardObjects.end(),
                                [first](const Letter* k) { return KeyChar(k) == first; });
  if (key == keyboardObjects.end() || fingerTemplate.empty()) {
    RemoveFinger();
    return;
  }
  // The finger stands outside the keyboard, so that it hides no letter.
  const LayoutGroup* grid = keyboardParents ? keyboardParents->layoutGroup() : nullptr;
  const bool upperRow = grid != nullptr && key - keyboardObjects.begin() < grid->columnCount() &&
                        !fingerDownTemplate.empty();
  finger =
      Engine::Get().Instantiate(upperRow ? fingerDownTemplate : fingerTemplate, (*key)->node());
  if (finger == nullptr) return;
  finger->SetSortingOrder(kFingerSortingOrder);
  finger->SetLocalScale({0.5f, 0.5f, 1});
  finger->SetAnchoredPosition({0, upperRow ? -kFingerY : kFingerY});
}

void Gameplay::KeyboardLayout(Node* grid, int count) {
  if (grid == nullptr || grid->layoutGroup() == nullptr || count <= 0) return;
  // An even number of keys fills two rows. For 20 keys that is 10 columns of 1080 / 10 - 15 = 93;
  // for 12 keys the formula gives 165, and the cap holds the cell at 140.
  const float width = std::min(
      static_cast<float>(GameConsts::REFERENCE_RESOLUTION_WIDTH) / (count * 0.5f) - 15.f, 140.f);
  grid->layoutGroup()->SetCellSize({width, 130});
  // A single key would give 0 columns by integer division, so at least one is kept.
  grid->layoutGroup()->SetColumnCount(std::max(1, count / 2));
}

void Gameplay::ImageClick() {
  GameplayServices::Play("click");
  if (imageParent == nullptr || bigImageBackground == nullptr) return;
  if (isBigImageMode) {
    imageParent->SetLocalScale({1, 1, 1});
    if (mainGameTransform != nullptr) imageParent->SetParent(mainGameTransform, 0);
    bigImageBackground->SetActive(false);
    isBigImageMode = false;
  } else {
    imageParent->SetLocalScale({kClueZoom, kClueZoom, kClueZoom});
    bigImageBackground->SetActive(true);
    imageParent->SetParent(bigImageBackground);
    isBigImageMode = true;
  }
}

void Gameplay::ShareClick() {
  GameplayServices::Play("click");
  if (questionProgress == nullptr) return;
  const std::string text =
      ReplaceAll(GameplayServices::Lookup("share_text"), "{0}", questionProgress->answer);
  const std::string link = FireStoreData::Instance().share_link;
  PlatformServices& services = Platform::Get();
  if (services.share != nullptr && services.share->HasShareSheet()) {
    services.share->ShareText(text, text + " " + link);
    return;
  }
  if (services.clipboard == nullptr) return;
  services.clipboard->SetText(text + " " + link);
  if (shareToast == nullptr) return;
  if (Text* label = shareToast->text()) GameplayServices::Localize(*label, "share_copied");
  shareToast->SetActive(true);
  toast_.Stop();
  toast_ = Utilities::WaitFunction(*this, 2.0, [this] { SetShown(shareToast, false); });
}

void Gameplay::ClearBoard() {
  // Must come before the keys are destroyed: the waiting routine holds pointers to them and would
  // move them once its pause ended.
  answerRoutine_.Stop();
  if (Engine* engine = Engine::Current()) {
    for (Node* row : tileParents) DestroyChildren(*engine, row);
    DestroyChildren(*engine, keyboardParents);
  }
  // These lists hold plain pointers to the nodes handed over for destruction, so they are emptied
  // in the same step.
  tilesObjects.clear();
  keyboardObjects.clear();
  keyCells_.clear();
  finger = nullptr;  // lives inside a key
  if (tileParents[1] != nullptr) tileParents[1]->SetAnchoredPosition({0, kSecondRowY});
  // A visit left during the pause after a wrong try must not leave the next
  // one blocked.
  SetShown(imageBlock, false);
  // A solved board hides these elements. They are shown again and made opaque here, so that every
  // question starts from the same look whatever the last one left behind.
  for (Node* shown :
       {keyboardParents, vipLifeObject, luckyWheelButton, videoButton, bottomButtons}) {
    SetShown(shown, true);
    SetOpaque(shown);
  }
  for (Node* hidden :
       {back, shareLink, rateUsBack, rateUsNext, present, next, claim, coin, imageToSkip,
        celebImageShine, imageDark, presentAnim, presentShine, toUnlockObject, shareToast}) {
    SetShown(hidden, false);
  }
}

void Gameplay::TearDown() {
  PayPresentLeftBehind();
  chain_.Stop();
  progressRoutine_.Stop();
  decline_.Stop();
  GameplayServices::RemoveBackClick("gameplay_no_thanks");
  ClearBoard();
  activeLifeTimer = false;
  if (emojiText != nullptr) emojiText->SetText("");
}

// ------------------------------------------------------------ letter play

void Gameplay::OnLetterClick(Letter* letter) {
  if (letter == nullptr || questionProgress == nullptr || !questionProgress->word) return;
  // Without hearts nothing moves, neither onto a tile nor back to the keyboard.
  if (!EnoughLife()) return;
  QuestionProgress& q = *questionProgress;
  if (letter->IsKeyBoard()) {
    RemoveFinger();
    const int index = WordleGame::NextEmptyIndex();
    // Only a solved board has no empty slot; its keys go nowhere.
    if (index < 0 || static_cast<size_t>(index) >= tilesObjects.size()) return;
    // Moving the key does not write the record; that happens in the next two lines. The key's
    // present colour is stored with the letter, because the restore uses it to find the same key
    // again.
    PlaceOnTile(letter, index);
    (*q.word)[static_cast<size_t>(index)] = KeyChar(letter);
    (*q.wordColorState)[static_cast<size_t>(index)] = letter->GetColorState();
    // Asked only after the slot is written, since the letter just placed has to count towards a
    // full row.
    if (WordleGame::IsFinishTry()) CheckTry();
  } else {
    // The slot is taken before the key is sent home and then emptied in the record, so that tile
    // and record agree again.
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
    // Two indices are needed from here on: the tile index for the slot's colour and the key index
    // for the key's colour. Mixing them up would colour a different letter.
    const auto tile = static_cast<size_t>(letter->GetTileIndex());
    const auto key = static_cast<size_t>(letter->GetKeyBoardIndex());
    // The place is tested before mere presence, as a letter in its right place is also in the
    // answer and would otherwise turn yellow.
    if (WordleGame::LetterCorrent(letter->GetTileIndex())) {
      letter->SetGreen();
      (*q.wordColorState)[tile] = ColorLetterState::green;
      (*q.lettersColorState)[key] = ColorLetterState::green;
    } else if (WordleGame::LetterExists(letter->GetLetter())) {
      letter->SetYellow();
      // Yellow and grey keys are both collected for the way back. Their slot colours are not
      // written here, because WaitBeforeAnswer empties those slots.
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
  // The last heart gone: the board says so at once, not after the pause.
  ShowOutOfHeartsCover();
  // The keys count as back at once, though they stay on their tiles, in
  // their new colours, until the pause is over.
  for (Letter* letter : lettersToKeyboardList) {
    letter->SetIsKeyBoard(true);
    const auto slot = static_cast<size_t>(letter->GetTileIndex());
    (*q.word)[slot] = U'\0';
    (*q.wordColorState)[slot] = ColorLetterState::white;
  }
  Announce(ReplaceAll(GameplayServices::Lookup("announce_wrong_try"), "{0}",
                      std::to_string(std::max(q.lifeNum, 0))));
  if (q.lifeNum < 1 && !isFailLevel) {
    isFailLevel = true;
    GameplayServices::LogEventFailedIn5Tries(q.answer);
  }
  SetShown(imageBlock, true);

  co_await WaitForSeconds{kAnswerPause};

  SetShown(imageBlock, false);
  GameplayServices::Play("error");
  for (Letter* letter : lettersToKeyboardList) ReturnToKeyboard(letter);
  SetLifeUIVIP();
  const int64_t now = GameplayServices::DeviceNow();
  const int64_t untilFull = static_cast<int64_t>(FireStoreData::Instance().minToHeartsRefill) *
                            (GameConsts::LIFE_NUM_VIP - q.lifeNum);
  GameplayServices::UpdateHeartNotification(q.id, q.topicId, now + untilFull);
  UpdateChampionHearts();
}

void Gameplay::StepBack() {
  if (!EnoughLife()) return;
  // Goes by slot order from the end, not by the time of placing: a letter put into an early gap
  // stays while a later slot still holds one that is not green.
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
  // Asked once ahead of the loop, so that a board without hearts leads to a single request for
  // more instead of a run of clicks.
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

// Reads the record, not the tiles, so keys waiting out the pause after a wrong try no longer
// count. Colours are indexed with the word's bound, which holds because EnsureBoardArrays gives
// both the same length.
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
  // A key on a tile is found as its direct child, so reparenting the key is all it takes to occupy
  // or free the tile.
  for (const auto& child : tile->Children()) {
    if (auto* letter = child->GetBehaviour<Letter>()) return letter;
  }
  return nullptr;
}

// The caller must pass a slot within tilesObjects, as there is no check here. The record is left
// to the caller too: OnLetterClick writes it afterwards, while LoadGameData is reading the letter
// from it.
void Gameplay::PlaceOnTile(Letter* letter, int slot) {
  letter->node()->SetParent(tilesObjects[static_cast<size_t>(slot)]);
  letter->node()->SetStretch();
  SetArabicFontMax(letter, kArabicTileFontMax);
  letter->SetIsKeyBoard(false);
  letter->SetTileIndex(slot);
}

// Changes position and state only; the key keeps its colour, so a yellow or grey key still shows
// in the keyboard what was learnt about it.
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
  // Other keyboards keep the label size they were made with, on tiles as well as in cells.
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
  // First pass, the slots. A saved letter needs a free key of the same character and colour; when
  // there is none, or the colour says disabled, the slot is emptied in the record as well, so it
  // can be filled again.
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
    // Taking the key off the keyboard also removes it from the next search. Two equal letters in
    // the word therefore get two different keys.
    PlaceOnTile(key, static_cast<int>(i));
    if (colour == ColorLetterState::yellow) key->SetYellow();
    if (colour == ColorLetterState::green) key->SetGreen();
  }

  const std::vector<ColorLetterState>& keyColours = *q.lettersColorState;
  // Second pass, the keys nobody took: they get back their yellow or disabled look. Keys on tiles
  // are skipped, as they were coloured above.
  for (Letter* key : keyboardObjects) {
    if (!key->IsKeyBoard()) continue;
    const ColorLetterState colour = keyColours[static_cast<size_t>(key->GetKeyBoardIndex())];
    if (colour == ColorLetterState::disable) key->DisableLetter();
    if (colour == ColorLetterState::yellow) key->SetYellow();
  }

  // Judged only after both passes, since slots emptied during the restore must count as open.
  if (WordleGame::IsFinishLevel()) {
    ShowFinishedBoard();
    ShowRateUsBackIfDue();
  }
}

Letter* Gameplay::FreeKeyForRestore(Char c, ColorLetterState colour) const {
  const std::vector<ColorLetterState>& keyColours = *questionProgress->lettersColorState;
  for (Letter* key : keyboardObjects) {
    if (!key->IsKeyBoard() || KeyChar(key) != c) continue;
    // The colour tells equal letters apart. With two A keys, one green and one white, a slot saved
    // as green gets the green one, and the white one stays free to play.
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
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (GameData::Instance().isRateUs || db == nullptr) return;
  if (db->questionSolved < FireStoreData::Instance().ratingDialogQuestions) return;
  if (!GameplayServices::CanOpenRateUsGamePlay()) return;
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
  // With no hearts the board lies under its cover: a typed letter asks for
  // hearts as a tap on the board would.
  if (outOfHeartsCover != nullptr && outOfHeartsCover->ActiveInHierarchy()) {
    PressButton(outOfHeartsCover);
    return;
  }
  if (Letter* key = FreeKeyTyped(typed.front())) PressButton(key->node());
}

Letter* Gameplay::FreeKeyTyped(Char typed) const {
  const Char wanted = FoldCase(typed);
  for (Letter* key : keyboardObjects) {
    // Keys on tiles, keys that cannot be pressed and keys of a hidden keyboard are passed over, so
    // typing never takes a letter back and does nothing on a finished board.
    if (!key->IsKeyBoard() || !key->IsPressable() || !key->node()->ActiveInHierarchy()) continue;
    // Both sides are folded, so a typed "é" finds an "É" key. Accents are not removed: "e" does
    // not find it.
    if (FoldCase(KeyChar(key)) == wanted) return key;
  }
  return nullptr;
}

void Gameplay::PressButton(Node* buttonNode) const {
  // Through the raycast, as a tap at the button's centre: a blocker or a
  // non-interactable button stops it.
  if (buttonNode != nullptr) Engine::Get().ActivateButton(buttonNode->Id());
}

// ---------------------------------------------------------- accessibility

std::string Gameplay::AccessibleName(const std::string& letter, ColorLetterState state,
                                     bool onTile) {
  // Read as they stand, in the interface language: screen readers need the
  // letters in logical order, not shaped or reordered for drawing.
  const char* key = nullptr;
  switch (state) {
    case ColorLetterState::green:
      key = "letter_state_right_place";
      break;
    case ColorLetterState::yellow:
      key = "letter_state_elsewhere";
      break;
    case ColorLetterState::disable:
      key = "letter_state_not_in_answer";
      break;
    case ColorLetterState::white:
      if (!onTile) return letter;
      key = "letter_state_placed";
      break;
  }
  return ReplaceAll(GameplayServices::Lookup(key), "{0}", letter);
}

void Gameplay::AnnounceSolved(const std::string& answer) {
  Announce(ReplaceAll(GameplayServices::Lookup("announce_solved"), "{0}", answer));
}

void Gameplay::Announce(const std::string& text) {
  if (announcement != nullptr) announcement->SetText(text);
}

}  // namespace marbleth
