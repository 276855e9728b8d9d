#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace marbleth {

// Stand-ins for the calls the question screen makes into services that do
// not exist yet: the sound player, the heart-refill notification, analytics,
// the out-of-hearts pop-up and the main menu's rating-strip flag. Each one
// only appends a line to `calls` ("Play click", "LogEventFailedIn5Tries ABA",
// ...), so that the screen's behaviour can be followed; the real services
// take their places one by one. Main thread only.
class GameplayStubs {
 public:
  GameplayStubs() = delete;

  // The latest calls, oldest first (at most kMaxCalls).
  static constexpr size_t kMaxCalls = 512;
  static inline std::vector<std::string> calls;
  // The main menu's permission to show the rating strip on the question screen.
  static inline bool canOpenRateUsGamePlay = true;

  // The sound player: a one-shot effect by id.
  static void Play(const std::string& id);
  // The heart-refill notice of a question, due at `timeToSend` (Unix seconds).
  static void UpdateHeartNotification(int id, int topicId, int64_t timeToSend);
  // Analytics: a question's hearts ran out after a wrong try.
  static void LogEventFailedIn5Tries(const std::string& answer);
  // The out-of-hearts pop-up.
  static void OpenOutOfHearts();

  static void Record(std::string call);
  // Forgets the recorded calls and restores the flags (tests).
  static void Reset();
};

}  // namespace marbleth
