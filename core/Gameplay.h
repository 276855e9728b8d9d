#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/ColorLetterState.h"
#include "core/LevelProgress.h"
#include "core/LevelsDataBase.h"
#include "core/QuestionProgress.h"
#include "core/SplitString.h"
#include "platform/Behaviour.h"
#include "platform/Routine.h"

namespace marbleth {

class Image;
class Letter;
class LifeTimerController;
class Node;
class Text;
struct KeyEvent;

// The question screen controller: the answer tiles, the keyboard keys
// (Letter) and the play of one question on them. Keys move from the keyboard
// onto the next empty slot and back; a full row is judged letter by letter
// (green: right place, locked; yellow: elsewhere in the answer; grey: not in
// the answer, disabled). A wrong try costs a heart and, after a one-second
// pause in which imageBlock stops every tap, sends the non-green keys back to
// their cells. Every move is written to the question record at once, and
// LoadGameData rebuilds the board from it, so a question shows the same board
// on every visit.
//
// Around the board: the heading, clue and progress bar of the set-up (each
// time the screen becomes active it picks the question from the main menu's
// level and question indices, or the champion quiz's first unsolved one),
// the hint button, the heart bar with its countdown (LifeTimerController),
// and the solve sequence (booking, star, progress and present bars, the
// present's claim, the next button). Leaving the screen (disable) clears
// the board and stops the sequence.
//
// The look (GameplayView) builds the node tree and fills the element
// fields; any element may be missing. Typed keys act as presses: a letter
// presses the first free key of that character (matched without regard to
// case), Backspace the step-back button; both go through the same raycast
// as a tap, so the blocker stops them too. Outside services are reached
// through GameplayServices. Main thread only.
class Gameplay : public Behaviour {
 public:
  // The one question screen, from its creation on.
  static inline Gameplay* Instance = nullptr;

  static constexpr double kAnswerPause = 1.0;      // seconds before a wrong try is sent back
  static constexpr float kArabicTileFontMax = 65;  // largest label size on a tile, "ar"
  static constexpr float kArabicKeyFontMax = 88;   // largest label size in a cell, "ar"
  static constexpr float kSecondRowY = -55;        // the lower tile row's place in a two-row answer
  static constexpr float kClueZoom = 1.5f;         // scale of the enlarged clue
  static constexpr int kFingerSortingOrder = 100;
  static constexpr float kFingerY = -150;  // under the key; above it (+) for the upper row
  static constexpr float kNextLineFontSize = 70;

  ~Gameplay() override;

  // --- the question on screen ---
  LevelProgress* levelProgress = nullptr;
  QuestionProgress* questionProgress = nullptr;
  bool isChampionNow = false;
  bool isFailLevel = false;      // the failure event of this visit was sent
  bool activeLifeTimer = false;  // the heart countdown was started this visit
  bool finishFingerTutorial = false;
  bool isBigImageMode = false;
  bool isLastLevel = false;  // the solve completed the level
  int coinsAnountPresent = 0;
  float textAmountToOpenMaxWidth = 800;

  // --- board ---
  std::vector<Node*> tilesObjects;       // one answer tile per slot, in slot order
  std::vector<Letter*> keyboardObjects;  // the keys in keyboard order
  std::array<Node*, 2> tileParents{};    // upper and lower tile row
  Node* tileMainParent = nullptr;
  Node* keyboardParents = nullptr;  // the keyboard grid
  // Separator characters drawn as half-width tiles; they are not slots.
  std::vector<Char> specialSymbols;
  std::string tileTemplate;              // an answer tile
  std::string specialCharacterTemplate;  // a separator's text
  std::string keyTemplate;               // a keyboard cell with its Letter
  std::string fingerTemplate;            // the first-question finger hint
  // The same hint pointing down, for a key of the keyboard's upper row: an
  // upward finger under it would hide the letter of the key below.
  std::string fingerDownTemplate;
  std::string greenSprite = "tile_green";
  std::string yellowSprite = "tile_yellow";

  // --- heading, clue, level progress ---
  Text* levelNum = nullptr;
  Text* levelProgresText = nullptr;
  Node* progressFill = nullptr;
  Text* emojiText = nullptr;
  Text* categoryText = nullptr;
  Node* imageParent = nullptr;        // the clue panel
  Node* mainGameTransform = nullptr;  // its normal parent
  Node* bigImageBackground = nullptr;

