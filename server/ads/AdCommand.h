#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "server/ServerSettings.h"

namespace marbleth {

// The operator commands of the house adverts, run on the data folder's
// SQLite file (safe while a server runs on it):
//   marbleth-server ad-stats [--data DIR]
//       prints impressions and completions per UTC day and advert, then
//       each advert's paid value
//   marbleth-server ad-paid ID MICROS [--data DIR]
//       sets the paid value (micro-units, 0 to 1000000000) that /ads/next
//       hands out with the advert ID; 0 clears it
// --data falls back to MARBLETH_DATA, then ./data.
// Exit codes: 0 done, 1 the data cannot be read or written, 2 bad usage.
class AdCommand {
 public:
  static constexpr long long kMaxPaidMicros = 1'000'000'000;

  static bool Handles(const std::string& command);
  // `args` is argv without the program name, starting with the command.
  static int Run(const std::vector<std::string>& args, const EnvLookup& env, std::ostream& out,
                 std::ostream& err);
  static std::string Usage();
};

}  // namespace marbleth
