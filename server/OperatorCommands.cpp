/*
 * Runs one-shot maintenance commands on a server's SQLite file, with results on one stream,
 * failures on the other and an exit code for scripts. Run parses the arguments against the options
 * of the chosen command, finds the data folder, opens the database and hands it to the function
 * for that command. Unknown options and missing values are caught before the database is opened;
 * wrong combinations and bad values are caught by the commands, after it.
 */
#include "server/OperatorCommands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/analytics/EventStore.h"
#include "server/push/PushStore.h"
#include "server/ratings/RatingStore.h"

namespace marbleth {

namespace {
// Exit codes: 1 means a well-formed command could not be carried out (no database, unknown token,
// storage failure), 2 means the command line itself was wrong.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

// What Parse found; when `error` is not empty the maps may be only partly filled.
struct CommandLine {
  std::string command;
  std::map<std::string, std::string> values;  // "--to" → "abc"
  std::map<std::string, bool> flags;          // "--all"
  std::string error;
};

// Accepts `--to abc` and `--to=abc` alike. Only the first `=` splits, so `--to=a=b` gives the
// value `a=b`, and a repeated option keeps its last value. `args` must hold at least the command
// name, or `at` throws.
CommandLine Parse(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                  const std::vector<std::string>& flags) {
  CommandLine line;
  line.command = args.at(0);
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // A flag takes no value: `--all=1` fails this test, is not among the valued options either,
    // and ends as an unknown option.
    if (std::find(flags.begin(), flags.end(), name) != flags.end() && !value) {
      line.flags[name] = true;
    } else if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
      if (!value) {
        if (i + 1 >= args.size()) {
          line.error = name + " needs a value";
          return line;
        }
        value = args[++i];
      }
      line.values[name] = *value;
    } else {
      line.error = "unknown option \"" + name + "\" for " + line.command;
      return line;
    }
  }
  return line;
}

// The option wins over the environment variable, which wins over the default.
std::string DataDir(const CommandLine& line, const EnvLookup& env) {
  if (auto it = line.values.find("--data"); it != line.values.end()) return it->second;
  if (auto fromEnv = env("MARBLETH_DATA")) return *fromEnv;
  return "./data";
}

// from_chars stops at the first character that does not fit, so the test of `end` is what refuses
// `12x`. Zero, negative numbers and values too big for 64 bits give nothing as well.
std::optional<std::int64_t> Amount(const std::string& text) {
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 ||
      value > PushStore::kMaxAmount) {
    return std::nullopt;
  }
  return value;
}

// Checks the shape, not the calendar: `2000-13-45` passes. The length test comes first and keeps
// the fixed indexes in range.
bool IsDay(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Control characters (a comment's line breaks) shown escaped, so one rating
// stays on one line.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
      // The cast in the condition keeps UTF-8 text intact: where `char` is signed, bytes from 0x80
      // up would count as negative and land here.
      out += '?';
    } else {
      out += c;
    }
  }
  return out;
}

// Uses UTC so that the output does not depend on the machine's time zone; 0 gives `1970-01-01
// 00:00:00Z`.
std::string UtcTime(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%SZ", &tm);
  return text;
}

std::int64_t UnixNow() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

int Push(const CommandLine& line, Database& database, std::ostream& out, std::ostream& err) {
  bool all = line.flags.count("--all") > 0;
  auto to = line.values.find("--to");
  // The two sides are equal when both options are given or neither is, so one test refuses both
  // cases.
  if (all == (to != line.values.end())) {
    err << "marbleth-server push: give either --to TOKEN or --all\n";
    return kUsage;
  }
  auto coins = line.values.find("--coins");
  auto hints = line.values.find("--hints");
  if ((coins != line.values.end()) == (hints != line.values.end())) {
    err << "marbleth-server push: give either --coins N or --hints N\n";
    return kUsage;
  }
  const bool isCoins = coins != line.values.end();
  // Exactly one of the two iterators is valid after the check above, and `isCoins` picks that one.
  auto amount = Amount(isCoins ? coins->second : hints->second);
  if (!amount) {
    err << "marbleth-server push: the amount must be a whole number from 1 to 1000000\n";
    return kUsage;
  }
  PushStore store(database);
  const std::string type = isCoins ? "coins" : "hints";
  if (all) {
    std::int64_t queued = store.SendToAll(type, *amount, UnixNow());
    out << "queued " << queued << " message(s) of " << *amount << " " << type << "\n";
    return kOk;
  }
  if (!store.SendTo(to->second, type, *amount, UnixNow())) {
    err << "marbleth-server push: no device has that push token\n";
    return kFailed;
  }
  out << "queued 1 message of " << *amount << " " << type << "\n";
  return kOk;
}