  // --- elements ---
  Node* stepBack = nullptr;            // undo the last letter
  Node* removeAllSelection = nullptr;  // undo every letter that is not green
  Node* imageBlock = nullptr;          // full-screen input blocker
  Node* finger = nullptr;              // the first-question finger hint, when showing
  Node* luckyWheelButton = nullptr;
  Node* videoButton = nullptr;
  Node* bottomButtons = nullptr;  // hint and undo buttons
  Node* back = nullptr;
  Node* shareLink = nullptr;     // the share button
  Node* rateUsBack = nullptr;    // rating strip of a solved question
  Node* rateUsNext = nullptr;    // rating strip after a present
  Node* shareToast = nullptr;    // "copied" note when there is no share sheet
  Text* announcement = nullptr;  // the last try's outcome, a polite live region

  // --- captions localized on activation ---
  Text* nextTextOne = nullptr;
  Text* backText = nullptr;
  Text* ClaimText = nullptr;
  Text* noThanksText = nullptr;

  // --- hints ---
  Node* hintButton = nullptr;
  Node* hintFree = nullptr;
  Text* hintCostFree = nullptr;
  Node* hintCoin = nullptr;
  Text* hintCostCoin = nullptr;

  // --- heart bar ---
  Node* vipLifeObject = nullptr;
  Image* vipLifeFill = nullptr;
  Text* viplifeNum = nullptr;
  Text* hearts_next_life_vip = nullptr;
  Text* vipLifeFull = nullptr;
  LifeTimerController* vipLifeTimer = nullptr;
  Node* outOfHeartsCover = nullptr;  // over the board while no heart is left
  Text* outOfHeartsText = nullptr;

  // --- solve sequence ---
  Node* present = nullptr;  // the present bar
  Node* presentFill = nullptr;
  Node* presentAnim = nullptr;
  Node* presentShine = nullptr;
  Node* imageDark = nullptr;
  Node* coin = nullptr;
  Text* coinAmount = nullptr;
  Node* coinAnimPos = nullptr;
  Node* claim = nullptr;
  Node* claimButtons = nullptr;
  Node* claimButton = nullptr;
  Node* noThanksButton = nullptr;
  Node* next = nullptr;
  Node* buttonsOne = nullptr;
  Node* toUnlockObject = nullptr;
  Text* starAmountToOpen = nullptr;
  Text* textAmountToOpen = nullptr;
  Node* celebImageShine = nullptr;
  Node* finishLevelTransform = nullptr;  // where the star and coins start
  Node* imageToSkip = nullptr;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // --- set-up of a visit ---
  // Localizes the captions, picks the question (champion quiz or the main
  // menu's level and question) and shows it. Nothing is shown when the
  // indices name no question.
  void SetUpScreen();
  void TextsLocalize();
  // Shows `questionProgress`: progress bar, hearts, hint badge, clue, then
  // makes the answer current, creates its board arrays when missing, builds
  // tiles and keys, restores the saved board and sets the undo buttons. A
  // board already shown is cleared first.
  void InitLevel();
  // Tiles of both rows from the row split; separators get half-width tiles
  // that are not slots. Right-to-left answers ("he", "ar") show slot 0 on
  // the right of each row.
  void CreateTiles(int nlIndex, const SplitString& splitString);
  // Shrinks every tile (to squares) when a row would overflow its width.
  void TilesLayout();
  // One cell with its Letter per key of the question's letters, then the
  // first-question finger hint.
  void CreateKeyboard();
  // Cell size and column count of the keyboard grid for `count` keys.
  static void KeyboardLayout(Node* grid, int count);
  // The clue panel: enlarged on its backdrop, or back in place.
  void ImageClick();
  // The answer and the game's link through the share sheet, or onto the
  // clipboard with a visible note where there is none.
  void ShareClick();

  // --- letter play ---
  // A key was pressed: in the keyboard it goes to the next empty slot (and a
  // full row is judged), on a tile it goes back to its cell.
  void OnLetterClick(Letter* letter);
  // Judges the full row; a solve runs FinishLevel, a wrong try
  // WaitBeforeAnswer. Also used by the hint.
  void CheckTry();
  // A wrong try: takes the heart, blocks input for kAnswerPause, then sends
  // the listed keys back to the keyboard.
  Routine WaitBeforeAnswer(std::vector<Letter*> lettersToKeyboardList);
  void StepBack();
  void RemoveAllSelections();
  // Both undo buttons are interactable exactly when a slot holds a letter
  // that is not green.
  void ActiveStepButtons();
  // Puts the saved board back on the freshly made tiles and keys; a solved
  // question is shown finished.
  void LoadGameData();

