#pragma once
#include <functional>
#include <string>

namespace marbleth {

// The built-in copy of the cloud documents, the text resource "db":
// {"General": {"generalData": {...}, "data_en": {...}, ...}}. Used when the
// cloud cannot be: the same rules as the cloud reader, without reads that
// can fail.
class OfflineData {
 public:
  static constexpr const char* kResource = "db";

  // Takes over the built-in general settings when they are newer (or the
  // app is), then fills the database `dataBaseStr` (e.g. "data_en") when the
  // player has no entry for it, or updates the entry when the built-in
  // dbInfo announces a newer version than the entry's (the entry then has
  // the built-in version, whatever cached settings announce, so a newer
  // cloud database is still read on the next online start). Always ends by
  // calling
  // `finishLoadingCloudData` (when set): a missing or broken resource or
  // document is logged and the player goes on with what is saved.
  static void OfflineMode(const std::string& dataBaseStr,
                          const std::function<void()>& finishLoadingCloudData);

 private:
  static void Prepare(const std::string& dataBaseStr);
};

}  // namespace marbleth
