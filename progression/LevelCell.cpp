/*
 * Draws one level into an already built map cell and passes taps on to the level list.
 * ConfigureCell stores the level and LoadCell redraws from it, first hiding the parts that depend
 * on the state and then showing those of the current one. The same cell can be given another level
 * later, so whatever one state changes, such as the face's alpha or the smallest title size, the
 * others set again. Bar colours and icon names come from LevelsScrollRect::Instance and are left
 * alone while there is none.
 */
#include "progression/LevelCell.h"

#include <string>

#include "core/LevelProgress.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "progression/ClueText.h"
#include "progression/LevelTitle.h"
#include "progression/LevelsScrollRect.h"

namespace marbleth {

namespace {

void SetAlpha(Node* node, float alpha) {
  if (!node || !node->image()) return;
  Color c = node->image()->color();
  c.a = alpha;
  node->image()->SetColor(c);
}

void SetActive(Node* node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

void LevelCell::ConfigureCell(LevelProgress* level) {
  levelProgress = level;
  LoadCell();
}

void LevelCell::LoadCell() {
  if (!levelProgress) return;
  LevelProgress& level = *levelProgress;
  if (levelText && levelText->text()) LevelTitle::Show(*levelText->text(), level);
  if (emojiText) {
    // A level without questions gets an empty clue, which also clears the one drawn before.
    const std::string clue = level.levels.empty() ? std::string() : level.levels[0].questionText;
    ClueText::Show(*emojiText, clue, EmojiTextType::mainMenu, clueCentre);
  }
  // Everything tied to a state is switched off first, so nothing of the previous level remains.
  // The crown node vip follows isVip alone, whatever the state.
  SetActive(progressionObject, false);
  SetActive(lockObject, false);
  SetActive(coins, false);
  SetActive(vip, level.isVip);
  switch (level.levelState) {
    case LevelState::progress:
      ShowProgress(false);
      break;
    case LevelState::done:
      ShowProgress(true);
      break;
    case LevelState::locked:
      ShowLocked();
      break;
  }
  if (bgImage && bgImage->button()) {
    Button& button = *bgImage->button();
    button.RemoveAllListeners();
    // The listener captures the level rather than the cell, so a tap reports the level that was
    // drawn together with it.
    LevelProgress* shown = levelProgress;
    button.AddListener([shown] {
      if (LevelsScrollRect* list = LevelsScrollRect::Instance) list->LevelClick(shown);
    });
  }
}

void LevelCell::ShowProgress(bool done) {
  const LevelProgress& level = *levelProgress;
  // Full alpha is set explicitly because the cell may have been dimmed by an earlier done or
  // locked level.
  SetAlpha(bgImage, done ? kDimmedAlpha : 1.f);
  SetActive(progressionObject, true);
  const LevelsScrollRect* list = LevelsScrollRect::Instance;
  if (progressFill && progressFill->image() && list) {
    progressFill->image()->SetColor(done ? list->doneBar : list->progressBar);
  }
  if (icon && icon->text() && list) {
    std::string tag = "<sprite name=\"";
    tag += done ? list->doneIcon : list->progressIcon;
    tag += "\">";
    icon->text()->SetText(tag);
  }
  const int total = static_cast<int>(level.levels.size());
  if (progressFill) {
    const float width = progressFill->sizeDelta().x;
    const float share = total > 0 ? static_cast<float>(level.doneCount) / total : 0.f;
    // Done always shows a full bar, whatever doneCount says. Otherwise 3 of 12 on a 380 wide bar
    // gives -380 * 0.75 = -285.
    const float x = done ? 0.f : -width * (1.f - share);
    progressFill->SetAnchoredPosition({x, progressFill->anchoredPosition().y});
  }
  if (progressionText && progressionText->text()) {
    Text& text = *progressionText->text();
    if (done) {
      Languagecontroller::Localize(text, Languagecontroller::level_progress_done);
    } else {
      // The same text node also shows the localized done wording, so the direction is set again
      // for the count.
      text.SetRightToLeft(false);
      text.SetText(Languagecontroller::LocalDigits(std::to_string(level.doneCount) + "/" +
                                                   std::to_string(total)));
    }
  }
  // Undoes the smaller minimum that ShowLocked may have left on this title.
  if (levelText && levelText->text()) levelText->text()->SetFontSizeMin(kMinTitleSize);
}

void LevelCell::ShowLocked() {
  const LevelProgress& level = *levelProgress;
  SetAlpha(bgImage, kDimmedAlpha);
  SetActive(lockObject, true);
  if (starAmount && starAmount->text())
    starAmount->text()->SetText(Languagecontroller::LocalDigits(level.starAmount));
  if (starTransform) {
    // A threshold of three digits needs more room: at 100 and above the star's offset becomes 0
    // instead of 16.9.
    const float x = level.starAmount < 100 ? kStarIconX : 0.f;
    starTransform->SetAnchoredPosition({x, starTransform->anchoredPosition().y});
  }
  SetActive(coins, true);
  if (coinsAmount && coinsAmount->text())
    coinsAmount->text()->SetText(Languagecontroller::LocalDigits(level.coinAmount));
  if (levelText && levelText->text()) levelText->text()->SetFontSizeMin(kMinLockedTitleSize);
}

}  // namespace marbleth
