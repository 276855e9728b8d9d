#include "core/Letter.h"

#include "content/GameData.h"
#include "core/Gameplay.h"
#include "core/GameplayServices.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace marbleth {

namespace {

// The tile picture of the question screen for a colour, or empty when no
// screen is up.
std::string ScreenSprite(ColorLetterState state) {
  const Gameplay* screen = Gameplay::Instance;
  if (screen == nullptr) return {};
  return state == ColorLetterState::green ? screen->greenSprite : screen->yellowSprite;
}

}  // namespace

void Letter::CreateLetter(int currentIndex, const std::string& text) {
  keyBoardindex = currentIndex;
  if (label != nullptr) label->SetText(text);
  if (button != nullptr) button->SetInteractable(true);
  if (image != nullptr) {
    image->SetRaycastTarget(true);
    image->SetSprite(whiteSprite);
  }
  letterColorLetterState = ColorLetterState::white;
  isKeyBoard = true;
  RefreshState();
}

void Letter::OnClick() {
  if (Gameplay::Instance != nullptr) Gameplay::Instance->OnLetterClick(this);
}

void Letter::SoundClick() {
  GameplayServices::Play("click");
}

void Letter::SetGreen() {
  // Switched off by its picture no longer catching taps rather than by a
  // non-interactable button, which would draw the key greyed: taps now pass
  // through to the tile below.
  if (image != nullptr) {
    image->SetRaycastTarget(false);
    const std::string sprite = ScreenSprite(ColorLetterState::green);
    if (!sprite.empty()) image->SetSprite(sprite);
  }
  letterColorLetterState = ColorLetterState::green;
  RefreshState();
}

void Letter::SetYellow() {
  letterColorLetterState = ColorLetterState::yellow;
  if (image != nullptr) {
    const std::string sprite = ScreenSprite(ColorLetterState::yellow);
    if (!sprite.empty()) image->SetSprite(sprite);
  }
  RefreshState();
}

void Letter::DisableLetter() {
  letterColorLetterState = ColorLetterState::disable;
  if (button != nullptr) button->SetInteractable(false);
  RefreshState();
}

void Letter::SetIsKeyBoard(bool value) {
  isKeyBoard = value;
  RefreshState();
}

void Letter::SetTileIndex(int index) {
  tileIndex = index;
  RefreshState();
}

void Letter::RefreshState() {
  const ColorLetterState state = letterColorLetterState;
  // The high-contrast setting swaps green and yellow for blue and orange,
  // which stay apart for players who cannot tell green from yellow.
  const GameData* record = GameData::InstanceIfCreated();
  const bool highContrast = record != nullptr && record->highContrast;
  if (image != nullptr) {
    image->SetColor(
        state == ColorLetterState::green     ? (highContrast ? kHighContrastGreen : greenColor)
        : state == ColorLetterState::yellow  ? (highContrast ? kHighContrastYellow : yellowColor)
        : state == ColorLetterState::disable ? disableColor
                                             : keyColor);
  }
  if (label != nullptr) {
    label->SetColor(state == ColorLetterState::disable ? disableTextColor : keyTextColor);
  }
  // Colour is never the only sign: a check mark, a dot, a strike.
  if (mark != nullptr) {
    mark->SetText(state == ColorLetterState::green    ? "\u2713"
                  : state == ColorLetterState::yellow ? "\u2022"
                                                      : "");
  }
  if (strike != nullptr) strike->SetActive(state == ColorLetterState::disable);
  if (node() != nullptr) {
    node()->SetAccessibleName(Gameplay::AccessibleName(GetLetter(), state, !isKeyBoard));
  }
}

std::string Letter::GetLetter() const {
  return label != nullptr ? label->text() : std::string();
}

bool Letter::IsPressable() const {
  return button != nullptr && button->interactable() && image != nullptr && image->raycastTarget();
}

}  // namespace marbleth
