#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace marbleth {

// The body of a backup: one JSON object with exactly the game's two records,
//   {"game_data": {...}, "firestore_data": {...}}
// each an object as the save files hold it. The player record must carry
// its progress in the stored form: "coins" and "level_completed" whole
// numbers, "level_data_base" a list (or, as the save file has it, the JSON text
// of one) of objects whose "stars" and
// "questionSolved" (where present) are whole numbers. The remote-settings
// record holds only scalars and texts.
class BackupBody {
 public:
  static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
  // Deeper than the question tree ever nests.
  static constexpr int kMaxDepth = 16;

  // The body in compact form (members in the order sent), or nothing with
  // `error` saying what is wrong.
  static std::optional<std::string> Validate(const std::string& text, std::string& error);
};

}  // namespace marbleth
