#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "server/ServerSettings.h"

namespace marbleth {
namespace {

using Outcome = SettingsParseResult::Outcome;
using Env = std::map<std::string, std::string>;

// The lookup answers nullopt for a name that is not in the map, which keeps "not set" apart from
// "set to an empty text". The lambda holds its own copy of the map.
SettingsParseResult Parse(const std::vector<std::string>& args, const Env& env = {}) {
  return ParseServerSettings(args, [env](const std::string& name) -> std::optional<std::string> {
    auto it = env.find(name);
    if (it == env.end()) return std::nullopt;
    return it->second;
  });
}

TEST(ServerSettings, DefaultsWhenNothingIsGiven) {
  auto result = Parse({"serve"});
  ASSERT_EQ(result.outcome, Outcome::Serve);
  const ServerSettings& s = result.settings;
  EXPECT_EQ(s.host, "127.0.0.1");
  EXPECT_EQ(s.port, 8080);
  EXPECT_EQ(s.dataDir, "./data");
  EXPECT_EQ(s.DatabasePath(), "./data/marbleth.sqlite");
  EXPECT_EQ(s.webDir, "");
  EXPECT_EQ(s.maxBodyBytes, 1024u * 1024u);
  EXPECT_EQ(s.adminToken, "");
  EXPECT_EQ(s.maxHeaderBytes, 16u * 1024u);
  EXPECT_EQ(s.headerTimeout, std::chrono::seconds(10));
  EXPECT_EQ(s.bodyTimeout, std::chrono::seconds(10));
  EXPECT_EQ(s.idleTimeout, std::chrono::seconds(15));
  EXPECT_EQ(s.writeTimeout, std::chrono::seconds(10));
  EXPECT_EQ(s.heartbeat, std::chrono::seconds(15));
  EXPECT_EQ(s.maxRequestsPerConnection, 1000);
  EXPECT_EQ(s.maxConnections, 10000);
  EXPECT_GE(s.NetworkThreadCount(), 1);
  EXPECT_LE(s.NetworkThreadCount(), 4);
  EXPECT_EQ(s.workerThreads, 4);
  EXPECT_EQ(s.country, "");
  EXPECT_EQ(s.countryHeader, "");
  EXPECT_TRUE(s.trustedProxies.empty());
  EXPECT_EQ(s.streamsPerDevice, 2);
  EXPECT_EQ(s.deviceWrites, 30);
  EXPECT_EQ(s.addressWrites, 300);
  EXPECT_EQ(s.MaxStreams(), 7500);
}

TEST(ServerSettings, TrustedProxiesStreamsAndWriteLimitsFromOptionsOrEnvironment) {
  auto fromOptions =
      Parse({"serve", "--trusted-proxy", "127.0.0.1, 10.0.0.0/8,::1", "--streams-per-device", "3",
             "--device-writes", "0", "--address-writes", "1000"});
  auto fromEnv = Parse({"serve"}, {{"MARBLETH_TRUSTED_PROXY", "127.0.0.1,10.0.0.0/8,::1"},
                                   {"MARBLETH_STREAMS_PER_DEVICE", "3"},
                                   {"MARBLETH_DEVICE_WRITES", "0"},
                                   {"MARBLETH_ADDRESS_WRITES", "1000"}});
  for (const auto* result : {&fromOptions, &fromEnv}) {
    ASSERT_EQ(result->outcome, Outcome::Serve) << result->error;
    const ServerSettings& s = result->settings;
    EXPECT_EQ(s.trustedProxies, (std::vector<std::string>{"127.0.0.1", "10.0.0.0/8", "::1"}));
    EXPECT_EQ(s.streamsPerDevice, 3);
    EXPECT_EQ(s.deviceWrites, 0);
    EXPECT_EQ(s.addressWrites, 1000);
  }
}

// Durations are written in three ways here: "250ms", "3s" and a bare "7", which means seconds. The
// options also mix separate values with one joined by "=". Apart from the thread count, whose
// default may itself be 2, the values differ from the defaults, so a setting that was ignored
// would be noticed.
TEST(ServerSettings, ConnectionLimitsDeadlinesAndCountryFromOptionsOrEnvironment) {
  auto fromOptions = Parse({"serve",
                            "--max-header",
                            "8192",
                            "--header-timeout",
                            "250ms",
                            "--body-timeout",
                            "3s",
                            "--idle-timeout",
                            "7",
                            "--write-timeout=2s",
                            "--heartbeat",
                            "30s",
                            "--max-requests",
                            "50",
                            "--max-connections",
                            "20000",
                            "--threads",
                            "2",
                            "--workers",
                            "8",
                            "--country",
                            "IL",
                            "--country-header",
                            "X-Geo-Country"});
  auto fromEnv = Parse({"serve"}, {{"MARBLETH_MAX_HEADER", "8192"},
                                   {"MARBLETH_HEADER_TIMEOUT", "250ms"},
                                   {"MARBLETH_BODY_TIMEOUT", "3s"},
                                   {"MARBLETH_IDLE_TIMEOUT", "7"},
                                   {"MARBLETH_WRITE_TIMEOUT", "2s"},
                                   {"MARBLETH_HEARTBEAT", "30s"},
                                   {"MARBLETH_MAX_REQUESTS", "50"},
                                   {"MARBLETH_MAX_CONNECTIONS", "20000"},
                                   {"MARBLETH_THREADS", "2"},
                                   {"MARBLETH_WORKERS", "8"},
                                   {"MARBLETH_COUNTRY", "IL"},
                                   {"MARBLETH_COUNTRY_HEADER", "X-Geo-Country"}});
  // Both sources must give the same settings, so they share one list of checks. A failed ASSERT
  // ends the whole test, and the environment result is then not looked at.
  for (const auto* result : {&fromOptions, &fromEnv}) {
    ASSERT_EQ(result->outcome, Outcome::Serve) << result->error;
    const ServerSettings& s = result->settings;
    EXPECT_EQ(s.maxHeaderBytes, 8192u);
    EXPECT_EQ(s.headerTimeout, std::chrono::milliseconds(250));
    EXPECT_EQ(s.bodyTimeout, std::chrono::seconds(3));
    EXPECT_EQ(s.idleTimeout, std::chrono::seconds(7));
    EXPECT_EQ(s.writeTimeout, std::chrono::seconds(2));
    EXPECT_EQ(s.heartbeat, std::chrono::seconds(30));
    EXPECT_EQ(s.maxRequestsPerConnection, 50);
    EXPECT_EQ(s.maxConnections, 20000);
    EXPECT_EQ(s.NetworkThreadCount(), 2);
    EXPECT_EQ(s.workerThreads, 8);
    EXPECT_EQ(s.country, "IL");
    EXPECT_EQ(s.countryHeader, "X-Geo-Country");
  }
}

// The same seven settings are given in three forms and must come out identical. A new setting
// needs an entry in each of the three cases and a check in the loop.
TEST(ServerSettings, OptionsAndEnvironmentFillEverySetting) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    Env env;
  };
  const std::vector<Case> cases{
      {"separate values",
       {"serve", "--host", "0.0.0.0", "--port", "9000", "--data", "/srv/d", "--web", "/srv/w",
        "--max-body", "2048", "--admin-token", "tok", "--storage", "127.0.0.1:6390"},
       {}},
      {"joined values",
       {"serve", "--host=0.0.0.0", "--port=9000", "--data=/srv/d", "--web=/srv/w",
        "--max-body=2048", "--admin-token=tok", "--storage=127.0.0.1:6390"},
       {}},
      {"environment",
       {"serve"},
       {{"MARBLETH_HOST", "0.0.0.0"},
        {"MARBLETH_PORT", "9000"},
        {"MARBLETH_DATA", "/srv/d"},
        {"MARBLETH_WEB", "/srv/w"},
        {"MARBLETH_MAX_BODY", "2048"},
        {"MARBLETH_ADMIN_TOKEN", "tok"},
        {"MARBLETH_STORAGE", "127.0.0.1:6390"}}},
  };
  for (const auto& c : cases) {
    auto result = Parse(c.args, c.env);
    // The case name goes into the messages, because the expected values are the same for all three
    // and would not tell which form failed.
    ASSERT_EQ(result.outcome, Outcome::Serve) << c.name << ": " << result.error;
    const ServerSettings& s = result.settings;
    EXPECT_EQ(s.host, "0.0.0.0") << c.name;
    EXPECT_EQ(s.port, 9000) << c.name;
    EXPECT_EQ(s.dataDir, "/srv/d") << c.name;
    EXPECT_EQ(s.webDir, "/srv/w") << c.name;
    EXPECT_EQ(s.maxBodyBytes, 2048u) << c.name;
    EXPECT_EQ(s.adminToken, "tok") << c.name;
    EXPECT_EQ(s.storageAddress, "127.0.0.1:6390") << c.name;
  }
}

