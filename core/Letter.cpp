#include "core/Letter.h"

#include "core/Gameplay.h"
#include "core/GameplayStubs.h"
#include "platform/Button.h"
#include "platform/Image.h"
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
}

void Letter::OnClick() {
  if (Gameplay::Instance != nullptr) Gameplay::Instance->OnLetterClick(this);
}

void Letter::SoundClick() {
  GameplayStubs::Play("click");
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
}

void Letter::SetYellow() {
  letterColorLetterState = ColorLetterState::yellow;
  if (image == nullptr) return;
  const std::string sprite = ScreenSprite(ColorLetterState::yellow);
  if (!sprite.empty()) image->SetSprite(sprite);
}

void Letter::DisableLetter() {
  letterColorLetterState = ColorLetterState::disable;
  if (button != nullptr) button->SetInteractable(false);
}

std::string Letter::GetLetter() const {
  return label != nullptr ? label->text() : std::string();
}

bool Letter::IsPressable() const {
  return button != nullptr && button->interactable() && image != nullptr && image->raycastTarget();
}

}  // namespace marbleth