  // --- hints ---
  // The hint badge: the free hints left, or the coin price.
  void HintHandle();
  // Reveals one slot that is not green with a key of the right character,
  // paid with a free hint or coins (the store opens when coins are short).
  void Hint();
  // Of several (or no) candidate keys for `randomIndex`: the one already on
  // that slot, else the first one in the keyboard, else a misplaced one;
  // never a key correctly placed on another slot. Null when none fits.
  Letter* HintFewLetterLogic(std::vector<Letter*> letters, int randomIndex);

  // --- hearts ---
  // True while the question has hearts; otherwise opens the out-of-hearts
  // pop-up (once while it is open).
  bool EnoughLife();
  // The heart bar and the board's out-of-hearts cover; starts a refill
  // interval or the countdown when needed.
  void SetLifeUIVIP();
  // In the champion quiz every question shares the shown one's hearts.
  void UpdateChampionHearts();

  // --- solve sequence ---
  // The question is solved: books it and runs the sequence to the next
  // button (or the present's claim).
  void FinishLevel();
  void NoThanksClick();
  void ClaimClick(Node* button);
  void NextClick();
  void SkipAnimationButton();
  void LuckyWheelClick();
  void OnUserEarnReward();
  void GetCoinsClaim(int amount);

  // Where the present bar goes on a solve: from and to fill amounts, and
  // whether a present is due, for `questionSolved` (after the solve).
  struct PresentStep {
    float from = 0;
    float to = 0;
    bool due = false;
    bool operator==(const PresentStep&) const = default;
  };
  static PresentStep PresentProgress(int questionSolved, int prizeInterval);
  // The first unsolved question from `start` on, cyclically; -1 when all
  // are solved.
  static int NextUnsolvedIndex(const LevelProgress& level, int start);
  // The smooth step 3u^2 - 2u^3 of u clamped to [0, 1].
  static float SmoothStep(float u);
  // The star milestone event of a star total, or empty.
  static std::string StarMilestoneEvent(int stars);

  // The key on the tile of `slot`, or null.
  Letter* LetterOnTile(int slot) const;
  // The tile of `slot` as the player sees it ("A, right place").
  static std::string AccessibleName(const std::string& letter, ColorLetterState state, bool onTile);

 private:
  bool ChooseQuestion();
  void ShowHeading();
  void ShowLevelProgress(float done, int total);
  void ShowClue();
  void PlaceOnTile(Letter* letter, int slot);
  void ReturnToKeyboard(Letter* letter);
  void SetArabicFontMax(Letter* letter, float size) const;
  void RemoveFinger();
  void ShowFinger();
  bool SlotHoldsUnlockedLetter(int slot) const;
  Letter* FreeKeyForRestore(Char c, ColorLetterState colour) const;
  void ShowFinishedBoard();
  void ShowRateUsBackIfDue();
  void ClearBoard();
  void TearDown();
  void EnsureBoardArrays(size_t slots);
  void ReverseRow(Node* row) const;
  void OnKeyInput(const KeyEvent& event);
  Letter* FreeKeyTyped(Char typed) const;
  void PressButton(Node* buttonNode) const;
  void Announce(const std::string& text);
  void AnnounceSolved(const std::string& answer);
  bool PayForHint();
  void SaveAfterHint();
  int DrawHintSlot() const;

  // solve sequence steps
  void BookRegularSolve(LevelsDataBase& db);
  void ShowNextLevelLine(const LevelsDataBase& db);
  Routine FinishChain();
  Routine ProgressFillUpdate();
  Routine FillPresentBar(float from, float to);
  Routine PresentOpening();
  void ClaimButtonsUI();
  // Draws the present's coins and books them as owed in the player record.
  void OwePresent();
  // The present is paid (claimed, declined or left): no longer owed.
  void SettlePresent() const;
  void PayPresentLeftBehind();
  void ShowOutOfHeartsCover();
  void NextClickUI();
  void FitNextLevelLine();
  void FadeOutAndHide(Node* node);
  void ShowPresentFill(float fill);

  std::vector<Node*> keyCells_;  // keyboard cell of each key, in keyboard order
  RoutineHandle answerRoutine_;  // the pause after a wrong try, while it runs
  RoutineHandle chain_;          // the solve sequence, while it runs
  RoutineHandle progressRoutine_;
  RoutineHandle decline_;  // shows the decline button
  RoutineHandle toast_;
  bool presentDue_ = false;
  bool claimTaken_ = false;       // the present's coins were booked
  bool pauseHeartTaken_ = false;  // a champion pause holds one heart
  int keyListener_ = 0;
};

}  // namespace marbleth
