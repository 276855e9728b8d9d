#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/LevelProgress.h"
#include "core/QuestionProgress.h"
#include "core/SplitString.h"
#include "platform/Behaviour.h"
#include "platform/Routine.h"

namespace marbleth {

class Letter;
class Node;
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
// The look (GameplayView) builds the node tree and fills the element fields.
// The caller points `questionProgress` (and `levelProgress`) at records that
// outlive the visit and calls InitLevel while the screen is active.
// Leaving the screen (disable) clears the board. Typed keys act as presses:
// a letter presses the first free key of that character (matched without
// regard to case), Backspace the step-back button; both go through the same
// raycast as a tap, so the blocker stops them too.
//
// Hearts, hints and the solve sequence are still placeholders here
// (EnoughLife, SetLifeUIVIP, UpdateChampionHearts, FinishLevel), as are the
// outside services (GameplayStubs). Main thread only.
class Gameplay : public Behaviour {
 public:
  // The one question screen, from its creation on.
  static inline Gameplay* Instance = nullptr;

  static constexpr double kAnswerPause = 1.0;      // seconds before a wrong try is sent back
  static constexpr float kArabicTileFontMax = 65;  // largest label size on a tile, "ar"
  static constexpr float kArabicKeyFontMax = 88;   // largest label size in a cell, "ar"
  static constexpr float kSecondRowY = -55;        // the lower tile row's place in a two-row answer

  ~Gameplay() override;

  // --- the question on screen ---
  LevelProgress* levelProgress = nullptr;
  QuestionProgress* questionProgress = nullptr;
  bool isChampionNow = false;
  bool isFailLevel = false;  // the failure event of this visit was sent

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
  std::string greenSprite = "tile_green";
  std::string yellowSprite = "tile_yellow";

  // --- elements ---
  Node* stepBack = nullptr;            // undo the last letter
  Node* removeAllSelection = nullptr;  // undo every letter that is not green
  Node* imageBlock = nullptr;          // full-screen input blocker
  Node* finger = nullptr;              // the first-question finger hint, when showing
  Node* vipLifeObject = nullptr;       // heart bar
  Node* luckyWheelButton = nullptr;
  Node* videoButton = nullptr;
  Node* bottomButtons = nullptr;  // hint and undo buttons
  Node* back = nullptr;
  Node* shareLink = nullptr;   // the share button
  Node* rateUsBack = nullptr;  // rating strip of a solved question

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // --- set-up of a visit ---
  // Shows `questionProgress`: makes the answer current, creates its board
  // arrays when missing, builds tiles and keys, restores the saved board and
  // sets the undo buttons. A board already shown is cleared first.
  void InitLevel();
  // Tiles of both rows from the row split; separators get half-width tiles
  // that are not slots.
  void CreateTiles(int nlIndex, const SplitString& splitString);
  // One cell with its Letter per key of the question's letters.
  void CreateKeyboard();
  // Cell size and column count of the keyboard grid for `count` keys.
  static void KeyboardLayout(Node* grid, int count);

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

  // --- placeholders of hearts and solving ---
  // True while the question has hearts; otherwise asks for the
  // out-of-hearts pop-up.
  bool EnoughLife();
  void SetLifeUIVIP();
  void UpdateChampionHearts();
  void FinishLevel();

  // The key on the tile of `slot`, or null.
  Letter* LetterOnTile(int slot) const;

 private:
  void PlaceOnTile(Letter* letter, int slot);
  void ReturnToKeyboard(Letter* letter);
  void SetArabicFontMax(Letter* letter, float size) const;
  void RemoveFinger();
  bool SlotHoldsUnlockedLetter(int slot) const;
  Letter* FreeKeyForRestore(Char c, ColorLetterState colour) const;
  void ShowFinishedBoard();
  void ShowRateUsBackIfDue();
  void ClearBoard();
  void EnsureBoardArrays(size_t slots);
  void OnKeyInput(const KeyEvent& event);
  Letter* FreeKeyTyped(Char typed) const;
  void PressButton(Node* buttonNode) const;

  std::vector<Node*> keyCells_;  // keyboard cell of each key, in keyboard order
  RoutineHandle answerRoutine_;  // the pause after a wrong try, while it runs
  int keyListener_ = 0;
};

}  // namespace marbleth