// The port variable holds text that would be an error by itself. Parsing still succeeds, so a
// variable that an option overrides must not be reported as bad. The data folder has no option
// here and still comes from the environment, so the choice is made setting by setting.
TEST(ServerSettings, CommandLineWinsOverTheEnvironment) {
  auto result = Parse({"serve", "--port", "9001", "--admin-token", "from-option"},
                      {{"MARBLETH_PORT", "not-a-port"},
                       {"MARBLETH_ADMIN_TOKEN", "from-env"},
                       {"MARBLETH_DATA", "/env/data"}});
  ASSERT_EQ(result.outcome, Outcome::Serve) << result.error;
  EXPECT_EQ(result.settings.port, 9001);
  EXPECT_EQ(result.settings.adminToken, "from-option");
  EXPECT_EQ(result.settings.dataDir, "/env/data");
}

// These are the outermost accepted values; -1 and 65536 for the port and 0 for the body size are
// refused in the table of bad values below.
TEST(ServerSettings, PortZeroAndLimitsAreAccepted) {
  EXPECT_EQ(Parse({"serve", "--port", "0"}).settings.port, 0);
  EXPECT_EQ(Parse({"serve", "--port", "65535"}).settings.port, 65535);
  EXPECT_EQ(Parse({"serve", "--max-body", "1"}).settings.maxBodyBytes, 1u);
}

