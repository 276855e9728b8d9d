#include "online/PopUpUserName.h"

#include "content/GameData.h"
#include "core/Utf8.h"
#include "online/EventLog.h"
#include "online/UserNameRules.h"
#include "online/UserNamesData.h"
#include "platform/Engine.h"
#include "platform/InputDispatcher.h"
#include "platform/Node.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "progression/MainMenuController.h"

namespace marbleth {

namespace {

constexpr const char* kLeaderBoardOpenEvent = "leader_board_open";

void Localize(Node* node, const LanguageTexts& key) {
  if (node && node->text()) Languagecontroller::Localize(*node->text(), key);
}

// A key that types one character ("a", "É", " "), not a named key.
bool IsTypedCharacter(const std::string& key) {
  return !key.empty() && Utf8Length(key) == 1;
}

}  // namespace

void PopUpUserName::Start() {
  PopUp::Start();
  Localize(leaderboard_choose_name_title, Languagecontroller::leaderboard_choose_name_title);
  Localize(leaderboard_choose_name_description,
           Languagecontroller::leaderboard_choose_name_description);
  Localize(leaderboard_choose_name_button, Languagecontroller::leaderboard_choose_name_button);
  Localize(leaderboard_choose_name_note, Languagecontroller::leaderboard_choose_name_note);
  Localize(leaderboard_choose_name_placeholder,
           Languagecontroller::leaderboard_choose_name_placeholder);

  const std::string& name = GameData::Instance().userName;
  SetFieldText(name == "default" ? std::string() : name);
  if (placeHolderBG) placeHolderBG->SetActive(false);

  if (exitButton && exitButton->button()) exitButton->button()->AddListener([this] { Exit(); });
  if (okButton && okButton->button()) okButton->button()->AddListener([this] { OKButton(); });
  if (diceButton && diceButton->button()) {
    diceButton->button()->AddListener([this] { GenerateRandomName(); });
  }
  // The field has the focus while the pop-up is open.
  keyListener_ = Engine::Get().AddKeyListener([this](const KeyEvent& e) { OnKey(e); });
}

void PopUpUserName::OnDisable() {
  if (keyListener_) {
    if (Engine* engine = Engine::Current()) engine->RemoveKeyListener(keyListener_);
    keyListener_ = 0;
  }
}

void PopUpUserName::SetFieldText(const std::string& text) {
  fieldText_ = text;
  if (userNameText && userNameText->text()) userNameText->text()->SetText(fieldText_);
  if (leaderboard_choose_name_placeholder) {
    leaderboard_choose_name_placeholder->SetActive(fieldText_.empty());
  }
}

void PopUpUserName::OnKey(const KeyEvent& event) {
  if (!event.down || isClosing()) return;
  if (event.key == "Backspace") {
    std::u32string chars = Utf8ToCodePoints(fieldText_);
    if (!chars.empty()) chars.pop_back();
    OnValueChange(CodePointsToUtf8(chars));
  } else if (event.key == "Enter") {
    OKButton();
  } else if (IsTypedCharacter(event.key)) {
    OnValueChange(fieldText_ + event.key);
  }
}

// ---------------------------------------------------------------- the field

void PopUpUserName::OnValueChange(const std::string& value) {
  if (placeHolderBG && placeHolderBG->ActiveSelf()) placeHolderBG->SetActive(false);
  SetFieldText(UserNameRules::Filter(value));
}

void PopUpUserName::OnDeselect(const std::string& value) {
  SetFieldText(UserNameRules::ToUpper(value));
}

void PopUpUserName::GenerateRandomName() {
  SoundController::PlaySound("click");
  OnValueChange(UserNamesData::GenerateRandomNamePopUp());
}

// ---------------------------------------------------------------- confirm

void PopUpUserName::OKButton() {
  if (isClosing()) return;
  OnDeselect(fieldText_);  // pressing OK takes the focus from the field
  if (UserNameRules::Check(fieldText_) != UserNameRules::Verdict::Accepted) {
    if (placeHolderBG) placeHolderBG->SetActive(true);
    SoundController::PlaySound("error");
    return;
  }
  GameData& data = GameData::Instance();
  data.userName = fieldText_;
  if (!data.isEnterLeaderBoard) {
    EventLog::Log(kLeaderBoardOpenEvent);
    data.isEnterLeaderBoard = true;
  }
  ReopenLeaderBoard();
  ClosePopUp();
}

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
  if (isFirstEnterLeaderboard) {
    if (MainMenuController* menu = MainMenuController::instance) menu->BackClick();
  }
  ClosePopUp();
}

}  // namespace marbleth
