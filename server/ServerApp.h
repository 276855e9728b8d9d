#pragma once
#include <string>
#include <vector>

#include "server/ServerSettings.h"

namespace marbleth {

// The marbleth-server command. "publish ..." runs PublishCommand; otherwise
// it parses the settings, opens the data folder's
// database, serves until SIGINT or SIGTERM, then closes everything.
// Prints "marbleth-server listening on http://HOST:PORT" (flushed) once the
// port is bound, and one line per request to stdout.
// Exit codes: 0 after a clean stop or --help, 1 when the server cannot
// start (folder, database, port), 2 for a bad command line or setting.
// Blocks SIGINT and SIGTERM in the calling process: call it from main only.
int RunServerApp(const std::vector<std::string>& args, const EnvLookup& env);

}  // namespace marbleth