TEST(ServerSettings, AnalyticsRetentionAndDailyCapHaveDefaultsAndBounds) {
  auto defaults = Parse({"serve"});
  EXPECT_EQ(defaults.settings.eventRetentionDays, 30);
  EXPECT_EQ(defaults.settings.eventsPerDay, 10000);
  auto given = Parse({"serve", "--event-retention", "7"}, {{"MARBLETH_EVENTS_PER_DAY", "500"}});
  ASSERT_EQ(given.outcome, Outcome::Serve) << given.error;
  EXPECT_EQ(given.settings.eventRetentionDays, 7);
  EXPECT_EQ(given.settings.eventsPerDay, 500);
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"serve", "--event-retention", "0"},
                                             {"serve", "--event-retention", "3651"},
                                             {"serve", "--events-per-day", "0"},
                                             {"serve", "--events-per-day", "lots"}}) {
    auto result = Parse(args);
    EXPECT_EQ(result.outcome, Outcome::Error) << args[1] << " " << args[2];
    EXPECT_NE(result.error.find(args[1]), std::string::npos) << result.error;
  }
}

// Help wins over a missing command and also over options already read, as in "serve --port 1 -h".
TEST(ServerSettings, HelpIsRecognisedBeforeAndAfterTheCommand) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"-h"}, {"serve", "--help"}, {"serve", "--port", "1", "-h"}}) {
    EXPECT_EQ(Parse(args).outcome, Outcome::Help) << args.back();
  }
}

