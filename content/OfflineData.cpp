#include "content/OfflineData.h"

#include <map>
#include <stdexcept>
#include <vector>

#include "content/ContentMerge.h"
#include "content/FireStoreInit.h"
#include "content/Log.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

// The version the built-in general settings list for `dataBaseStr`, 0 when
// they list none.
int BuiltInVersion(const nlohmann::json& general, const std::string& dataBaseStr) {
  const auto settings = general.find(FireStoreInit::kGeneralDocument);
  if (settings == general.end() || !settings->is_object()) return 0;
  const auto info = settings->find("dbInfo");
  if (info == settings->end() || !info->is_array()) return 0;
  std::vector<std::map<std::string, nlohmann::json>> entries;
  for (const auto& item : *info) {
    if (!item.is_object()) continue;
    auto& entry = entries.emplace_back();
    for (const auto& [key, value] : item.items()) entry[key] = value;
  }
  return ContentMerge::DbInfoVersion(entries, dataBaseStr).value_or(0);
}

}  // namespace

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
  const auto general = root.is_object() ? root.find("General") : root.end();
  if (general == root.end() || !general->is_object()) {
    throw std::invalid_argument("the resource has no \"General\" map");
  }
  if (const auto settings = general->find(FireStoreInit::kGeneralDocument);
      settings != general->end()) {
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
  // The entry is marked with the built-in content's own version, not the
  // one the cached settings announce: those may come from a cloud read whose
  // database read then failed, and marking older content with the newer
  // version would keep the next online start from reading it. Without a
  // version the database is still filled, so the game is playable, and any
  // listed version updates it.
  FireStoreInit::ApplyDataBase(ContentMerge::ParseDocument(*doc),
                               BuiltInVersion(*general, dataBaseStr));
}

}  // namespace marbleth
