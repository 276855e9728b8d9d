#include "content/FireStoreInit.h"

#include <stdexcept>

#include "common/JsonScanner.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/Log.h"
#include "core/DataBase.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "presentation/Utilities.h"

namespace marbleth {

namespace {

const char* StatusName(DocumentStatus status) {
  switch (status) {
    case DocumentStatus::Ok:
      return "ok";
    case DocumentStatus::NotFound:
      return "not found";
    case DocumentStatus::Faulted:
      return "faulted";
    case DocumentStatus::Canceled:
      return "cancelled";
  }
  return "unknown";
}

// The parameters are taken by value so that they live in the coroutine's frame. References could
// dangle once the caller has returned and the wait is still running.
Routine AfterSeconds(double seconds, std::function<void()> action) {
  co_await WaitForSeconds{seconds};
  action();
}

}  // namespace

FireStoreInit& FireStoreInit::Instance() {
  static FireStoreInit instance;
  return instance;
}

void FireStoreInit::ResetForTests() {
  FireStoreInit& self = Instance();
  self.listener_ = Listener();
  self.initialized_ = false;
  self.pendingRead_ = 0;
  inviteFriendsListDic.clear();
  inviteFriendEvent.Clear();
  IsHavePrizeFromInviteFriends = false;
  rewardedBusy_ = false;
  rewardedRetry_ = kRewardedRetrySeconds;
}

// Calling an empty std::function throws std::bad_function_call, so this test is what makes each
// listener optional.
void FireStoreInit::Call(const std::function<void()>& step) {
  if (step) step();
}

void FireStoreInit::Initialize() {
  if (!initialized_) {
    // The store client of this platform always reads from the server; there
    // is no on-device cache to switch off.
    initialized_ = true;
  }
  // Stands outside the flag, so each call starts a fresh read.
  ReadGeneralData();
}

void FireStoreInit::ReadGeneralData() {
  ReadDocument(kGeneralDocument, [this](const DocumentResult& result) { OnGeneralData(result); });
}

void FireStoreInit::ReadDocument(const std::string& id, Continuation then) {
  const uint64_t read = ++nextRead_;
  pendingRead_ = read;
  // Only the first of the answer and the time-out counts.
  auto answer = [read, then = std::move(then)](const DocumentResult& result) {
    FireStoreInit& self = Instance();
    // The numbers differ once this read has been answered, has timed out or was displaced. If read
    // 5 starts while read 4 is open, 4's answer stops here and its continuation never runs.
    if (self.pendingRead_ != read) return;
    // Cleared before the continuation runs, because that may start the next read, as OnGeneralData
    // does through ReadLevelsData. Clearing afterwards would wipe the new read's number and its
    // answer would be dropped.
    self.pendingRead_ = 0;
    then(result);
  };
  auto timedOut = [answer, id] {
    Log::Error("Reading " + id + " from the document store timed out");
    answer(DocumentResult{DocumentStatus::Faulted, {}});
  };
  Engine::Get().StartRoutine(nullptr, AfterSeconds(kReadTimeoutSeconds, timedOut));
  IDocumentStore* store = Platform::Get().documents;
  if (store == nullptr) {
    // A missing store takes the same route as a faulted read, so the continuation reports it to
    // its usual listener.
    Engine::Get().Post([answer] { answer(DocumentResult{DocumentStatus::Faulted, {}}); });
    return;
  }
  store->Read(kCollection, id, answer);
}

nlohmann::json FireStoreInit::ParseDocumentText(const std::string& text) {
  JsonScanner::CheckDepth(text);
  return nlohmann::json::parse(text);
}

void FireStoreInit::ApplyGeneralData(const nlohmann::json& doc) {
  if (!doc.is_object()) throw std::invalid_argument("the general settings are not a map");
  const auto versionField = doc.find("generalDBVersion");
  if (versionField == doc.end() || !versionField->is_number()) {
    throw std::invalid_argument("the general settings have no generalDBVersion");
  }
  // Kept as a double so that a number too large for an int is not mangled before the comparison.
  // 3000000000 counts as newer and is then refused by the range check in ApplyGeneralSettings.
  const double version = versionField->get<double>();
  const bool appIsNewer = Utilities::IsNeedsToUpdateVersion();
  FireStoreData& settings = FireStoreData::Instance();
  // With version 7 saved, a document of version 7 or lower is skipped unless appIsNewer is true,
  // which applies it whatever its number.
  if (settings.generalDBVersion < version || appIsNewer) settings.ApplyGeneralSettings(doc);
}

void FireStoreInit::OnGeneralData(const DocumentResult& result) {
  if (result.status == DocumentStatus::Canceled) {
    Log::Error("Reading the general settings was cancelled");
    Call(listener_.cloudReadCanceled);
    return;
  }
  try {
    if (result.status != DocumentStatus::Ok) {
      throw std::runtime_error(std::string("the read ended ") + StatusName(result.status));
    }
    ApplyGeneralData(ParseDocumentText(result.json));
  } catch (const std::exception& e) {
    Log::Error(std::string("Reading the general settings failed: ") + e.what());
    Call(listener_.cloudReadFaulted);
    return;
  }
  // Runs even when the settings were already current, since the level content may still be behind.
  // It stands outside the try, so nothing thrown there is reported as a failed settings read.
  ReadLevelsData();
}

void FireStoreInit::ReadLevelsData() {
  const std::string name = DataBaseName(GameData::Instance().currentDataBase);
  const std::optional<int> version =
      ContentMerge::DbInfoVersion(FireStoreData::Instance().dbInfo, name);
  if (!version) {
    Log::Error("The general settings list no version of " + name);
    Call(listener_.cloudDataFailed);
    return;
  }
  const LevelsDataBase* entry = Utilities::GetCurrentDataBase();
  // A saved version equal to the listed one is enough: 5 against 5 finishes here without a second
  // read.
  if (entry != nullptr && entry->version >= *version) {
    Call(listener_.finishLoadingCloudData);
    return;
  }
  // The version comes from the settings list, not from the content document, so it travels with
  // the continuation until ApplyDataBase records it.
  const int wanted = *version;
  ReadDocument(name,
               [this, wanted](const DocumentResult& result) { OnLevelsData(result, wanted); });
}

void FireStoreInit::ApplyDataBase(const ContentDocument& doc, int version) {
  LevelsDataBase* entry = Utilities::GetCurrentDataBase();
  if (entry == nullptr) {
    // The entry is added only once its content is in, so a failed read
    // leaves no empty database behind.
    GameData& data = GameData::Instance();
    LevelsDataBase filled;
    filled.dataBase = data.currentDataBase;
    ContentMerge::FirstFill(filled, doc, version);
    data.levelsDataBase.push_back(std::move(filled));
  } else if (entry->version < version) {
    ContentMerge::Update(*entry, doc, version);
  }
}

void FireStoreInit::OnLevelsData(const DocumentResult& result, int version) {
  try {
    if (result.status != DocumentStatus::Ok) {
      throw std::runtime_error(std::string("the read ended ") + StatusName(result.status));
    }
    // The document is parsed and checked in full before ApplyDataBase starts, so a malformed one
    // throws while the saved levels are still untouched.
    ApplyDataBase(ContentMerge::ParseDocument(ParseDocumentText(result.json)), version);
  } catch (const std::exception& e) {
    Log::Error(std::string("Reading the content database failed: ") + e.what());
    Call(listener_.cloudDataFailed);
    return;
  }
  Call(listener_.finishLoadingCloudData);
}

}  // namespace marbleth
