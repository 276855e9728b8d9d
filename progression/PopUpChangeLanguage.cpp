/*
 * Shows which interface language is current and switches to a tapped one by storing it in GameData
 * and loading the main menu again. The pop-up does not survive that load, so a flag on GameHelper
 * carries the wish to reopen it, and ReopenAfterLanguageChange uses the flag up.
 */
#include "progression/PopUpChangeLanguage.h"

#include "content/GameData.h"
#include "content/SceneController.h"
#include "online/GameHelper.h"
#include "platform/Node.h"
#include "presentation/SoundController.h"
#include "progression/PopUpManager.h"

namespace marbleth {

void PopUpChangeLanguage::Start() {
  PopUp::Start();
  const int current = GameData::Instance().currentLanguage;
  for (int i = 0; i < kLanguageCount; ++i) {
    Node* entry = imagesLang[static_cast<size_t>(i)];
    if (!entry) continue;
    if (Image* face = entry->image()) face->SetColor(i == current ? onButton : offButton);
    // Child 2 is the check mark, so this depends on the order in which the view creates an entry's
    // children.
    if (entry->ChildCount() > 2) entry->Child(2)->SetActive(i == current);
    if (entry->button()) entry->button()->AddListener([this, i] { LanguageClick(i); });
  }
  if (current >= 0 && current < kLanguageCount) {
    // The listeners hold the language index and not the position, so moving the entry to the front
    // does not change what a tap selects.
    if (Node* entry = imagesLang[static_cast<size_t>(current)]) entry->SetAsFirstSibling();
  }
  if (title && title->text())
    Languagecontroller::Localize(*title->text(), Languagecontroller::choose_language_title);
}

void PopUpChangeLanguage::LanguageClick(int language) {
  GameData& data = GameData::Instance();
  if (language == data.currentLanguage || isClosing()) return;
  if (language < 0 || language >= kLanguageCount) return;
  SoundController::PlaySound("click");
  if (GameHelper* helper = GameHelper::Instance()) helper->isNeedsToOpenChooseLanguage = true;
  if (!data.isChangeLanguage) data.isChangeLanguage = true;
  data.currentLanguage = language;
  // The scene change takes the pop-up away; until then nothing on it works.
  TouchDisable();
  if (SceneController::instance) {
    SceneController::instance->LoadMainMenu();
  } else {
    SceneController::LoadScene(SceneController::kMainMenuScene);
  }
}

void PopUpChangeLanguage::ReopenAfterLanguageChange() {
  GameHelper* helper = GameHelper::Instance();
  if (!helper || !helper->isNeedsToOpenChooseLanguage) return;
  // Cleared before opening, so a later start of the menu does not bring the pop-up back again.
  helper->isNeedsToOpenChooseLanguage = false;
  if (PopUpManager* manager = PopUpManager::Instance) manager->OpenChangeLanguagePopUp();
}

}  // namespace marbleth