int EventCounts(const CommandLine& line, Database& database, std::ostream& out, std::ostream& err) {
  std::string from = line.values.count("--from") ? line.values.at("--from") : "";
  std::string to = line.values.count("--to") ? line.values.at("--to") : "";
  // Each bound is optional on its own; the day check applies only to one that has text.
  if ((!from.empty() && !IsDay(from)) || (!to.empty() && !IsDay(to))) {
    err << "marbleth-server event-counts: days are written YYYY-MM-DD\n";
    return kUsage;
  }
  EventStore store(database);
  out << "day\tevent\tcount\n";
  for (const EventStore::Count& c : store.Counts(from, to)) {
    out << c.day << "\t" << c.name << "\t" << c.count << "\n";
  }
  return kOk;
}

int Ratings(Database& database, std::ostream& out) {
  RatingStore store(database);
  std::vector<RatingStore::Rating> all = store.All();
  // Indexed directly by the star count, so stored ratings must lie within 0 to 5; slot 0 is not
  // printed.
  std::int64_t perStars[6] = {};
  std::int64_t total = 0;
  for (const auto& r : all) {
    ++perStars[r.stars];
    total += r.stars;
  }
  out << "ratings: " << all.size();
  // Skipped when there are no ratings, as the average would divide by zero. Ratings of 5, 4 and 4
  // total 13 and print as 4.33.
  if (!all.empty()) {
    char average[32];
    std::snprintf(average, sizeof average, "%.2f",
                  static_cast<double>(total) / static_cast<double>(all.size()));
    out << ", average " << average;
    for (int s = 5; s >= 1; --s) out << ", " << s << " stars: " << perStars[s];
  }
  out << "\n";
  for (const auto& r : all) {
    out << UtcTime(r.updated) << "\t" << r.deviceId << "\t" << r.stars << "\t" << OneLine(r.comment)
        << "\n";
  }
  return kOk;
}
}  // namespace

// Run treats any name but `push` and `event-counts` as `ratings`, so a name should pass this test
// before it goes there.
bool OperatorCommands::IsCommand(const std::string& name) {
  return name == "push" || name == "event-counts" || name == "ratings";
}

std::string OperatorCommands::Usage() {
  return "Operator commands (on the data folder of a server, which may be running):\n"
         "  marbleth-server push --data DIR (--to TOKEN | --all) (--coins N | --hints N)\n"
         "  marbleth-server event-counts --data DIR [--from YYYY-MM-DD] [--to YYYY-MM-DD]\n"
         "  marbleth-server ratings --data DIR\n";
}

int OperatorCommands::Run(const std::vector<std::string>& args, const EnvLookup& env,
                          std::ostream& out, std::ostream& err) {
  CommandLine line;
  if (args.at(0) == "push") {
    line = Parse(args, {"--data", "--to", "--coins", "--hints"}, {"--all"});
  } else if (args.at(0) == "event-counts") {
    line = Parse(args, {"--data", "--from", "--to"}, {});
  } else {
    line = Parse(args, {"--data"}, {});
  }
  if (!line.error.empty()) {
    err << "marbleth-server: " << line.error << "\n\n" << Usage();
    return kUsage;
  }
  const std::string dataDir = DataDir(line, env);
  const std::string path = dataDir + "/marbleth.sqlite";
  std::error_code ec;
  // Opening a Database creates a missing file, so without this test a mistyped folder could gain
  // an empty database. Passing `ec` makes a failed lookup count as no file instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) {
    err << "marbleth-server: no database in \"" << dataDir << "\"\n";
    return kFailed;
  }
  try {
    Database database(path);
    if (line.command == "push") return Push(line, database, out, err);
    if (line.command == "event-counts") return EventCounts(line, database, out, err);
    return Ratings(database, out);
  } catch (const DatabaseError& e) {
    err << "marbleth-server: " << e.what() << "\n";
    return kFailed;
  }
}

}  // namespace marbleth
