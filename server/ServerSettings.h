#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace marbleth {

// Deployment settings of marbleth-server. Each comes from a command-line
// option or, when the option is absent, from an environment variable.
struct ServerSettings {
  std::string host = "127.0.0.1";          // --host / MARBLETH_HOST
  int port = 8080;                         // --port / MARBLETH_PORT; 0 picks a free port
  std::string dataDir = "./data";          // --data / MARBLETH_DATA; holds marbleth.sqlite
  std::string webDir;                      // --web / MARBLETH_WEB; empty: no static files
  std::size_t maxBodyBytes = 1024 * 1024;  // --max-body / MARBLETH_MAX_BODY
  // --admin-token / MARBLETH_ADMIN_TOKEN; empty: operator routes refuse
  // everyone. Never logged or echoed.
  std::string adminToken;

  std::string DatabasePath() const { return dataDir + "/marbleth.sqlite"; }
};

// What the command line asks for.
struct SettingsParseResult {
  enum class Outcome { Serve, Help, Error };
  Outcome outcome = Outcome::Error;
  ServerSettings settings;
  std::string error;  // set for Outcome::Error; names the option or variable
};

// Returns the value of an environment variable, or nothing when unset.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment (empty values count as unset).
EnvLookup ProcessEnvironment();

// Parses `args` (argv without the program name): "serve [options]",
// "--help", or "serve --help". Options take "--name value" or "--name=value";
// an option given on the command line wins over its environment variable.
SettingsParseResult ParseServerSettings(const std::vector<std::string>& args, const EnvLookup& env);

// The usage text printed for --help and after a command-line error.
std::string ServerUsage();

}  // namespace marbleth
