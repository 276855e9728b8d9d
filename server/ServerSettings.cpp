#include "server/ServerSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <map>
#include <thread>

#include "server/CountryResolver.h"
#include "server/http/SecurityHeaders.h"
#include "server/http/TrustedProxies.h"

namespace marbleth {

namespace {

// 1 GiB (1073741824 bytes), the most that --max-body accepts.
constexpr std::size_t kMaxBodyLimit = std::size_t{1} << 30;

// Ties one option to its variable and its check. The error text leaves out the name, since
// ParseServerSettings puts the option or variable in front: "--port must be a whole number from 0
// to 65535".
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
  // The whole text must be consumed, so "80x" fails, as do "+80" and " 80", because from_chars
  // takes neither a plus sign nor leading spaces. A number too large for long long is reported
  // through ec. A minus sign is accepted, which is why callers check their own lower bound.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::string ApplyPort(ServerSettings& s, const std::string& value) {
  auto port = ParseInteger(value);
  // Port 0 is allowed and lets the system choose; Serve then prints the port actually bound.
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

// Empty is accepted here, unlike for the host and data folder: it means no web folder, and Serve
// then skips its check that the folder exists.
std::string ApplyWeb(ServerSettings& s, const std::string& value) {
  s.webDir = value;
  return {};
}

std::string ApplyMaxBody(ServerSettings& s, const std::string& value) {
  auto bytes = ParseInteger(value);
  // The lower bound is tested first, so a negative number never reaches the unsigned cast, where
  // it would turn into a huge one.
  if (!bytes || *bytes < 1 || static_cast<unsigned long long>(*bytes) > kMaxBodyLimit) {
    return "must be a whole number of bytes from 1 to " + std::to_string(kMaxBodyLimit);
  }
  s.maxBodyBytes = static_cast<std::size_t>(*bytes);
  return {};
}

std::string ApplyMaxHeader(ServerSettings& s, const std::string& value) {
  auto bytes = ParseInteger(value);
  if (!bytes || *bytes < 1024 || *bytes > 1024 * 1024) {
    return "must be a whole number of bytes from 1024 to 1048576";
  }
  s.maxHeaderBytes = static_cast<std::size_t>(*bytes);
  return {};
}

// "250ms", "10s" or "10" (seconds), from 1 ms to a day.
std::optional<ServerSettings::Duration> ParseDuration(const std::string& text) {
  std::string number = text;
  long long scale = 1000;
  // "ms" has to be tested before "s", since "250ms" also ends in "s" and would be left as "250m".
  // A bare "ms" or "s" has no digits and ends up rejected by ParseInteger.
  if (number.size() > 2 && number.compare(number.size() - 2, 2, "ms") == 0) {
    number.resize(number.size() - 2);
    scale = 1;
  } else if (number.size() > 1 && number.back() == 's') {
    number.pop_back();
  }
  auto value = ParseInteger(number);
  // The limit is divided by the scale rather than the value multiplied, so a huge input cannot
  // overflow: seconds may go up to 86400, milliseconds up to 86400000. "10s" passes as 10 and is
  // stored as 10 * 1000 = 10000 ms.
  if (!value || *value < 1 || *value > 24LL * 3600 * 1000 / scale) return std::nullopt;
  return ServerSettings::Duration(*value * scale);
}

// The field is a template argument, so each instantiation is an ordinary function that fits
// OptionSpec::apply, and one body serves every timeout.
template <ServerSettings::Duration ServerSettings::*Field>
std::string ApplyDuration(ServerSettings& s, const std::string& value) {
  auto duration = ParseDuration(value);
  if (!duration) return "must be a duration such as 10s or 250ms, from 1ms to 24 hours";
  s.*Field = *duration;
  return {};
}

// Works like ApplyDuration, with the inclusive range also fixed at compile time; the error text is
// built from the same bounds. The range check runs on the long long, before the narrowing to int.
template <int ServerSettings::*Field, int Min, int Max>
std::string ApplyCount(ServerSettings& s, const std::string& value) {
  auto count = ParseInteger(value);
  if (!count || *count < Min || *count > Max) {
    return "must be a whole number from " + std::to_string(Min) + " to " + std::to_string(Max);
  }
  s.*Field = static_cast<int>(*count);
  return {};
}

std::string ApplyCountry(ServerSettings& s, const std::string& value) {
  if (!CountryResolver::IsCountryCode(value)) return "must be two capital letters, such as FR";
  s.country = value;
  return {};
}

std::string ApplyCountryHeader(ServerSettings& s, const std::string& value) {
  // One character outside the list rejects the whole value, so a name with a space or a trailing
  // colon is refused.
  bool token = !value.empty() && value.find_first_not_of(
                                     "abcdefghijklmnopqrstuvwxyz"
                                     "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789-_") == std::string::npos;
  if (!token) return "must be a header name (letters, digits, - and _)";
  s.countryHeader = value;
  return {};
}

std::string ApplyTrustedProxies(ServerSettings& s, const std::string& value) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (start <= value.size()) {
    std::size_t comma = value.find(',', start);
    if (comma == std::string::npos) comma = value.size();
    std::string entry = value.substr(start, comma - start);
    entry.erase(0, entry.find_first_not_of(' '));
    entry.erase(entry.find_last_not_of(' ') + 1);
    if (!TrustedProxies::IsValidEntry(entry)) {
      return "must be IP addresses or ranges separated by commas, such as 127.0.0.1,10.0.0.0/8";
    }
    entries.push_back(entry);
    start = comma + 1;
  }
  s.trustedProxies = std::move(entries);
  return {};
}

std::string ApplyAdminToken(ServerSettings& s, const std::string& value) {
  s.adminToken = value;
  return {};
}

// Stored unchecked: the address is first examined when Serve opens the storage, where an
// std::invalid_argument ends the program with the usage exit code.
std::string ApplyStorage(ServerSettings& s, const std::string& value) {
  s.storageAddress = value;
  return {};
}

std::string ApplyAdFillRate(ServerSettings& s, const std::string& value) {
  char* end = nullptr;
  // An empty text skips strtod and leaves end null, so the next test refuses it.
  const double rate = value.empty() ? -1.0 : std::strtod(value.c_str(), &end);
  // end must reach the end of the text, which refuses "0.5x". The range test is written as a
  // negated "inside" so that NaN, for which both comparisons are false, is refused as well.
  if (end != value.c_str() + value.size() || !(rate >= 0.0 && rate <= 1.0)) {
    return "must be a number from 0 to 1, such as 0.5";
  }
  s.adFillRate = rate;
  return {};
}

// Not checked for existence: SeedContent reports a missing file and the server starts anyway.
std::string ApplyContent(ServerSettings& s, const std::string& value) {
  s.contentPath = value;
  return {};
}

std::string ApplyFrameAncestors(ServerSettings& s, const std::string& value) {
  std::vector<std::string> origins;
  std::string origin;
  for (std::size_t i = 0; i <= value.size(); ++i) {
    const bool separator = i == value.size() || value[i] == ' ' || value[i] == ',';
    if (!separator) {
      origin += value[i];
      continue;
    }
    if (origin.empty()) continue;
    if (!SecurityHeaders::IsFrameAncestor(origin)) {
      return "must be origins such as https://games.example or https://*.portal.example, "
             "not \"" +
             origin + "\"";
    }
    origins.push_back(origin);
    origin.clear();
  }
  s.frameAncestors = std::move(origins);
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
      {"--storage", "MARBLETH_STORAGE", ApplyStorage},
      {"--content", "MARBLETH_CONTENT", ApplyContent},
      {"--max-header", "MARBLETH_MAX_HEADER", ApplyMaxHeader},
      {"--header-timeout", "MARBLETH_HEADER_TIMEOUT",
       ApplyDuration<&ServerSettings::headerTimeout>},
      {"--body-timeout", "MARBLETH_BODY_TIMEOUT", ApplyDuration<&ServerSettings::bodyTimeout>},
      {"--idle-timeout", "MARBLETH_IDLE_TIMEOUT", ApplyDuration<&ServerSettings::idleTimeout>},
      {"--write-timeout", "MARBLETH_WRITE_TIMEOUT", ApplyDuration<&ServerSettings::writeTimeout>},
      {"--heartbeat", "MARBLETH_HEARTBEAT", ApplyDuration<&ServerSettings::heartbeat>},
      {"--max-requests", "MARBLETH_MAX_REQUESTS",
       ApplyCount<&ServerSettings::maxRequestsPerConnection, 1, 1'000'000>},
      {"--max-connections", "MARBLETH_MAX_CONNECTIONS",
       ApplyCount<&ServerSettings::maxConnections, 1, 1'000'000>},
      {"--threads", "MARBLETH_THREADS", ApplyCount<&ServerSettings::networkThreads, 0, 256>},
      {"--workers", "MARBLETH_WORKERS", ApplyCount<&ServerSettings::workerThreads, 1, 256>},
      {"--country", "MARBLETH_COUNTRY", ApplyCountry},
      {"--country-header", "MARBLETH_COUNTRY_HEADER", ApplyCountryHeader},
      {"--ad-fill-rate", "MARBLETH_AD_FILL_RATE", ApplyAdFillRate},
      {"--event-retention", "MARBLETH_EVENT_RETENTION",
       ApplyCount<&ServerSettings::eventRetentionDays, 1, 3650>},
      {"--events-per-day", "MARBLETH_EVENTS_PER_DAY",
       ApplyCount<&ServerSettings::eventsPerDay, 1, 100'000'000>},
      {"--joins-per-day", "MARBLETH_JOINS_PER_DAY",
       ApplyCount<&ServerSettings::joinsPerDay, 0, 1'000'000>},
      {"--frame-ancestors", "MARBLETH_FRAME_ANCESTORS", ApplyFrameAncestors},
      {"--trusted-proxy", "MARBLETH_TRUSTED_PROXY", ApplyTrustedProxies},
      {"--streams-per-device", "MARBLETH_STREAMS_PER_DEVICE",
       ApplyCount<&ServerSettings::streamsPerDevice, 1, 100>},
      {"--device-writes", "MARBLETH_DEVICE_WRITES",
       ApplyCount<&ServerSettings::deviceWrites, 0, 1'000'000>},
      {"--address-writes", "MARBLETH_ADDRESS_WRITES",
       ApplyCount<&ServerSettings::addressWrites, 0, 1'000'000>},
  };
  return options;
}

