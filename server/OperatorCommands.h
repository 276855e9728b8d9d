#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "server/ServerSettings.h"

namespace marbleth {

// The operator's sub-commands of marbleth-server, run on the data folder of
// a server (which may be serving at the same time):
//   push --data DIR (--to TOKEN | --all) (--coins N | --hints N)
//   event-counts --data DIR [--from YYYY-MM-DD] [--to YYYY-MM-DD]
//   ratings --data DIR
// --data falls back to MARBLETH_DATA, then "./data". Exit codes: 0 done,
// 1 failed (no database, unknown token), 2 bad command line.
class OperatorCommands {
 public:
  static bool IsCommand(const std::string& name);
  static int Run(const std::vector<std::string>& args, const EnvLookup& env, std::ostream& out,
                 std::ostream& err);
  static std::string Usage();
};

}  // namespace marbleth
