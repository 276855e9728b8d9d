/*
 * Lets the player pick the content database and applies the choice on confirmation. Taps only move
 * the highlight and currentDataClick; OkButton writes database and interface language together,
 * then either reloads the loader scene or resumes the waiting loader. isFromSettings selects
 * between these two paths and has to be set before Start, which reads it for the exit button and
 * the preselection.
 */
#include "progression/PopUpLanguages.h"

#include "content/GameData.h"
#include "content/LoaderController.h"
#include "content/SceneController.h"
#include "core/DataBase.h"
#include "platform/Engine.h"
#include "platform/Node.h"
#include "presentation/SoundController.h"
#include "progression/PopUpLanguagesView.h"

namespace marbleth {

void PopUpLanguages::Start() {
  PopUp::Start();
  Languagecontroller::Localize(title, Languagecontroller::choose_country_title);
  Languagecontroller::Localize(okText, Languagecontroller::choose_country_button);
  if (exitButton) exitButton->SetActive(isFromSettings);
  for (int i = 0; i < kLanguageCount; ++i) ShowSelected(i, false);
  currentDataClick = Preselection();
  ShowSelected(currentDataClick, true);
  // Preselection returns a number that has an entry or else the English one, so it can index the
  // array without another range check.
  if (Node* selected = countryImages[static_cast<size_t>(currentDataClick)]) {
    selected->SetAsFirstSibling();
  }
  for (int i = 0; i < kLanguageCount; ++i) {
    Node* entry = countryImages[static_cast<size_t>(i)];
    if (entry && entry->button()) entry->button()->AddListener([this, i] { LangButton(i); });
  }
  if (okButton && okButton->button()) okButton->button()->AddListener([this] { OkButton(); });
}

// The entry the pop-up opens with; a number without an entry (an interface
// language without content, such as Russian) falls back to English.
int PopUpLanguages::Preselection() const {
  const GameData& data = GameData::Instance();
  // The two numbers can differ, since the change-language pop-up alters currentLanguage alone;
  // from settings the database is what is being chosen.
  const int wanted = isFromSettings ? data.currentDataBase : data.currentLanguage;
  const bool hasEntry = wanted >= 0 && wanted < kLanguageCount &&
                        countryImages[static_cast<size_t>(wanted)] != nullptr;
  return hasEntry ? wanted : static_cast<int>(DataBase::data_en);
}

void PopUpLanguages::ShowSelected(int dataBase, bool selected) {
  if (dataBase < 0 || dataBase >= kLanguageCount) return;
  Node* entry = countryImages[static_cast<size_t>(dataBase)];
  if (!entry) return;
  if (Image* face = entry->image()) face->SetColor(selected ? buttonGreen : buttonGray);
  // Child 2 is the line under the name, so the view has to create it third.
  if (entry->ChildCount() > 2) {
    if (Image* line = entry->Child(2)->image()) line->SetColor(selected ? lineGreen : lineGray);
  }
}

void PopUpLanguages::LangButton(int dataBase) {
  if (dataBase < 0 || dataBase >= kLanguageCount || !countryImages[static_cast<size_t>(dataBase)])
    return;
  SoundController::PlaySound("click");
  // The old entry is reset before the new one is lit, so tapping the selected entry again leaves
  // it green.
  ShowSelected(currentDataClick, false);
  currentDataClick = dataBase;
  ShowSelected(currentDataClick, true);
}

void PopUpLanguages::OkButton() {
  if (isClosing()) return;
  GameData& data = GameData::Instance();
  // The shortcut is for settings only. On a first start the preselected database may equal the
  // stored one, and the loader still has to be continued.
  if (isFromSettings && currentDataClick == data.currentDataBase) {
    ClosePopUp();
    return;
  }
  // Only a database that exists is ever stored.
  if (!IsDataBaseValue(currentDataClick)) return;
  // Both are stored before the loader is started or resumed, so its work begins with the new
  // choice already in place.
  data.currentDataBase = currentDataClick;
  data.currentLanguage = currentDataClick;
  if (isFromSettings) {
    if (SceneController::instance) {
      SceneController::instance->LoadLoader();
    } else {
      SceneController::LoadScene(SceneController::kLoaderScene);
    }
  } else if (LoaderController::instance) {
    LoaderController::instance->SecondInit();
  }
  ClosePopUp();
}

// ---------------------------------------------------------------- first start

void PopUpLanguages::OpenOnLoader() {
  LoaderController* loader = LoaderController::instance;
  if (!loader) return;
  Engine& engine = Engine::Get();
  // Without a registered template the loader offers its own choice, and a failed Instantiate below
  // ends the same way, so the first start is not left without a language choice.
  if (!engine.templates().Has(PopUpLanguagesView::kTemplate)) {
    loader->ShowLanguageChoice();
    return;
  }
  // The loader scene has no sound player of its own yet; the one made here
  // lives on for the run.
  if (Node* scene = engine.sceneRoot()) SoundController::Ensure(scene);
  Node* popUp = engine.Instantiate(PopUpLanguagesView::kTemplate, loader->node());
  if (!popUp) {
    loader->ShowLanguageChoice();
    return;
  }
  if (auto* languages = popUp->GetBehaviour<PopUpLanguages>()) {
    // Set right after creation because Start reads both later: canClosePopUp decides whether the
    // dimmed background gets a close listener, and here the choice has to be confirmed.
    languages->isFromSettings = false;
    languages->canClosePopUp = false;
  }
}

// Has to run before the loader needs the hook, as the pop-up is reached only through this pointer
// on a first start.
void PopUpLanguages::InstallLoaderHook() {
  LoaderController::openLanguagesPopup = &PopUpLanguages::OpenOnLoader;
}

}  // namespace marbleth
