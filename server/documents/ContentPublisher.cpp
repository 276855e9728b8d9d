/*
 * Checks a content document against the stored general settings, writes it, then raises two
 * version numbers in those settings. Publish drives the sequence and stops at the first stage that
 * reports a fault; BumpVersions computes the raised settings on a copy, so its caller's document
 * stays as it was. The database write and the version change are two separate store operations.
 */
#include "server/documents/ContentPublisher.h"

#include <utility>

#include "server/storage/DocumentStore.h"
#include "tools/ContentValidator.h"

namespace marbleth {

namespace {

// The dbInfo entry of `database`, or null.
nlohmann::json* DbInfoEntry(nlohmann::json& general, const std::string& database) {
  // The returned pointer leads into `general` itself, so a caller can change the entry in place,
  // and it must not be used once that document is gone. An entry without a code compares as null
  // and never matches.
  auto dbInfo = general.find("dbInfo");
  if (dbInfo == general.end() || !dbInfo->is_array()) return nullptr;
  for (auto& entry : *dbInfo) {
    if (entry.is_object() && entry.value("code", nlohmann::json()) == database) return &entry;
  }
  return nullptr;
}

// `value` plus one, keeping whole numbers whole.
bool Increment(nlohmann::json& value) {
  // 3 becomes 4 and 1.5 becomes 2.5; a text or null is left alone and gives false.
  if (value.is_number_integer()) {
    value = value.get<long long>() + 1;
  } else if (value.is_number()) {
    value = value.get<double>() + 1.0;
  } else {
    return false;
  }
  return true;
}

}  // namespace

ContentPublisher::ContentPublisher(DocumentStore& store, SpriteIndex sprites)
    : store_(store), sprites_(std::move(sprites)) {}

std::optional<nlohmann::json> ContentPublisher::BumpVersions(const nlohmann::json& general,
                                                             const std::string& database) {
  nlohmann::json bumped = general;
  nlohmann::json* entry = DbInfoEntry(bumped, database);
  // The contains test comes first because operator[] would add a missing version as null.
  if (entry == nullptr || !entry->contains("version") || !Increment((*entry)["version"])) {
    return std::nullopt;
  }
  auto version = bumped.find("generalDBVersion");
  if (version == bumped.end() || !Increment(*version)) return std::nullopt;
  return bumped;
}

std::vector<std::string> ContentPublisher::Validate(const nlohmann::json& general,
                                                    const std::string& database,
                                                    const nlohmann::json& document) const {
  ContentValidator validator(sprites_);
  validator.ValidateGeneral(general);
  validator.ValidateDatabase(database, document);
  validator.CheckDatabaseSet(false);
  std::vector<std::string> faults;
  for (const ContentFault& fault : validator.Faults()) faults.push_back(fault.ToString());
  return faults;
}

ContentPublisher::Result ContentPublisher::Publish(const std::string& database,
                                                   const nlohmann::json& document) {
  Result result;
  const std::optional<nlohmann::json> general = store_.Get(kCollection, kGeneralDocument);
  if (!general) {
    result.faults.push_back(std::string("the store has no ") + kCollection + "/" +
                            kGeneralDocument + " to announce the new version in");
    return result;
  }
  result.faults = Validate(*general, database, document);
  if (!result.faults.empty()) return result;

  store_.Put(kCollection, database, document);
  // Set by the last run of the change (Update may run it more than once).
  bool bumped = false;
  // The change works on the settings as they are at that moment, not on the copy validated above,
  // so a bump made by another publisher in between is built upon rather than overwritten.
  const std::optional<nlohmann::json> after = store_.Update(
      kCollection, kGeneralDocument,
      [&](const std::optional<nlohmann::json>& current) -> std::optional<nlohmann::json> {
        std::optional<nlohmann::json> next =
            current ? BumpVersions(*current, database) : std::nullopt;
        bumped = next.has_value();
        return next;
      });
  // The database document is already stored here and is not taken back; published stays false.
  if (!bumped || !after) {
    result.faults.push_back(std::string("the ") + kGeneralDocument +
                            " document changed while publishing; " + database +
                            " is stored but not announced: publish it again");
    return result;
  }
  nlohmann::json stored = *after;
  // The entry can be dereferenced because bumped is true only when BumpVersions found it.
  result.databaseVersion = DbInfoEntry(stored, database)->value("version", 0LL);
  result.generalVersion = stored.value("generalDBVersion", 0.0);
  result.published = true;
  return result;
}

}  // namespace marbleth
