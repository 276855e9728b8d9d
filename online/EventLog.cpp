#include "online/EventLog.h"

#include <array>

#include "content/GameData.h"
#include "core/DataBase.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

constexpr std::array<const char*, 12> kLanguageCodes = {"en", "fr", "de", "es", "pt", "ru",
                                                        "pl", "it", "he", "ar", "ja", "in"};

}  // namespace

std::string EventLog::LanguageCode(int language) {
  if (language < 0 || language >= static_cast<int>(kLanguageCodes.size())) return "en";
  return kLanguageCodes[static_cast<size_t>(language)];
}

EventParameters EventLog::StandardTail() {
  const GameData& data = GameData::Instance();
  return {{"language", LanguageCode(data.currentLanguage)},
          {"database", DataBaseName(data.currentDataBase)}};
}

void EventLog::Log(const std::string& event, EventParameters parameters) {
  IAnalytics* analytics = Platform::Get().analytics;
  if (!analytics) return;
  for (auto& p : StandardTail()) parameters.push_back(std::move(p));
  analytics->LogEvent(event, parameters);
}

void EventLog::LogWithoutParameters(const std::string& event) {
  if (IAnalytics* analytics = Platform::Get().analytics) analytics->LogEvent(event, {});
}

}  // namespace marbleth
