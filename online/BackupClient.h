#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/SaveManager.h"

namespace marbleth {

// The game's side of the backup service on its own server: uploading the
// device's records, asking for a transfer code and redeeming one. Uploads
// and code requests carry the device identity (X-Marbleth-Device-Id and
// X-Marbleth-Device-Secret); redeeming needs only the code. Callbacks run on
// the main thread, once; without a network service they are told of a
// failure on the next frame.
class BackupClient {
 public:
  static constexpr double kTimeoutSeconds = 20.0;

  // Why a request gave nothing, for the message the player sees.
  enum class Failure { None, NoConnection, WrongCode, ExpiredCode, UsedCode, TooManyTries, Other };

  // {"game_data": ..., "firestore_data": ...} from the texts the save store
  // wrote; nothing when either record is missing.
  static std::optional<std::string> BodyOf(const SaveManager::SavedRecords& records);

  static void Upload(const std::string& body, std::function<void(bool ok)> done);
  static void RequestCode(std::function<void(const std::string& code, Failure failure)> done);
  // The backup behind `code` as the server stores it (a JSON object).
  static void Redeem(
      const std::string& code,
      std::function<void(const nlohmann::ordered_json& backup, Failure failure)> done);

  // The backup the browser's restore cookie names (the server sets it on
  // each upload and replaces it on use), for a device whose stored files
  // were cleared. Nothing, with a failure, when there is no cookie, it
  // names nothing, or the server cannot be reached within
  // kRestoreTimeoutSeconds (start-up waits for this).
  static void RestoreFromCookie(
      std::function<void(const nlohmann::ordered_json& backup, Failure failure)> done);
  static constexpr double kRestoreTimeoutSeconds = 6.0;

  // The device id and secret requests go with; false when either is
  // missing (no upload is tried then).
  static bool HasIdentity();

  // The code as typed, kept to the code's alphabet (no 0/O, 1/I/L; lower
  // case raised) and cut to 8 characters.
  static std::string CleanCode(const std::string& typed);
  static constexpr const char* kCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
  static constexpr std::size_t kCodeLength = 8;
};

}  // namespace marbleth
