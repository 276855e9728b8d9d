/*
 * Carries out the advert commands against the SQLite file in the data folder. Run parses the
 * arguments, checks them all and only then opens the database, so a usage error never touches the
 * data. ad-stats prints the daily counts with their totals and then the paid values; ad-paid
 * stores one value. Results go to out, complaints to err, and the return value is the exit code.
 */
#include "server/ads/AdCommand.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/ads/AdCatalog.h"
#include "server/ads/AdCounts.h"
#include "server/storage/StorageError.h"

namespace marbleth {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct CommandLine {
  std::string dataDir;
  std::vector<std::string> positional;
  // Empty while all is well. Run puts its own complaints about the arguments here too, so that
  // they are printed in one place.
  std::string error;
};

CommandLine Parse(const std::vector<std::string>& args, const EnvLookup& env) {
  CommandLine line;
  // Starts at 1 because args[0] is the command name.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--data") {
      if (i + 1 >= args.size()) {
        line.error = "option --data needs a value";
        return line;
      }
      line.dataDir = args[++i];
    } else if (arg.rfind("--data=", 0) == 0) {
      line.dataDir = arg.substr(7);
    } else if (arg.rfind("--", 0) == 0) {
      line.error = "unknown option \"" + arg + "\"";
      return line;
    } else {
      // A single dash does not make an option: "-5" given as the value lands here and is turned
      // down by ParseMicros.
      line.positional.push_back(arg);
    }
  }
  // An empty folder, as from "--data=", counts as not given: the environment is tried next, then
  // the default. env is tested first because calling an empty std::function throws.
  if (line.dataDir.empty() && env) line.dataDir = env("MARBLETH_DATA").value_or("");
  if (line.dataDir.empty()) line.dataDir = "./data";
  return line;
}

std::string Pad(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

int PrintStats(AdCounts& counts, std::ostream& out) {
  const std::vector<AdCounts::Row> rows = counts.Rows();
  if (rows.empty()) {
    out << "no advert has been counted yet\n";
  } else {
    // Six is the length of the heading "advert". With "play-hebrew" as the longest id the width
    // becomes 11 and the column takes 13, two of them spacing.
    std::size_t width = 6;
    for (const auto& row : rows) width = std::max(width, row.ad.size());
    out << Pad("day", 12) << Pad("advert", width + 2) << "impressions  completions\n";
    std::int64_t impressions = 0;
    std::int64_t completions = 0;
    for (const auto& row : rows) {
      out << Pad(row.day, 12) << Pad(row.ad, width + 2) << Pad(std::to_string(row.impressions), 13)
          << row.completions << "\n";
      impressions += row.impressions;
      completions += row.completions;
    }
    out << Pad("total", 12) << Pad("", width + 2) << Pad(std::to_string(impressions), 13)
        << completions << "\n";
  }
  // Printed even when nothing has been counted, since a value can be set before the first
  // impression.
  for (const auto& [ad, micros] : counts.PaidValues()) {
    out << "paid " << ad << " " << micros << " micros\n";
  }
  return kExitOk;
}

std::optional<long long> ParseMicros(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so the test against end is what
  // rejects "1.5" and "12x"; ec reports a missing number or one too large for long long.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  if (value < 0 || value > AdCommand::kMaxPaidMicros) return std::nullopt;
  return value;
}

}  // namespace

bool AdCommand::Handles(const std::string& command) {
  return command == "ad-stats" || command == "ad-paid";
}

std::string AdCommand::Usage() {
  return "Usage: marbleth-server ad-stats [--data DIR]\n"
         "       marbleth-server ad-paid ID MICROS [--data DIR]\n";
}

int AdCommand::Run(const std::vector<std::string>& args, const EnvLookup& env, std::ostream& out,
                   std::ostream& err) {
  if (args.empty() || !Handles(args[0])) {
    err << "marbleth-server: not an advert command\n";
    return kExitUsage;
  }
  CommandLine line = Parse(args, env);
  const bool stats = args[0] == "ad-stats";
  if (line.error.empty() && stats && !line.positional.empty()) {
    line.error = "ad-stats takes no arguments";
  }
  std::optional<long long> micros;
  if (line.error.empty() && !stats) {
    if (line.positional.size() != 2) {
      line.error = "ad-paid needs an advert id and a value in micro-units";
    } else if (!AdCatalog::IsAdId(line.positional[0])) {
      line.error = "the advert id must be lower-case letters, digits and -";
    } else if (!(micros = ParseMicros(line.positional[1]))) {
      line.error = "the value must be a whole number of micro-units from 0 to " +
                   std::to_string(kMaxPaidMicros);
    }
  }
  if (!line.error.empty()) {
    err << "marbleth-server: " << line.error << "\n\n" << Usage();
    return kExitUsage;
  }

  std::error_code ec;
  if (!std::filesystem::is_directory(line.dataDir, ec)) {
    err << "marbleth-server: data folder \"" << line.dataDir << "\" does not exist\n";
    return kExitFailed;
  }
  try {
    Database database((std::filesystem::path(line.dataDir) / "marbleth.sqlite").string());
    AdCounts counts(database);
    if (stats) return PrintStats(counts, out);
    // micros holds a value here: without one, line.error would have been set and Run would have
    // returned above.
    counts.SetPaidMicros(line.positional[0], *micros);
    out << "advert " << line.positional[0] << " now pays " << *micros << " micros\n";
    return kExitOk;
  } catch (const DatabaseError& e) {
    err << "marbleth-server: " << e.what() << "\n";
  } catch (const StorageError& e) {
    err << "marbleth-server: " << e.what() << "\n";
  }
  // Reached only after one of the two handlers above; other exceptions pass on to the caller.
  return kExitFailed;
}

}  // namespace marbleth
