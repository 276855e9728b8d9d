#include "online/PopUpTransfer.h"

#include "content/BackupRestore.h"
#include "content/GameData.h"
#include "content/SceneController.h"
#include "online/BackupUploader.h"
#include "online/PopUpTransferView.h"
#include "platform/Button.h"
#include "platform/IClipboard.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "platform/TextInput.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "progression/PopUpManager.h"

namespace marbleth {

namespace {

using LC = Languagecontroller;

void ShowNumber(Node* node, int value) {
  if (node && node->text()) node->text()->SetText(LC::LocalDigits(value));
}

void Show(Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

TextInput* InputOf(Node* field) {
  Node* input = field ? field->Find("codeInput") : nullptr;
  return input ? input->textInput() : nullptr;
}

// Failures without a text of their own, Other included, fall back to the no-connection message, so
// a backup that cannot be summarized or applied shows it too.
const LanguageTexts& MessageOf(BackupClient::Failure failure) {
  switch (failure) {
    case BackupClient::Failure::WrongCode:
      return LC::transfer_wrong_code;
    case BackupClient::Failure::ExpiredCode:
      return LC::transfer_expired_code;
    case BackupClient::Failure::UsedCode:
      return LC::transfer_used_code;
    case BackupClient::Failure::TooManyTries:
      return LC::transfer_too_many;
    default:
      return LC::transfer_no_connection;
  }
}

// "ABCD2345" as "ABCD 2345", easier to read out and type.
std::string Spaced(const std::string& code) {
  if (code.size() != BackupClient::kCodeLength) return code;
  return code.substr(0, 4) + " " + code.substr(4);
}

}  // namespace

PopUpTransfer* PopUpTransfer::Open(Node* parent, Mode mode) {
  if (!parent) return nullptr;
  Node* root = PopUpTransferView::Build(parent);
  auto* popUp = root->GetBehaviour<PopUpTransfer>();
  // Must be set before Start runs, which chooses the title and the flow from it.
  if (popUp) popUp->mode = mode;
  // Counted like the manager's own, since closing tells the manager.
  if (PopUpManager* manager = PopUpManager::Instance) ++manager->openPopUpsCounter;
  return popUp;
}

std::function<void()> PopUpTransfer::WhileAlive(std::function<void()> action) {
  // The handle is tested right before the action runs, since the action usually captures the
  // pop-up's raw pointer, which is invalid once the node is gone.
  const NodeHandle self = node()->Handle();
  return [self, action = std::move(action)] {
    if (self.Get() != nullptr) action();
  };
}

void PopUpTransfer::Start() {
  PopUp::Start();
  LC::Localize(title,
               mode == Mode::ShowCode ? LC::transfer_move_title : LC::transfer_have_code_title);
  LC::Localize(thisDeviceTitle, LC::transfer_this_device);
  LC::Localize(fromCodeTitle, LC::transfer_from_code);
  LC::Localize(starsLabel, LC::transfer_stars);
  LC::Localize(coinsLabel, LC::transfer_coins);
  LC::Localize(solvedLabel, LC::transfer_solved);
  if (primaryButton && primaryButton->button()) {
    primaryButton->button()->AddListener([this] { PrimaryButton(); });
  }
  if (secondaryButton && secondaryButton->button()) {
    secondaryButton->button()->AddListener([this] { SecondaryButton(); });
  }
  if (TextInput* input = InputOf(codeField)) {
    input->AddValueChangedListener([this, input](const std::string& typed) {
      code_ = BackupClient::CleanCode(typed);
      // Writes back only when cleaning changed the text, so input that is already clean does not
      // keep setting itself.
      if (code_ != typed) input->SetText(code_);
      if (primaryButton && primaryButton->button()) {
        primaryButton->button()->SetInteractable(code_.size() == BackupClient::kCodeLength);
      }
    });
    input->AddSubmitListener([this](const std::string&) {
      // The submit key acts like the button only while a code is being entered; in Confirm the
      // same call would replace this device's records.
      if (step_ == Step::Entry) PrimaryButton();
    });
  }
  if (mode == Mode::ShowCode) {
    BeginShowCode();
  } else {
    BeginEntry();
  }
}

void PopUpTransfer::ShowStep(Step step) {
  step_ = step;
  Show(codeText, step == Step::Code);
  Show(codeField, step == Step::Entry);
  Show(comparison, step == Step::Confirm);
  Show(primaryButton, step != Step::Working && step != Step::Restoring);
  Show(secondaryButton, step == Step::Confirm);
  if (primaryButton && primaryButton->button()) {
    // Entry is the one step that can show the button disabled. A full code kept from a failed try
    // enables it at once.
    primaryButton->button()->SetInteractable(step != Step::Entry ||
                                             code_.size() == BackupClient::kCodeLength);
  }
}

void PopUpTransfer::SetDescription(const LanguageTexts& key) {
  LC::Localize(description, key);
}

void PopUpTransfer::SetButton(Node* label, const LanguageTexts& key) {
  LC::Localize(label, key);
}

// ---------------------------------------------------------------- the code of this device

void PopUpTransfer::BeginShowCode() {
  ShowStep(Step::Working);
  SetDescription(LC::transfer_getting_code);
  auto askForCode = WhileAlive([this] {
    // Checks the handle a second time, because WhileAlive covers only the moment of asking and the
    // answer may come much later.
    BackupClient::RequestCode(
        [this, self = node()->Handle()](const std::string& code, BackupClient::Failure failure) {
          if (self.Get() == nullptr) return;
          if (failure != BackupClient::Failure::None) {
            ShowFailure(BackupClient::Failure::NoConnection);
          } else {
            ShowCode(code);
          }
        });
  });
  // The upload goes first so that the code is asked for only after the current records have been
  // sent; if it fails, no code is requested. Without an uploader the code is requested directly.
  if (!BackupUploader::instance) {
    askForCode();
    return;
  }
  BackupUploader::instance->UploadNow([this, askForCode, self = node()->Handle()](bool ok) {
    if (self.Get() == nullptr) return;
    if (ok) {
      askForCode();
    } else {
      ShowFailure(BackupClient::Failure::NoConnection);
    }
  });
}

void PopUpTransfer::ShowCode(const std::string& code) {
  // Kept without the gap, so the copy button yields "ABCD2345" while the screen reads "ABCD 2345".
  code_ = code;
  ShowStep(Step::Code);
  SetDescription(LC::transfer_code_explain);
  if (codeText && codeText->text()) codeText->text()->SetText(Spaced(code));
  SetButton(primaryText, LC::transfer_copy);
}

// ---------------------------------------------------------------- a code from another device

void PopUpTransfer::BeginEntry() {
  ShowStep(Step::Entry);
  SetDescription(LC::transfer_enter_code);
  SetButton(primaryText, LC::transfer_continue);
  // Puts back what was typed before a failure, so a mistyped code can be corrected instead of
  // entered again.
  if (TextInput* input = InputOf(codeField)) input->SetText(code_);
}

void PopUpTransfer::Redeem() {
  // The submit key reaches this even while the button is disabled, so the length is checked here
  // as well.
  if (code_.size() != BackupClient::kCodeLength) return;
  ShowStep(Step::Working);
  SetDescription(LC::transfer_checking);
  BackupClient::Redeem(code_, [this, self = node()->Handle()](const nlohmann::ordered_json& backup,
                                                              BackupClient::Failure failure) {
    if (self.Get() == nullptr) return;
    if (failure != BackupClient::Failure::None) {
      ShowFailure(failure);
    } else {
      ShowConfirm(backup);
    }
  });
}

void PopUpTransfer::ShowConfirm(const nlohmann::ordered_json& backup) {
  // A backup that yields no summary ends in Failed and never reaches the replace button.
  std::optional<BackupRestore::Summary> theirs = BackupRestore::SummarizeBackup(backup);
  if (!theirs) {
    ShowFailure(BackupClient::Failure::Other);
    return;
  }
  // Stored as a copy because the player decides later, after the callback that delivered it has
  // returned. This device's records are still untouched.
  backup_ = backup;
  const BackupRestore::Summary mine = BackupRestore::Summarize(GameData::Instance());
  ShowNumber(thisStars, mine.stars);
  ShowNumber(thisCoins, mine.coins);
  ShowNumber(thisSolved, mine.solvedQuestions);
  ShowNumber(codeStars, theirs->stars);
  ShowNumber(codeCoins, theirs->coins);
  ShowNumber(codeSolved, theirs->solvedQuestions);
  ShowStep(Step::Confirm);
  SetDescription(LC::transfer_confirm);
  SetButton(primaryText, LC::transfer_replace);
  SetButton(secondaryText, LC::transfer_keep);
}

void PopUpTransfer::Replace() {
  // The one place where the backup takes over the records. If it is refused, the scene is not
  // reloaded and the player can go back to the entry step.
  if (!BackupRestore::Apply(backup_)) {
    ShowFailure(BackupClient::Failure::Other);
    return;
  }
  ShowStep(Step::Restoring);
  // The scene change takes the pop-up away; until then nothing on it works.
  TouchDisable();
  if (SceneController::instance) {
    SceneController::instance->LoadLoader();
  } else {
    SceneController::LoadScene(SceneController::kLoaderScene);
  }
}

// ---------------------------------------------------------------- both

void PopUpTransfer::ShowFailure(BackupClient::Failure failure) {
  ShowStep(Step::Failed);
  SetDescription(MessageOf(failure));
  SetButton(primaryText, LC::transfer_try_again);
}

void PopUpTransfer::PrimaryButton() {
  // A tap during closing must not start a request or a replacement.
  if (isClosing()) return;
  SoundController::PlaySound("click");
  switch (step_) {
    case Step::Code:
      if (IClipboard* clipboard = Platform::Get().clipboard) clipboard->SetText(code_);
      SetButton(primaryText, LC::transfer_copied);
      break;
    case Step::Entry:
      Redeem();
      break;
    case Step::Confirm:
      Replace();
      break;
    case Step::Failed:
      // Trying again restarts the whole flow: a new upload and code request in one mode, the entry
      // field with the earlier code in the other.
      if (mode == Mode::ShowCode) {
        BeginShowCode();
      } else {
        BeginEntry();
      }
      break;
    case Step::Working:
    case Step::Restoring:
      break;
  }
}

void PopUpTransfer::SecondaryButton() {
  // Keeping one's own progress needs no undoing, as the fetched backup has only been held in
  // memory so far.
  if (step_ == Step::Confirm) ClosePopUp();
}

}  // namespace marbleth
