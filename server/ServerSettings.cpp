#include "server/ServerSettings.h"

#include <charconv>
#include <cstdlib>
#include <map>

namespace marbleth {

namespace {

constexpr std::size_t kMaxBodyLimit = std::size_t{1} << 30;

struct OptionSpec {
  const char* option;
  const char* envName;
  // Stores `value` in `settings`; returns an error text, empty when accepted.
  std::string (*apply)(ServerSettings& settings, const std::string& value);
};

std::optional<long long> ParseInteger(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string ApplyPort(ServerSettings& s, const std::string& value) {
  auto port = ParseInteger(value);
  if (!port || *port < 0 || *port > 65535) return "must be a whole number from 0 to 65535";
  s.port = static_cast<int>(*port);
  return {};
}

std::string ApplyHost(ServerSettings& s, const std::string& value) {
  if (value.empty()) return "must not be empty";
  s.host = value;
  return {};
}

std::string ApplyData(ServerSettings& s, const std::string& value) {
  if (value.empty()) return "must not be empty";
  s.dataDir = value;
  return {};
}

std::string ApplyWeb(ServerSettings& s, const std::string& value) {
  s.webDir = value;
  return {};
}

std::string ApplyMaxBody(ServerSettings& s, const std::string& value) {
  auto bytes = ParseInteger(value);
  if (!bytes || *bytes < 1 || static_cast<unsigned long long>(*bytes) > kMaxBodyLimit) {
    return "must be a whole number of bytes from 1 to " + std::to_string(kMaxBodyLimit);
  }
  s.maxBodyBytes = static_cast<std::size_t>(*bytes);
  return {};
}

std::string ApplyAdminToken(ServerSettings& s, const std::string& value) {
  s.adminToken = value;
  return {};
}

const std::vector<OptionSpec>& Options() {
  static const std::vector<OptionSpec> options{
      {"--port", "MARBLETH_PORT", ApplyPort},
      {"--host", "MARBLETH_HOST", ApplyHost},
      {"--data", "MARBLETH_DATA", ApplyData},
      {"--web", "MARBLETH_WEB", ApplyWeb},
      {"--max-body", "MARBLETH_MAX_BODY", ApplyMaxBody},
      {"--admin-token", "MARBLETH_ADMIN_TOKEN", ApplyAdminToken},
  };
  return options;
}

const OptionSpec* FindOption(const std::string& name) {
  for (const auto& spec : Options()) {
    if (name == spec.option) return &spec;
  }
  return nullptr;
}

SettingsParseResult Failure(std::string error) {
  SettingsParseResult result;
  result.outcome = SettingsParseResult::Outcome::Error;
  result.error = std::move(error);
  return result;
}

bool IsHelp(const std::string& arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace

EnvLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
}

SettingsParseResult ParseServerSettings(const std::vector<std::string>& args,
                                        const EnvLookup& env) {
  SettingsParseResult result;
  if (args.empty()) return Failure("missing command (expected \"serve\")");
  if (IsHelp(args[0])) {
    result.outcome = SettingsParseResult::Outcome::Help;
    return result;
  }
  if (args[0] != "serve") return Failure("unknown command \"" + args[0] + "\"");

  // Command-line values first, so they can win over the environment.
  std::map<std::string, std::string> given;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (IsHelp(arg)) {
      result.outcome = SettingsParseResult::Outcome::Help;
      return result;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (FindOption(name) == nullptr) return Failure("unknown option \"" + name + "\"");
    if (!value) {
      if (i + 1 >= args.size()) return Failure("option " + name + " needs a value");
      value = args[++i];
    }
    given[name] = *value;
  }

  for (const auto& spec : Options()) {
    std::string source = spec.option;
    std::optional<std::string> value;
    if (auto it = given.find(spec.option); it != given.end()) {
      value = it->second;
    } else if (env) {
      value = env(spec.envName);
      source = spec.envName;
    }
    if (!value) continue;
    std::string error = spec.apply(result.settings, *value);
    if (!error.empty()) return Failure(source + " " + error);
  }
  result.outcome = SettingsParseResult::Outcome::Serve;
  return result;
}

std::string ServerUsage() {
  return "Usage: marbleth-server serve [options]\n"
         "       marbleth-server --help\n"
         "\n"
         "Options (each may also be set by the environment variable shown;\n"
         "an option on the command line wins):\n"
         "  --host ADDRESS      MARBLETH_HOST         address to listen on (127.0.0.1)\n"
         "  --port N            MARBLETH_PORT         port, 0 for any free port (8080)\n"
         "  --data DIR          MARBLETH_DATA         data folder, created if missing (./data)\n"
         "  --web DIR           MARBLETH_WEB          folder of the built web game (none)\n"
         "  --max-body BYTES    MARBLETH_MAX_BODY     largest request body (1048576)\n"
         "  --admin-token TEXT  MARBLETH_ADMIN_TOKEN  token for operator routes (none);\n"
         "                                            prefer the variable: options are\n"
         "                                            visible to other local users\n";
}

}  // namespace marbleth
