#include "content/LoaderController.h"

#include <algorithm>

#include "content/FireStoreInit.h"
#include "content/GameData.h"
#include "content/LoaderView.h"
#include "content/Log.h"
#include "content/OfflineData.h"
#include "content/SceneController.h"
#include "core/DataBase.h"
#include "online/EventsManager.h"
#include "online/GameHelper.h"
#include "online/InviteLink.h"
#include "online/PopUpTransfer.h"
#include "online/PushMessageController.h"
#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Platform.h"
#include "platform/Text.h"
#include "presentation/Languagecontroller.h"
#include "presentation/SoundController.h"
#include "presentation/Utilities.h"
#include "rewards/AdNetworkController.h"

namespace marbleth {

LoaderController* LoaderController::instance = nullptr;

namespace {

constexpr Color kChoiceFace = Color::Hex(0x3C3F7A);
constexpr Color kPreselectedFace = Color::Hex(0xFFC93C);
constexpr Color kPreselectedText = Color::Hex(0x1A1B3A);

void OnClick(Node* node, std::function<void()> action) {
  if (node && node->button()) node->button()->AddListener(std::move(action));
}

}  // namespace

void LoaderController::ResetForTests() {
  isCloudServicesInit = false;
  isGameInit = false;
  countryLookUp = nullptr;
  cloudServicesCheck = nullptr;
  openLanguagesPopup = nullptr;
  restoreClearedProgress = nullptr;
  restoreTried = false;
}

// For example 7 gives 7, while 0, 11 and -1 give 0, so the result is a valid index into
// titlePictures.
int LoaderController::TitlePictureIndex(int currentDataBase) {
  return currentDataBase >= 1 && currentDataBase <= 10 ? currentDataBase : 0;
}

LoaderController::~LoaderController() {
  // The engine may drop the tree without destroy hooks (on reset).
  if (instance == this) instance = nullptr;
}

void LoaderController::Awake() {
  instance = this;
}

void LoaderController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Both tests run when the wrapper is called, not when it is made. The handle tells whether the
// node still exists, and `instance` whether this loader is the current one. The actions passed in
// use `this`, so they must not run once either test fails.
std::function<void()> LoaderController::WhileAlive(std::function<void()> action) {
  NodeHandle self = node()->Handle();
  return [self, this, action = std::move(action)] {
    if (self.Get() != nullptr && instance == this) action();
  };
}

void LoaderController::Start() {
  OnClick(acceptConfirmButton, [this] { AcceptButton(); });
  OnClick(acceptTermsButton, [this] { OpenTermOfUse(); });
  OnClick(acceptPrivacyButton, [this] { OpenPrivacyPolicy(); });
  OnClick(haveCodeButton, [this] { OpenHaveCode(); });
  for (const auto& [dataBase, button] : languageButtons) {
    const int chosen = dataBase;
    OnClick(button, [this, chosen] { ChooseLanguage(chosen); });
  }
  currentTime = 0;
  MoveBar();
  InitLoaderContoller();
}

void LoaderController::InitLoaderContoller() {
  GameData& data = GameData::Instance();
  SetLoaderText();
  const bool firstStart = data.isFirstEnter && data.levelsDataBase.empty();
  if (!firstStart) {
    startloader = true;
    loading->SetActive(true);
    accept->SetActive(false);
    ShowTitlePicture(data.currentDataBase);
    if (data.countryCode == "WW") {
      HandleCountryFlag(true);
    } else {
      SecondInit();
    }
    return;
  }
  if (restoreClearedProgress && !restoreTried) {
    TryRestoreClearedProgress();
    return;
  }
  ShowTermsView();
}

void LoaderController::TryRestoreClearedProgress() {
  restoreTried = true;
  // The bar stands still until the answer: either the restored game loads
  // or the terms view comes.
  loading->SetActive(true);
  accept->SetActive(false);
  ShowTitlePicture(GameData::Instance().currentDataBase);
  NodeHandle self = node()->Handle();
  restoreClearedProgress([self, this](bool restored) {
    if (self.Get() == nullptr || instance != this) return;
    if (!restored) {
      ShowTermsView();
    } else if (SceneController::instance) {
      SceneController::instance->LoadLoader();
    } else {
      SceneController::LoadScene(SceneController::kLoaderScene);
    }
  });
}

void LoaderController::ShowTermsView() {
  GameData& data = GameData::Instance();
  if (IDevice* device = Platform::Get().device) {
    data.currentLanguage = Languagecontroller::LanguageForSystemLanguage(device->SystemLanguage());
  }
  SetLoaderText();
  loading->SetActive(false);
  accept->SetActive(true);
  Languagecontroller::Localize(acceptButton, Languagecontroller::accept_policy_button);
  Languagecontroller::Localize(acceptPolicy, Languagecontroller::accept_policy);
  Languagecontroller::Localize(acceptPolicyTerms, Languagecontroller::accept_policy_terms);
  Languagecontroller::Localize(acceptPolicyPrivacy, Languagecontroller::accept_policy_policy);
  Languagecontroller::Localize(acceptPolicyAnd, Languagecontroller::accept_policy_and);
  Languagecontroller::Localize(haveCodeText, Languagecontroller::transfer_have_code_title);
  ShowTitlePicture(data.currentDataBase);
  if (data.firstOpenInUnixTime == 0) {
    if (IClock* clock = Platform::Get().clock) data.firstOpenInUnixTime = clock->NowUnixSeconds();
  }
}

void LoaderController::ShowTitlePicture(int currentDataBase) {
  const int shown = TitlePictureIndex(currentDataBase);
  for (size_t i = 0; i < titlePictures.size(); ++i) {
    if (titlePictures[i]) titlePictures[i]->SetActive(static_cast<int>(i) == shown);
  }
}

void LoaderController::SetLoaderText() {
  Languagecontroller::Localize(loaderText, Languagecontroller::loading_splash_screen);
}

void LoaderController::PlayClick() {
  SoundController::PlaySound("click");
}

// ---------------------------------------------------------------- terms and language

void LoaderController::OpenTermOfUse() {
  PlayClick();
  Utilities::OpenTermOfUse();
}

void LoaderController::OpenPrivacyPolicy() {
  PlayClick();
  Utilities::OpenPrivacyPolicy();
}

void LoaderController::OpenHaveCode() {
  PlayClick();
  // A restore reloads this scene; declining leaves the terms view as it was.
  PopUpTransfer::Open(node(), PopUpTransfer::Mode::EnterCode);
}

void LoaderController::AcceptButton() {
  PlayClick();
  if (openLanguagesPopup) {
    openLanguagesPopup();
  } else {
    ShowLanguageChoice();
  }
  loading->SetActive(true);
  accept->SetActive(false);
  SetLoaderText();
  // On this path the look-up only stores the code; the language choice
  // goes on with start-up.
  HandleCountryFlag(false);
}

void LoaderController::ShowLanguageChoice() {
  if (!languageChoice) return;
  const int preselected = GameData::Instance().currentLanguage;
  for (const auto& [dataBase, button] : languageButtons) {
    // Content databases and interface languages share one numbering here, as in ChooseLanguage().
    // A language that has no button leaves them all in the plain colours.
    const bool chosen = dataBase == preselected;
    button->image()->SetColor(chosen ? kPreselectedFace : kChoiceFace);
    if (Node* label = button->Children().empty() ? nullptr : button->Children()[0].get()) {
      if (label->text()) label->text()->SetColor(chosen ? kPreselectedText : Color::White());
    }
  }
  if (Node* title = languageChoice->Find("LanguageTitle")) {
    Languagecontroller::Localize(title, Languagecontroller::choose_language_title);
  }
  languageChoice->SetActive(true);
}

void LoaderController::ChooseLanguage(int dataBase) {
  // A second tap after loading has begun must not switch the database while its content is being
  // read.
  if (secondInitDone_) return;
  PlayClick();
  GameData& data = GameData::Instance();
  data.currentDataBase = dataBase;
  data.currentLanguage = dataBase;
  if (languageChoice) languageChoice->SetActive(false);
  SecondInit();
}

// Without a hook `done` runs at once, inside this call; with one it runs when the look-up answers,
// provided this loader is still live.
void LoaderController::HandleCountryFlag(bool continueStartUp) {
  auto done = [this, continueStartUp] {
    if (continueStartUp) SecondInit();
  };
  if (!countryLookUp) {
    done();
    return;
  }
  countryLookUp(WhileAlive(done));
}

// ---------------------------------------------------------------- loading

void LoaderController::SecondInit() {
  // The country look-up, the languages pop-up and ChooseLanguage() can each lead here; only the
  // first call counts.
  if (secondInitDone_) return;
  secondInitDone_ = true;
  ShowTitlePicture(GameData::Instance().currentDataBase);
  startloader = true;
  startloadData = true;
  Utilities::WaitFrameFunction(*this, [this] { CloudStart(); });
}

void LoaderController::CloudStart() {
  SetLoaderText();
  // A later pass in the same run skips the services check, since isGameInit is static and outlives
  // the scene.
  if (isGameInit) {
    ReadContent();
    return;
  }
  NodeHandle self = node()->Handle();
  auto answer = [self, this](bool available) {
    if (self.Get() != nullptr && instance == this) OnCloudServicesChecked(available);
  };
  if (cloudServicesCheck) {
    cloudServicesCheck(answer);
    return;
  }
  const bool available = Platform::Get().documents != nullptr;
  Engine::Get().Post([answer, available] { answer(available); });
}

void LoaderController::OnCloudServicesChecked(bool available) {
  if (!available) {
    Log::Error("The cloud services are not available; using the built-in content");
    UseBuiltInContent();
    return;
  }
  EventsManager::StartCollection();
  ReadContent();
  isCloudServicesInit = true;
}

void LoaderController::ReadContent() {
  if (contentRequested_) return;
  contentRequested_ = true;
  FireStoreInit::Listener listener;
  listener.finishLoadingCloudData = WhileAlive([this] { FinishLoadingCloudData(); });
  listener.cloudReadFaulted = WhileAlive([this] { CloudReadFaulted(); });
  listener.cloudReadCanceled = WhileAlive([this] { CloudReadCanceled(); });
  listener.cloudDataFailed = WhileAlive([this] { CloudDataFailed(); });
  FireStoreInit& reader = FireStoreInit::Instance();
  // The listener goes in before Initialize(), so an outcome reported during that call is not lost.
  reader.SetListener(std::move(listener));
  reader.Initialize();
}

// OfflineMode() invokes its callback even when the content cannot be prepared, so start-up goes on
// instead of waiting for it.
void LoaderController::UseBuiltInContent() {
  OfflineData::OfflineMode(DataBaseName(GameData::Instance().currentDataBase),
                           WhileAlive([this] { FinishLoadingCloudData(); }));
}

void LoaderController::CloudReadFaulted() {
  CloudFailed();
}

void LoaderController::CloudReadCanceled() {
  CloudFailed();
}

void LoaderController::CloudDataFailed() {
  CloudFailed();
}

void LoaderController::CloudFailed() {
  // Read before UseBuiltInContent(), which may fill the database and so change the answer. It
  // affects only which event is reported; the fallback is the same.
  const bool hasEntry = Utilities::GetCurrentDataBase() != nullptr;
  ReportEvent(hasEntry ? EventsManager::EventConnectionFailedFire
                       : EventsManager::EventFailedBeforeLoginFire,
              {});
  UseBuiltInContent();
}

// Does not open the menu itself: Update() does, once it sees the flag. The initialisation comes
// first so that its steps have run before the menu can appear.
void LoaderController::FinishLoadingCloudData() {
  if (!isGameInit) RunOneTimeInitialisation();
  finishLoadingData = true;
}

void LoaderController::RunOneTimeInitialisation() {
  InitGameHelper();
  InitAds();
  GetInternetTime();
  InitShortLinks();
  InitPushMessaging();
  FireStoreInit::Instance().CheckIfNeedsToTakePrize();
  // Raised after the steps above, so if one of them throws, a later pass runs them all again.
  isGameInit = true;
  GameData& data = GameData::Instance();
  if (data.gameFirstVersion == "none") {
    if (IDevice* device = Platform::Get().device) data.gameFirstVersion = device->AppVersion();
  }
  ReportEvent(EventsManager::EventUserStatus,
              {{"first_version", data.gameFirstVersion}, {"version", data.gameVersion}});
}

void LoaderController::InitGameHelper() {
  if (GameHelper* helper = GameHelper::Instance()) helper->InitGameHelper();
}

void LoaderController::InitAds() {
  if (AdNetworkController* ads = AdNetworkController::instance) ads->Initialize();
}

void LoaderController::GetInternetTime() {
  if (GameHelper* helper = GameHelper::Instance()) helper->GetInternetTime();
}

// From here on, links that open the game reach the invitation handling.
void LoaderController::InitShortLinks() {
  InviteLink::Initialize();
}

void LoaderController::InitPushMessaging() {
  PushMessageController::InitializeNotification();
}

void LoaderController::ReportEvent(const std::string& name,
                                   std::vector<std::pair<std::string, std::string>> extra) {
  // Events that come before the cloud services are up are dropped, not queued.
  if (!isCloudServicesInit) return;
  for (auto& p : EventsManager::StandardTail()) extra.push_back(std::move(p));
  EventsManager::LogEventWithParameters(name, extra);
}

// ---------------------------------------------------------------- progress bar

void LoaderController::Update(float dt) {
  // False on a first start until SecondInit() runs, and again once the menu has been requested.
  if (!startloader) return;
  if (!startloadData) {
    // Waiting for the country look-up: the bar stops at half.
    if (currentTime < loadingTime / 2) {
      // The test comes before the step, so the bar can pass half by up to one frame: with
      // loadingTime 1 and dt 0.3 it goes to 0.3, then 0.6, and stops.
      currentTime += dt;
      MoveBar();
    }
    return;
  }
  if (currentTime < loadingTime) {
    currentTime += dt;
    MoveBar();
  }
  // The bar may fill before the content is ready, in which case this is tested again each frame.
  // leaving_ keeps the scene change to a single request.
  if (currentTime >= loadingTime && finishLoadingData && !leaving_) {
    leaving_ = true;
    startloader = false;
    SceneController::LoadScene(kMainMenuScene);
  }
}

// The fill is shifted left by the part still to come: at width 800 and 0.25 of 1 second, x is
// -(800 * 0.75) = -600, and at the end it is 0. A loadingTime of zero counts as full, which avoids
// the division.
void LoaderController::MoveBar() {
  if (!loadingImage) return;
  const float width = loadingImage->sizeDelta().x;
  const float done = loadingTime > 0 ? std::min(currentTime / loadingTime, 1.f) : 1.f;
  const float x = currentTime >= loadingTime ? 0.f : -(width * (1.f - done));
  loadingImage->SetAnchoredPosition({x, loadingImage->anchoredPosition().y});
}

}  // namespace marbleth
