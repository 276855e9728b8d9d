/*
 * Fills the game from a text resource when the cloud content cannot be used. OfflineMode() catches
 * and logs what Prepare() throws, then calls back either way. Prepare() applies the general
 * settings first and the requested database last.
 */
#include "content/OfflineData.h"

#include <stdexcept>

#include "content/ContentMerge.h"
#include "content/FireStoreData.h"
#include "content/FireStoreInit.h"
#include "content/Log.h"
#include "platform/Platform.h"

namespace marbleth {

void OfflineData::OfflineMode(const std::string& dataBaseStr,
                              const std::function<void()>& finishLoadingCloudData) {
  try {
    Prepare(dataBaseStr);
  } catch (const std::exception& e) {
    Log::Error("The built-in content of " + dataBaseStr + " is not usable: " + e.what());
  }
  // Called after a failure too, because the loader opens the menu only once it has been told that
  // loading ended.
  if (finishLoadingCloudData) finishLoadingCloudData();
}

void OfflineData::Prepare(const std::string& dataBaseStr) {
  ITextResources* resources = Platform::Get().textResources;
  std::string text;
  if (resources == nullptr || !resources->Load(kResource, text)) {
    throw std::runtime_error("there is no text resource \"db\"");
  }
  const nlohmann::json root = FireStoreInit::ParseDocumentText(text);
  // A root that is not an object yields end() as well, so the test below covers both cases.
  const auto general = root.is_object() ? root.find("General") : root.end();
  if (general == root.end() || !general->is_object()) {
    throw std::invalid_argument("the resource has no \"General\" map");
  }
  if (const auto settings = general->find(FireStoreInit::kGeneralDocument);
      settings != general->end()) {
    // Unusable general settings are logged and skipped, since the database can still be filled
    // without them.
    try {
      FireStoreInit::ApplyGeneralData(*settings);
    } catch (const std::exception& e) {
      Log::Error(std::string("The built-in general settings are not usable: ") + e.what());
    }
  } else {
    Log::Error("The built-in content has no general settings");
  }
  const auto doc = general->find(dataBaseStr);
  if (doc == general->end()) throw std::invalid_argument("there is no such database");
  // Without a dbInfo entry the database is still filled, so the game is
  // playable; a later start with a listed version updates it.
  const int version =
      ContentMerge::DbInfoVersion(FireStoreData::Instance().dbInfo, dataBaseStr).value_or(0);
  FireStoreInit::ApplyDataBase(ContentMerge::ParseDocument(*doc), version);
}

}  // namespace marbleth
