/*
 * Asks a web service for the player's country and stores the answer in the player record.
 * HandleCountryFlag suspends until the request is done, then passes the body of a good response
 * through StoredCode.
 */
#include "online/CountryLookup.h"

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "online/GameHelper.h"
#include "online/HttpWait.h"

namespace marbleth {

std::optional<std::string> CountryLookup::StoredCode(const std::string& body) {
  // An untrimmed "FR" with a line break has three characters and is refused.
  if (body.size() != 2) return std::nullopt;
  if (body == "RE" || body == "GP" || body == "YT") return std::string("FR");
  if (body == "UK") return std::string("GB");
  if (body == "AX") return std::string("FI");
  return body;
}

bool CountryLookup::NeedsLookUp() {
  // "WW" marks a country still unknown.
  return GameData::Instance().countryCode == "WW";
}

Routine CountryLookup::HandleCountryFlag(std::function<void()> onDone) {
  auto pending =
      HttpWait::Get(GameHelper::ServiceUrl(FireStoreData::Instance().ipLink), kTimeoutSeconds);
  co_await WaitUntil{[answer = pending.get()] { return answer->done; }};
  if (pending->response.Ok()) {
    if (std::optional<std::string> code = StoredCode(pending->response.body)) {
      GameData::Instance().countryCode = *code;
    }
  }
  if (onDone) onDone();
}

}  // namespace marbleth