// Names must match in full, dashes included; abbreviations are unknown options.
const OptionSpec* FindOption(const std::string& name) {
  for (const auto& spec : Options()) {
    if (name == spec.option) return &spec;
  }
  return nullptr;
}

// Starts from a fresh result, so values applied before the error are not handed back.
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

int ServerSettings::NetworkThreadCount() const {
  if (networkThreads > 0) return networkThreads;
  unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1. Otherwise 2
  // cores give 2 threads and 16 give 4.
  return static_cast<int>(cores == 0 ? 1 : (cores < 4 ? cores : 4));
}

int ServerSettings::MaxStreams() const {
  return std::max(1, maxConnections / 4 * 3);
}

EnvLookup ProcessEnvironment() {
  return [](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    // A variable set to nothing counts as unset, so the default stays. On the command line an
    // empty value is passed on: "--web=" clears the folder, while "--port=" is an error.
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
    // Help returns before any value is checked, so "serve --port x --help" shows the usage. An
    // unknown option earlier on the line still fails first.
    if (IsHelp(arg)) {
      result.outcome = SettingsParseResult::Outcome::Help;
      return result;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Splits at the first equals sign only, so the value may contain more of them.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (FindOption(name) == nullptr) return Failure("unknown option \"" + name + "\"");
    if (!value) {
      if (i + 1 >= args.size()) return Failure("option " + name + " needs a value");
      // Advancing i keeps the value from being read as an option on the next turn. It is taken
      // whatever it looks like, even with leading dashes.
      value = args[++i];
    }
    // A repeated option overwrites the earlier one, so the last wins, and the overwritten value is
    // never checked.
    given[name] = *value;
  }

  for (const auto& spec : Options()) {
    std::string source = spec.option;
    std::optional<std::string> value;
    // The variable is not even read when the option was given, so a bad value in the environment
    // does no harm once overridden. An empty env function means no environment at all.
    if (auto it = given.find(spec.option); it != given.end()) {
      value = it->second;
    } else if (env) {
      value = env(spec.envName);
      // Errors then name the variable the operator has to correct, not an option that was never
      // typed.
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
         "       marbleth-server ad-stats [--data DIR]\n"
         "       marbleth-server ad-paid ID MICROS [--data DIR]\n"
         "       marbleth-server publish [options] DATABASE FILE  (publish --help)\n"
         "       marbleth-server --help\n"
         "       marbleth-server push|event-counts|ratings --data DIR ... (operator commands)\n"
         "\n"
         "Options (each may also be set by the environment variable shown;\n"
         "an option on the command line wins):\n"
         "  --host ADDRESS      MARBLETH_HOST         address to listen on (127.0.0.1)\n"
         "  --port N            MARBLETH_PORT         port, 0 for any free port (8080)\n"
         "  --data DIR          MARBLETH_DATA         data folder, created if missing (./data)\n"
         "  --web DIR           MARBLETH_WEB          folder of the built web game (none)\n"
         "  --max-body BYTES    MARBLETH_MAX_BODY     largest request body of a route\n"
         "                                            without its own cap (1048576)\n"
         "  --max-header BYTES  MARBLETH_MAX_HEADER   request line and headers (16384)\n"
         "  --header-timeout T  MARBLETH_HEADER_TIMEOUT  time to send the headers (10s)\n"
         "  --body-timeout T    MARBLETH_BODY_TIMEOUT    time for each read of a body (10s)\n"
         "  --idle-timeout T    MARBLETH_IDLE_TIMEOUT    keep-alive wait for the next\n"
         "                                               request (15s)\n"
         "  --write-timeout T   MARBLETH_WRITE_TIMEOUT   time for each reply or event\n"
         "                                               stream write (10s)\n"
         "  --heartbeat T       MARBLETH_HEARTBEAT       comment on a quiet event stream (15s)\n"
         "  --max-requests N    MARBLETH_MAX_REQUESTS    requests per connection (1000)\n"
         "  --max-connections N MARBLETH_MAX_CONNECTIONS open connections; more get 503\n"
         "                                               (10000)\n"
         "  --threads N         MARBLETH_THREADS      network threads, 0 for up to 4 (0)\n"
         "  --workers N         MARBLETH_WORKERS      threads for storage and files (4)\n"
         "  --country CC        MARBLETH_COUNTRY      fixed answer of /country (none)\n"
         "  --country-header H  MARBLETH_COUNTRY_HEADER  header with the client's country\n"
         "                                               set by the proxy (CF-IPCountry,\n"
         "                                               then X-Country-Code)\n"
         "  --trusted-proxy A,B MARBLETH_TRUSTED_PROXY  proxies (addresses or ranges such\n"
         "                                               as 10.0.0.0/8) whose forwarded\n"
         "                                               address and country are believed\n"
         "                                               (none)\n"
         "  --streams-per-device N MARBLETH_STREAMS_PER_DEVICE  event streams of one\n"
         "                                               device; more close the oldest (2)\n"
         "  --device-writes N   MARBLETH_DEVICE_WRITES   writes a minute per route from one\n"
         "                                               device, 0 for no limit (30)\n"
         "  --address-writes N  MARBLETH_ADDRESS_WRITES  writes a minute per route from one\n"
         "                                               address, 0 for no limit (300)\n"
         "  --admin-token TEXT  MARBLETH_ADMIN_TOKEN  token for operator routes (none);\n"
         "                                            prefer the variable: options are\n"
         "                                            visible to other local users\n"
         "  --storage ADDR      MARBLETH_STORAGE      host:port of a Redis server for boards,\n"
         "                                            documents and device identities\n"
         "                                            (none: the SQLite file)\n"
         "  --ad-fill-rate R    MARBLETH_AD_FILL_RATE  share of advert requests that get\n"
         "                                            one, 0 to 1 (1)\n"
         "  --event-retention D MARBLETH_EVENT_RETENTION  days raw analytics events are\n"
         "                                               kept; older days stay as daily\n"
         "                                               counts (30)\n"
         "  --events-per-day N  MARBLETH_EVENTS_PER_DAY  analytics events one client\n"
         "                                               address may add a day (10000)\n"
         "  --joins-per-day N   MARBLETH_JOINS_PER_DAY  invitation joins from one client\n"
         "                                               address a day, 0 for no limit (5)\n"
         "  --content PATH      MARBLETH_CONTENT      built-in content loaded into the\n"
         "                                            document store where absent\n"
         "                                            (WEB/resources/db.json, else\n"
         "                                            assets/resources/db.json)\n"
         "  --frame-ancestors O MARBLETH_FRAME_ANCESTORS  origins, besides the game's own,\n"
         "                                               that may embed it in a frame\n"
         "                                               (none)\n"
         "Durations T: 10s, 250ms, or plain seconds.\n";
}

}  // namespace marbleth
