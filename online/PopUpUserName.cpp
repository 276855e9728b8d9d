/*
 * Runs the pop-up in which the player enters a leaderboard name. Start fills in the texts and the
 * current name, then connects the buttons and the field to the handlers. Typed text and dice names
 * both pass through OnValueChange, which filters them, while OnDeselect makes them upper case.
 * OKButton checks the result, saves it in GameData, refreshes the leaderboard screen and closes;
 * Exit closes without saving.
 */
#include "online/PopUpUserName.h"

#include "content/GameData.h"
#include "online/EventsManager.h"
#include "online/UserNameRules.h"
#include "online/UserNamesData.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "progression/MainMenuController.h"

namespace marbleth {

// Each node is optional: a missing button or field just leaves its part unconnected.
void PopUpUserName::Start() {
  PopUp::Start();
  Languagecontroller::Localize(leaderboard_choose_name_title,
                               Languagecontroller::leaderboard_choose_name_title);
  Languagecontroller::Localize(leaderboard_choose_name_description,
                               Languagecontroller::leaderboard_choose_name_description);
  Languagecontroller::Localize(leaderboard_choose_name_button,
                               Languagecontroller::leaderboard_choose_name_button);
  Languagecontroller::Localize(leaderboard_choose_name_note,
                               Languagecontroller::leaderboard_choose_name_note);
  if (TextInput* field = Field()) {
    std::string placeholder =
        Languagecontroller::Lookup(Languagecontroller::leaderboard_choose_name_placeholder);
    // Arabic text is shaped before it goes to the placeholder, which is set directly on the field
    // and not through Localize.
    if (Languagecontroller::CurrentLanguage() == Languagecontroller::kArabic) {
      placeholder = Languagecontroller::ShapeArabic(placeholder);
    }
    field->SetPlaceholder(placeholder);
  }

  const std::string& name = GameData::Instance().userName;
  // "default" marks a player who has not chosen a name, so the field starts empty and the
  // placeholder can show.
  SetFieldText(name == "default" ? std::string() : name);
  if (placeHolderBG) placeHolderBG->SetActive(false);

  if (exitButton && exitButton->button()) exitButton->button()->AddListener([this] { Exit(); });
  if (okButton && okButton->button()) okButton->button()->AddListener([this] { OKButton(); });
  if (diceButton && diceButton->button()) {
    diceButton->button()->AddListener([this] { GenerateRandomName(); });
  }
  if (TextInput* field = Field()) {
    // Clears earlier listeners first, so the field never calls a handler twice for one event.
    field->RemoveAllListeners();
    field->AddValueChangedListener([this](const std::string& value) { OnValueChange(value); });
    field->AddEndEditListener([this](const std::string& value) { OnDeselect(value); });
    field->AddSubmitListener([this](const std::string&) { OKButton(); });
    field->Focus();  // the caret goes to the end of the name
  }
}

TextInput* PopUpUserName::Field() const {
  // Null when the node is missing and also when it carries no text input, so callers test the
  // result before using it.
  return userNameText ? userNameText->textInput() : nullptr;
}

std::string PopUpUserName::FieldText() const {
  TextInput* field = Field();
  return field ? field->text() : std::string();
}

void PopUpUserName::SetFieldText(const std::string& text) {
  if (TextInput* field = Field()) field->SetText(text);
}

// ---------------------------------------------------------------- the field

void PopUpUserName::OnValueChange(const std::string& value) {
  // The mark belongs to the name that was refused, not to the one now being typed.
  if (placeHolderBG && placeHolderBG->ActiveSelf()) placeHolderBG->SetActive(false);
  SetFieldText(UserNameRules::Filter(value));
}

void PopUpUserName::OnDeselect(const std::string& value) {
  SetFieldText(UserNameRules::ToUpper(value));
}

void PopUpUserName::GenerateRandomName() {
  SoundController::PlaySound("click");
  // Takes the same path as typing, so a generated name is filtered too and clears the error mark.
  // It stays lower case until the field loses focus or OK is pressed.
  OnValueChange(UserNamesData::GenerateRandomNamePopUp());
}

// ---------------------------------------------------------------- confirm

void PopUpUserName::OKButton() {
  // Reached from both the OK button and the Enter key, so a second call while the pop-up is
  // closing must not save and close again.
  if (isClosing()) return;
  OnDeselect(FieldText());  // pressing OK takes the focus from the field
  // Read back after the change to upper case, so the name that is checked is exactly the one that
  // is saved. Without a field it is empty and is refused as too short.
  const std::string name = FieldText();
  if (UserNameRules::Check(name) != UserNameRules::Verdict::Accepted) {
    if (placeHolderBG) placeHolderBG->SetActive(true);
    SoundController::PlaySound("error");
    return;
  }
  GameData& data = GameData::Instance();
  data.userName = name;
  // The flag lets the event be logged only for the first accepted name; a later renaming finds it
  // set.
  if (!data.isEnterLeaderBoard) {
    EventsManager::LogEventWithLanguageParameter(EventsManager::EventLeaderBoardOpen);
    data.isEnterLeaderBoard = true;
  }
  // The name must be stored before this call, so that the screen already finds it when it is
  // switched on again.
  ReopenLeaderBoard();
  ClosePopUp();
}

// Switches the leaderboard screen off and on, so that whatever it does on activation runs again
// with the new name. Nothing happens when another screen is showing.
void PopUpUserName::ReopenLeaderBoard() {
  MainMenuController* menu = MainMenuController::instance;
  if (!menu || menu->screen() != Screens::leaderBoard) return;
  if (Node* screen = menu->gameScreens[static_cast<size_t>(Screens::leaderBoard)]) {
    screen->SetActive(false);
    screen->SetActive(true);
  }
}

void PopUpUserName::Exit() {
  if (isClosing()) return;
  // Without a name the boards may not be opened for the first time, so leaving also goes back from
  // the leaderboard screen. When renaming, only the pop-up closes.
  if (isFirstEnterLeaderboard) {
    if (MainMenuController* menu = MainMenuController::instance) menu->BackClick();
  }
  ClosePopUp();
}

}  // namespace marbleth
