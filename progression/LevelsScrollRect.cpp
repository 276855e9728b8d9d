#include "progression/LevelsScrollRect.h"

#include <algorithm>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "core/LevelsDataBase.h"
#include "online/GameHelper.h"
#include "platform/Engine.h"
#include "platform/ScrollView.h"
#include "platform/Tween.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "progression/LevelCell.h"
#include "progression/MainMenuController.h"
#include "progression/PopUpManager.h"

namespace marbleth {

namespace {

// The banner's scale while the list is scrolled down, and the scroll position beyond which it
// shrinks.
constexpr float kRateUsSmallScale = 0.7f;
constexpr float kRateUsScrollLimit = 80;

// Compares addresses, not contents, so the pointer must refer to the record inside
// levelProgresses; a copy of a level gives -1.
int IndexInDataBase(const LevelProgress* level) {
  LevelsDataBase* db = Utilities::GetCurrentDataBase();
  if (!db || !level) return -1;
  for (size_t i = 0; i < db->levelProgresses.size(); ++i) {
    if (&db->levelProgresses[i] == level) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

LevelsScrollRect::~LevelsScrollRect() {
  if (Instance == this) Instance = nullptr;
}

void LevelsScrollRect::Awake() {
  Instance = this;
}

void LevelsScrollRect::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void LevelsScrollRect::OnEnable() {
  // The offset first: the list reads its viewport when it picks the cells.
  rateUsShown_ = rateUsMenu && ShouldShowRateUs();
  if (rateUsMenu) rateUsMenu->SetActive(rateUsShown_);
  SetTopOffset(rateUsShown_ ? paddingTopSpace : regularTopSpace);
  if (!isScrollInit) {
    // The pointers refer to elements of the database's own vector, so that vector must not grow or
    // be replaced while this list is in use. Later activations keep them and only redraw.
    _contactList.clear();
    if (LevelsDataBase* db = Utilities::GetCurrentDataBase()) {
      for (LevelProgress& level : db->levelProgresses) _contactList.push_back(&level);
    }
    InitList();
    isScrollInit = true;
  } else {
    ReloadLevels();
  }
}

bool LevelsScrollRect::ShouldShowRateUs() {
  // All conditions must hold together: tutorial finished, enough questions solved, not rated yet,
  // and a live menu that permits the banner. Without a database or a menu the answer is false.
  const GameData& data = GameData::Instance();
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  const MainMenuController* menu = MainMenuController::instance;
  return data.isFinishTutorial && db &&
         db->questionSolved >= FireStoreData::Instance().ratingDialogQuestions && !data.isRateUs &&
         menu && menu->canOpenRateUsMenu;
}

void LevelsScrollRect::InitList() {
  // Runs on first activation and again at the start of each animated scroll. The callbacks hold a
  // bare this, so the list must not call them after this object is gone.
  if (!_recyclableScrollRect) return;
  ScrollView::ListSource source;
  source.itemCount = [this] { return GetItemCount(); };
  source.makeCell = [](Node* content) { return Engine::Get().Instantiate(kCellTemplate, content); };
  source.configureCell = [this](Node* cell, int index) { SetCell(cell, index); };
  ScrollView::ListLayout layout;
  layout.cellExtent = kCellHeight;
  _recyclableScrollRect->SetList(std::move(source), layout);
}

void LevelsScrollRect::SetTopOffset(float offset) {
  if (!_recyclableScrollRect) return;
  // Stretched across the screen; the top inset is measured below the header.
  const float top = std::max(0.f, -offset - headerHeight);
  _recyclableScrollRect->node()->SetStretch(0, 0, top, footerHeight);
}

int LevelsScrollRect::GetItemCount() const {
  return static_cast<int>(_contactList.size());
}

void LevelsScrollRect::SetCell(Node* cell, int index) {
  // The index comes from the list, so one outside _contactList is ignored and leaves the cell as
  // it was.
  if (!cell || index < 0 || index >= GetItemCount()) return;
  if (auto* levelCell = cell->GetBehaviour<LevelCell>())
    levelCell->ConfigureCell(_contactList[index]);
  // Reached for every configured cell; the flag in GameHelper lets only the first one schedule the
  // tutorial.
  OnFirstCellConfigured();
}

void LevelsScrollRect::ReloadLevels() {
  if (_recyclableScrollRect) _recyclableScrollRect->RefreshCells();
}

// ---------------------------------------------------------------- taps

void LevelsScrollRect::LevelClick(LevelProgress* level) {
  if (!level) return;
  SoundController::PlaySound("click");
  if (level->levelState == LevelState::locked) {
    if (PopUpManager* popUps = PopUpManager::Instance) popUps->OpenLevelUnlocked(level);
  } else if (MainMenuController* menu = MainMenuController::instance) {
    // A level that is not in the current database gives -1, which becomes index 0. The index is
    // set before the switch so that it is in place when the next screen appears.
    menu->currentLevelIndex = std::max(0, IndexInDataBase(level));
    menu->GoToScreen(Screens::celebs);
  }
  if (TutorialApplies() && isTutorialActive) EndFingerTutorial();
}

// ---------------------------------------------------------------- finger tutorial

bool LevelsScrollRect::TutorialApplies() const {
  const LevelsDataBase* db = Utilities::GetCurrentDataBase();
  // A missing database counts as no solved questions, so the tutorial still applies then.
  return !GameData::Instance().isFinishTutorial && (!db || db->questionSolved == 0);
}

void LevelsScrollRect::OnFirstCellConfigured() {
  GameHelper* helper = GameHelper::Instance();
  if (!helper || helper->isFingerTutorial) return;
  // Set at once, not when the finger appears, so the other cells configured in this frame do not
  // schedule it again.
  helper->isFingerTutorial = true;
  NodeHandle self = node()->Handle();
  // The list may be gone by the end of the frame. The handle is checked first, so this is touched
  // only while its node still exists.
  Engine::Get().RunAtEndOfFrame([self, this] {
    if (self.Get() && Instance == this) ShowFingerTutorial();
  });
}

void LevelsScrollRect::ShowFingerTutorial() {
  if (!TutorialApplies() || isTutorialActive || !_recyclableScrollRect) return;
  Node* first = _recyclableScrollRect->CellFor(0);
  if (!first) return;
  if (tutorialFingerParent) tutorialFingerParent->SetActive(true);
  // The first cell is drawn (and tapped) above the dimmer.
  first->SetSortingOrder(kTutorialSorting + 1);
  // Kept as a handle because the list may drop the cell before the tutorial ends;
  // EndFingerTutorial then finds null and skips it.
  liftedCell_ = first->Handle();
  if (Engine::Get().templates().Has(fingerPointer)) {
    Node* finger = Engine::Get().Instantiate(fingerPointer, first);
    finger->SetSortingOrder(kTutorialSorting + 2);
    finger_ = finger->Handle();
  }
  isTutorialActive = true;
}

void LevelsScrollRect::EndFingerTutorial() {
  if (Node* finger = finger_.Get()) Engine::Get().Destroy(finger);
  finger_ = {};
  if (Node* cell = liftedCell_.Get()) cell->ClearSortingOrder();
  liftedCell_ = {};
  if (tutorialFingerParent) tutorialFingerParent->SetActive(false);
  isTutorialActive = false;
}

// ---------------------------------------------------------------- scrolling

float LevelsScrollRect::ScrollDistance(float cellHeight, int index, int count) {
  // Stops two cells short of the target, but no further than five cells before the end. With 300
  // high cells and 50 levels, index 10 gives 2400, while index 48 would give 13800 and is held to
  // 13500. Indices below 2 or short lists give a negative distance, and no scroll happens.
  return std::min(cellHeight * static_cast<float>(index - 2),
                  cellHeight * static_cast<float>(count - 5));
}

float LevelsScrollRect::ScrollSeconds(int index, int count) {
  // From one second for the first level to three for the last: index 10 of 50 takes 1 + 2 * 0.2 =
  // 1.4 seconds. An empty list takes one second.
  const float share = count > 0 ? static_cast<float>(index) / static_cast<float>(count) : 0.f;
  return 1.f + 2.f * std::clamp(share, 0.f, 1.f);
}

void LevelsScrollRect::ScrollToLevel(int index) {
  StartRoutine(ScrollRoutine(index));
}

Routine LevelsScrollRect::ScrollRoutine(int index) {
  if (imageBlock) imageBlock->SetActive(true);
  // The lifted cell gets its normal sorting order back before the list is set up again.
  if (isTutorialActive) EndFingerTutorial();
  InitList();
  Node* first = _recyclableScrollRect ? _recyclableScrollRect->CellFor(0) : nullptr;
  const float h = first ? first->Height() : kCellHeight;
  const int n = GetItemCount();
  const float distance = ScrollDistance(h, index, n);
  const float seconds = ScrollSeconds(index, n);
  Engine& engine = Engine::Get();
  const double started = engine.time();
  float reached = 0;
  while (reached < distance && _recyclableScrollRect) {
    co_await NextFrame{};
    const double elapsed = engine.time() - started;
    const float t = std::clamp(static_cast<float>(elapsed / seconds), 0.f, 1.f);
    // Starts and ends slowly: a quarter of the time covers about 0.16 of the distance, half of the
    // time covers half.
    const float eased = 3 * t * t - 2 * t * t * t;
    float offset = distance * eased;
    // Past the planned time the offset becomes exactly the distance, so rounding cannot keep the
    // loop running and the taps blocked.
    if (elapsed > seconds + 0.1) offset = distance;
    // ScrollBy takes a step, not a position, so only the part not yet covered is passed.
    _recyclableScrollRect->ScrollBy({0, offset - reached});
    reached = offset;
  }
  if (imageBlock) imageBlock->SetActive(false);
}

// ---------------------------------------------------------------- rating banner

void LevelsScrollRect::ScrollRectPaddingFix() {
  // Clearing the flag also stops ScrollRectRateUs from scaling the banner; the banner node itself
  // is not hidden here.
  rateUsShown_ = false;
  SetTopOffset(regularTopSpace);
}

void LevelsScrollRect::ScrollRectRateUs() {
  if (!rateUsShown_ || !rateUsMenu || !_recyclableScrollRect || !_recyclableScrollRect->content())
    return;
  // isRegularScale remembers the side of the limit, so a tween starts only when the position
  // crosses 80 and not on every scroll notification. The running tween is killed first so that two
  // do not pull at the same scale.
  const float position = _recyclableScrollRect->content()->anchoredPosition().y;
  if (position <= kRateUsScrollLimit && !isRegularScale) {
    isRegularScale = true;
    Tween::KillAll(rateUsMenu);
    Tween::Scale(rateUsMenu, {1, 1, 1}, 0.3f);
  } else if (position > kRateUsScrollLimit && isRegularScale) {
    isRegularScale = false;
    Tween::KillAll(rateUsMenu);
    Tween::Scale(rateUsMenu, {kRateUsSmallScale, kRateUsSmallScale, 1}, 0.5f);
  }
}

}  // namespace marbleth
