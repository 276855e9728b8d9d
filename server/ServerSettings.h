#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace marbleth {

// Deployment settings of marbleth-server. Each comes from a command-line
// option or, when the option is absent, from an environment variable.
struct ServerSettings {
  std::string host = "127.0.0.1";  // --host / MARBLETH_HOST
  int port = 8080;                 // --port / MARBLETH_PORT; 0 picks a free port
  std::string dataDir = "./data";  // --data / MARBLETH_DATA; holds marbleth.sqlite
  std::string webDir;              // --web / MARBLETH_WEB; empty: no static files
  // Default body cap of a route (a route may set its own).
  std::size_t maxBodyBytes = 1024 * 1024;  // --max-body / MARBLETH_MAX_BODY
  // Request line and headers together.
  std::size_t maxHeaderBytes = 16 * 1024;  // --max-header / MARBLETH_MAX_HEADER

  // Deadlines. Durations are given as "10s", "250ms" or plain seconds.
  using Duration = std::chrono::milliseconds;
  // From a connection's start (or the first byte of a later request) until
  // its headers are complete.
  Duration headerTimeout{10'000};  // --header-timeout / MARBLETH_HEADER_TIMEOUT
  // For each read of a body.
  Duration bodyTimeout{10'000};  // --body-timeout / MARBLETH_BODY_TIMEOUT
  // A kept-alive connection waiting for its next request.
  Duration idleTimeout{15'000};  // --idle-timeout / MARBLETH_IDLE_TIMEOUT
  // For each reply, and each write to an event stream.
  Duration writeTimeout{10'000};  // --write-timeout / MARBLETH_WRITE_TIMEOUT
  // Comment sent on an otherwise quiet event stream.
  Duration heartbeat{15'000};  // --heartbeat / MARBLETH_HEARTBEAT

  int maxRequestsPerConnection = 1000;  // --max-requests / MARBLETH_MAX_REQUESTS
  // Open connections (event streams included); past it new ones get a quick 503.
  int maxConnections = 10'000;  // --max-connections / MARBLETH_MAX_CONNECTIONS
  // Threads that run the network loop; 0: up to 4, one per core.
  int networkThreads = 0;  // --threads / MARBLETH_THREADS
  // Threads that run route handlers which may wait (storage, files).
  int workerThreads = 4;  // --workers / MARBLETH_WORKERS

  // GET /country: a fixed two-letter code for the whole deployment (empty:
  // none), and the header a proxy in front sets (empty: CF-IPCountry, then
  // X-Country-Code).
  std::string country;        // --country / MARBLETH_COUNTRY
  std::string countryHeader;  // --country-header / MARBLETH_COUNTRY_HEADER
  // --trusted-proxy / MARBLETH_TRUSTED_PROXY: addresses or ranges
  // ("127.0.0.1,10.0.0.0/8") of the proxies whose X-Forwarded-For and
  // country headers are believed; empty: none, the socket's address counts.
  std::vector<std::string> trustedProxies;
  // --streams-per-device / MARBLETH_STREAMS_PER_DEVICE: event streams one
  // device may hold; a further one closes its oldest.
  int streamsPerDevice = 2;
  // Writes anyone can send (events, advert counts, ratings, transfer codes,
  // invitation joins), per route and minute: from one device
  // (--device-writes / MARBLETH_DEVICE_WRITES) and from one client address
  // (--address-writes / MARBLETH_ADDRESS_WRITES), which many players behind
  // one router share. Each is also the burst allowed at once; 0: no limit.
  int deviceWrites = 30;
  int addressWrites = 300;
  // --admin-token / MARBLETH_ADMIN_TOKEN; empty: operator routes refuse
  // everyone. Never logged or echoed.
  std::string adminToken;
  // --storage / MARBLETH_STORAGE: where boards, documents and device
  // identities are kept; empty: the server's SQLite file, "host:port": Redis.
  std::string storageAddress;
  // --ad-fill-rate / MARBLETH_AD_FILL_RATE: share of /ads/next requests
  // that get an advert, 0 to 1 (0: never, for trying the no-video path).
  double adFillRate = 1.0;
  // Analytics: days raw events are kept (older days stay as daily counts
  // per event and parameter), and the events one client (its address) may
  // add in a UTC day.
  int eventRetentionDays = 30;  // --event-retention / MARBLETH_EVENT_RETENTION
  int eventsPerDay = 10'000;    // --events-per-day / MARBLETH_EVENTS_PER_DAY
  // --joins-per-day / MARBLETH_JOINS_PER_DAY: invitation joins one client
  // address may make in a UTC day (a household invites a few friends; a
  // farm of fresh ids makes many); 0: no limit.
  int joinsPerDay = 5;
  // --content / MARBLETH_CONTENT: the built-in content resource ("db.json")
  // loaded into the document store on start; empty: the web folder's
  // resources/db.json, else assets/resources/db.json of the working folder.
  std::string contentPath;
  // --frame-ancestors / MARBLETH_FRAME_ANCESTORS: origins, besides the
  // game's own, whose pages may embed the game in a frame (game portals),
  // separated by spaces or commas; empty: only the game's own origin.
  std::vector<std::string> frameAncestors;

  std::string DatabasePath() const { return dataDir + "/marbleth.sqlite"; }
  // networkThreads with 0 resolved.
  int NetworkThreadCount() const;
  // Event streams open at once: three quarters of maxConnections, so
  // streams never take the room ordinary requests need.
  int MaxStreams() const;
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
