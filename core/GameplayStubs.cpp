#include "core/GameplayStubs.h"

#include <utility>

namespace marbleth {

void GameplayStubs::Play(const std::string& id) {
  Record("Play " + id);
}

void GameplayStubs::UpdateHeartNotification(int id, int topicId, int64_t timeToSend) {
  Record("UpdateHeartNotification " + std::to_string(id) + " " + std::to_string(topicId) + " " +
         std::to_string(timeToSend));
}

void GameplayStubs::LogEventFailedIn5Tries(const std::string& answer) {
  Record("LogEventFailedIn5Tries " + answer);
}

void GameplayStubs::OpenOutOfHearts() {
  Record("OpenOutOfHearts");
}

void GameplayStubs::Record(std::string call) {
  // A long session must not grow the list without end: keep the latest calls.
  if (calls.size() >= kMaxCalls) calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
  calls.push_back(std::move(call));
}

void GameplayStubs::Reset() {
  calls.clear();
  canOpenRateUsGamePlay = true;
}

}  // namespace marbleth