TEST(ServerSettings, BadCommandLinesAndValuesAreErrorsNamingTheCulprit) {
  struct Case {
    std::vector<std::string> args;
    Env env;
    std::string mentions;
  };
  const std::vector<Case> cases{
      {{}, {}, "serve"},
      {{"run"}, {}, "run"},
      {{"serve", "--port"}, {}, "--port"},
      {{"serve", "--port", "abc"}, {}, "--port"},
      {{"serve", "--port", "80x"}, {}, "--port"},
      {{"serve", "--port", "-1"}, {}, "--port"},
      {{"serve", "--port", "65536"}, {}, "--port"},
      {{"serve", "--port", ""}, {}, "--port"},
      {{"serve", "--port", " 80"}, {}, "--port"},
      {{"serve", "--max-body", "0"}, {}, "--max-body"},
      {{"serve", "--max-body", "-5"}, {}, "--max-body"},
      {{"serve", "--max-body", "1k"}, {}, "--max-body"},
      {{"serve", "--max-body", "99999999999999999999"}, {}, "--max-body"},
      {{"serve", "--host", ""}, {}, "--host"},
      {{"serve", "--data="}, {}, "--data"},
      {{"serve", "--bogus", "1"}, {}, "--bogus"},
      {{"serve", "stray"}, {}, "stray"},
      {{"serve"}, {{"MARBLETH_PORT", "http"}}, "MARBLETH_PORT"},
      {{"serve"}, {{"MARBLETH_MAX_BODY", "0"}}, "MARBLETH_MAX_BODY"},
      {{"serve", "--max-header", "100"}, {}, "--max-header"},
      {{"serve", "--header-timeout", "0"}, {}, "--header-timeout"},
      {{"serve", "--header-timeout", "10m"}, {}, "--header-timeout"},
      {{"serve", "--body-timeout", "1.5s"}, {}, "--body-timeout"},
      {{"serve", "--idle-timeout", "ms"}, {}, "--idle-timeout"},
      {{"serve", "--write-timeout", "-1s"}, {}, "--write-timeout"},
      {{"serve", "--heartbeat", "90000s"}, {}, "--heartbeat"},
      {{"serve", "--max-requests", "0"}, {}, "--max-requests"},
      {{"serve", "--max-connections", "many"}, {}, "--max-connections"},
      {{"serve", "--threads", "-1"}, {}, "--threads"},
      {{"serve", "--workers", "0"}, {}, "--workers"},
      {{"serve", "--country", "fr"}, {}, "--country"},
      {{"serve", "--country", "FRA"}, {}, "--country"},
      {{"serve", "--country-header", "X Geo"}, {}, "--country-header"},
      {{"serve", "--country-header", "X-Geo\r\nSet-Cookie"}, {}, "--country-header"},
      {{"serve", "--trusted-proxy", "proxy.example"}, {}, "--trusted-proxy"},
      {{"serve", "--trusted-proxy", "127.0.0.1,"}, {}, "--trusted-proxy"},
      {{"serve", "--trusted-proxy", "10.0.0.0/40"}, {}, "--trusted-proxy"},
      {{"serve", "--streams-per-device", "0"}, {}, "--streams-per-device"},
      {{"serve", "--device-writes", "-1"}, {}, "--device-writes"},
      {{"serve", "--address-writes", "lots"}, {}, "--address-writes"},
  };
  for (const auto& c : cases) {
    auto result = Parse(c.args, c.env);
    std::string shown = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(result.outcome, Outcome::Error) << shown;
    EXPECT_NE(result.error.find(c.mentions), std::string::npos) << shown << ": " << result.error;
  }
}

TEST(ServerSettings, ErrorsNeverEchoTheAdminToken) {
  // The token is given before the bad port, so it has already been read when the error text is
  // made.
  auto result = Parse({"serve", "--admin-token", "sekret", "--port", "x"});
  ASSERT_EQ(result.outcome, Outcome::Error);
  EXPECT_EQ(result.error.find("sekret"), std::string::npos);
}

}  // namespace
}  // namespace marbleth
