#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "online/BackupClient.h"
#include "presentation/Languagecontroller.h"
#include "progression/PopUp.h"

namespace marbleth {

class Node;

// Moving the progress between devices, in two flows:
//   ShowCode ("Move my progress", from settings): the records are uploaded
//     now, a transfer code is asked for and shown large with a copy button.
//   EnterCode ("I have a code", from settings and the first start's terms
//     view): the player types the code (kept to the code's alphabet, upper
//     case), the backup is fetched, the progress of both sides is compared
//     (stars, coins, solved questions) and only "replace" puts the backup in
//     place of this device's records and reloads the loader scene. "Keep
//     mine", closing, a wrong code or a failed download change nothing.
// Works on any parent (the loader scene has no pop-up manager); Open builds
// it there and starts the flow.
class PopUpTransfer : public PopUp {
 public:
  enum class Mode { ShowCode, EnterCode };
  enum class Step { Working, Code, Entry, Confirm, Failed, Restoring };

  Mode mode = Mode::ShowCode;
  Node* title = nullptr;
  Node* description = nullptr;
  Node* codeText = nullptr;
  Node* codeField = nullptr;  // the field's box; its child "codeInput" holds the TextInput
  Node* comparison = nullptr;
  Node* thisDeviceTitle = nullptr;
  Node* fromCodeTitle = nullptr;
  Node* starsLabel = nullptr;
  Node* coinsLabel = nullptr;
  Node* solvedLabel = nullptr;
  Node* thisStars = nullptr;
  Node* thisCoins = nullptr;
  Node* thisSolved = nullptr;
  Node* codeStars = nullptr;
  Node* codeCoins = nullptr;
  Node* codeSolved = nullptr;
  Node* primaryButton = nullptr;
  Node* primaryText = nullptr;
  Node* secondaryButton = nullptr;
  Node* secondaryText = nullptr;

  // Builds the pop-up under `parent` in `mode`; it starts on its first frame.
  static PopUpTransfer* Open(Node* parent, Mode mode);

  void Start() override;
  Step step() const { return step_; }
  // The code shown (ShowCode) or typed so far (EnterCode).
  const std::string& code() const { return code_; }

  // The buttons, as they call them.
  void PrimaryButton();
  void SecondaryButton();

 private:
  void BeginShowCode();
  void BeginEntry();
  void Redeem();
  void ShowCode(const std::string& code);
  void ShowConfirm(const nlohmann::ordered_json& backup);
  void ShowFailure(BackupClient::Failure failure);
  void Replace();
  void ShowStep(Step step);
  void SetDescription(const LanguageTexts& key);
  void SetButton(Node* label, const LanguageTexts& key);
  // Runs `action` only while this pop-up still exists.
  std::function<void()> WhileAlive(std::function<void()> action);

  Step step_ = Step::Working;
  std::string code_;
  nlohmann::ordered_json backup_;
};

}  // namespace marbleth
