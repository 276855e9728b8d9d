#pragma once
#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace marbleth {

class ScrollView;
struct LevelProgress;

// The level map's list: the data source of a recycling scroll list over the
// levels of the current database, so that only the cells in view exist.
// Reachable as Instance while the main menu is loaded.
//
// First activation: takes the database's level list (`_contactList`, the
// records themselves, which the player record owns for the whole scene)
// and sets the list up; later activations redraw the live cells. Also runs
// the finger tutorial of a new player and the scroll to a level.
class LevelsScrollRect : public Behaviour {
 public:
  static inline LevelsScrollRect* Instance = nullptr;
  static constexpr float kCellHeight = 300;  // one level's slot, gaps included
  static constexpr const char* kCellTemplate = "levelCell";
  static constexpr const char* kFingerTemplate = "fingerPointer";
  // Above the tutorial's dimmer: the lifted first cell, then the finger.
  static constexpr int kTutorialSorting = 500;

  ScrollView* _recyclableScrollRect = nullptr;
  std::vector<LevelProgress*> _contactList;
  Node* imageBlock = nullptr;  // takes every tap while the list scrolls by itself
  // Top of the list, from the top of the canvas, with and without the
  // rating banner above it.
  float paddingTopSpace = -713;
  float regularTopSpace = -484;
  float headerHeight = 0;  // the menu frame's header above this screen
  float footerHeight = 0;  // left free below the list
  Node* rateUsMenu = nullptr;
  std::string fingerPointer = kFingerTemplate;
  Node* tutorialFingerParent = nullptr;  // the dimmer over the screen
  // Bar colour and icon (emoji sprite name) of progress and done cells.
  Color progressBar = Color::Hex(0xFFC93C);
  std::string progressIcon = "2B50";
  Color doneBar = Color::Hex(0x2FBF71);
  std::string doneIcon = "2705";
  bool isTutorialActive = false;
  bool isScrollInit = false;
  bool isRegularScale = true;

  ~LevelsScrollRect() override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  int GetItemCount() const;
  void SetCell(Node* cell, int index);
  // A tap on a level's cell.
  void LevelClick(LevelProgress* level);
  // Draws every live cell again from its level.
  void ReloadLevels();
  // Scrolls smoothly so that the level at `index` comes into view, with
  // taps blocked meanwhile.
  void ScrollToLevel(int index);
  // The list's top offset back to the regular one.
  void ScrollRectPaddingFix();
  // The list's scroll notification: shrinks the rating banner while the
  // list is scrolled down and grows it back near the top.
  void ScrollRectRateUs();

  // Whether the rating banner is to be shown above the list.
  static bool ShouldShowRateUs();
  Node* finger() const { return finger_.Get(); }
  // The distance and duration of ScrollToLevel for a cell height, a target
  // index and a level count.
  static float ScrollDistance(float cellHeight, int index, int count);
  static float ScrollSeconds(int index, int count);

 private:
  void InitList();
  void SetTopOffset(float offset);
  void OnFirstCellConfigured();
  void ShowFingerTutorial();
  void EndFingerTutorial();
  bool TutorialApplies() const;
  Routine ScrollRoutine(int index);

  NodeHandle finger_;
  NodeHandle liftedCell_;
  bool rateUsShown_ = false;
};

}  // namespace marbleth
