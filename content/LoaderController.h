#pragma once
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Node.h"

namespace marbleth {

// The loading screen and the start-up sequence of the app.
//
// Returning start (the player has reached the menu before, or has a
// content database): the bar runs at once; with country "WW" the country
// look-up runs first and the bar waits at half until it ends. First start:
// a restore of a cleared browser's progress when it has one (which loads
// this scene again), else the terms view, then the choice of a content language, then loading. In
// both cases SecondInit() brings up the cloud services, has the cloud
// content reader (or, on any failure, the built-in content) prepare the
// current database, runs the one-time initialisation of the long-lived
// services (once per run), and opens the main menu once the bar is full
// (after `loadingTime`) and the content is ready.
//
// Other subsystems plug in through the hooks below; while a hook is unset
// the loader goes on without that step.
class LoaderController : public Behaviour {
 public:
  static LoaderController* instance;
  // True once the cloud services are up; analytics waits for it.
  static inline bool isCloudServicesInit = false;
  // True once the one-time initialisation of the long-lived services ran.
  static inline bool isGameInit = false;

  // The country look-up: looks the country up, stores it in GameData
  // countryCode, and calls `done` once it ends, found or not.
  using CountryLookUp = std::function<void(std::function<void()> done)>;
  static inline CountryLookUp countryLookUp;
  // The platform's check of the cloud services: answers, on a later
  // frame, whether they are available. Unset: available when the platform
  // has a document store.
  using CloudServicesCheck = std::function<void(std::function<void(bool available)>)>;
  static inline CloudServicesCheck cloudServicesCheck;
  // The languages pop-up of a first start. It sets GameData currentDataBase
  // and currentLanguage and calls SecondInit(). Unset: the loader's own
  // choice of the content databases.
  static inline std::function<void()> openLanguagesPopup;
  // A first start's attempt to get back the progress of a browser whose
  // stored files were cleared: replaces the records when it can and calls
  // `done` with whether it did. Tried once per run, before the terms view;
  // the loader scene is loaded again after a restore.
  using RestoreClearedProgress = std::function<void(std::function<void(bool restored)> done)>;
  static inline RestoreClearedProgress restoreClearedProgress;
  static inline bool restoreTried = false;

  // Forgets the run's flags and the hooks.
  static void ResetForTests();

  static constexpr int kMainMenuScene = 2;

  float loadingTime = 1.f;  // seconds the bar takes to fill
  Node* loadingImage = nullptr;
  Node* loading = nullptr;
  Node* accept = nullptr;
  Node* mainImage = nullptr;
  // LoaderTextEnglish, French, German, Spanish, Portuguese, Russian, Polish,
  // Italiano, Hebrew, Arabic, Japanese.
  std::array<Node*, 11> titlePictures{};
  Node* loaderText = nullptr;
  Node* acceptButton = nullptr;  // the texts of the terms view
  Node* acceptPolicy = nullptr;
  Node* acceptPolicyTerms = nullptr;
  Node* acceptPolicyPrivacy = nullptr;
  Node* acceptPolicyAnd = nullptr;
  Node* acceptConfirmButton = nullptr;  // the terms view's buttons
  Node* acceptTermsButton = nullptr;
  Node* acceptPrivacyButton = nullptr;
  // "I have a code": progress from another device (PopUpTransfer).
  Node* haveCodeButton = nullptr;
  Node* haveCodeText = nullptr;
  Node* languageChoice = nullptr;
  std::vector<std::pair<int, Node*>> languageButtons;  // DataBase value, button
  float currentTime = 0;
  bool startloader = false;
  bool startloadData = false;
  bool finishLoadingData = false;

  ~LoaderController() override;
  void Awake() override;
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Loading proper: the cloud start at the end of this frame. Runs once per
  // pass through the loader.
  void SecondInit();
  // Content is ready.
  void FinishLoadingCloudData();
  // A cloud read failed: built-in content instead.
  void CloudReadFaulted();
  void CloudReadCanceled();
  void CloudDataFailed();
  // The terms view's buttons.
  void AcceptButton();
  void OpenTermOfUse();
  void OpenPrivacyPolicy();
  void OpenHaveCode();
  // The loader's own language choice: `dataBase` becomes the content
  // database and the interface language, then loading starts.
  void ChooseLanguage(int dataBase);
  // Shows the loader's own choice of the content databases (the fallback of
  // the languages pop-up), the phone's language preselected.
  void ShowLanguageChoice();
  // The country look-up through `countryLookUp`; with `continueStartUp`
  // SecondInit() follows when it ends.
  void HandleCountryFlag(bool continueStartUp);

  // The title picture for a content database: 1 French, 2 German, 3 Spanish,
  // 4 Portuguese, 5 Russian, 6 Polish, 7 Italian, 8 Hebrew, 9 Arabic,
  // 10 Japanese, anything else English (0).
  static int TitlePictureIndex(int currentDataBase);

 private:
  void InitLoaderContoller();
  void TryRestoreClearedProgress();
  void ShowTermsView();
  void ShowTitlePicture(int currentDataBase);
  void SetLoaderText();
  void MoveBar();
  void CloudStart();
  void OnCloudServicesChecked(bool available);
  void ReadContent();
  void UseBuiltInContent();
  void CloudFailed();
  void RunOneTimeInitialisation();
  // Named steps of the one-time initialisation.
  void InitGameHelper();
  void InitAds();
  void GetInternetTime();
  void InitShortLinks();
  void InitPushMessaging();
  void ReportEvent(const std::string& name, std::vector<std::pair<std::string, std::string>> extra);
  void PlayClick();
  // `action` runs later only while this loader is still the live one.
  std::function<void()> WhileAlive(std::function<void()> action);

  bool secondInitDone_ = false;
  bool contentRequested_ = false;
  bool leaving_ = false;
};

}  // namespace marbleth
