/*
 * Turns the arguments of one publish run into a stored database version and an exit code. Command
 * line values take precedence over environment variables, and together they form the settings and
 * the path of the pictures. The document and the sprite index are loaded before the data folder or
 * the store is touched, so an unreadable input stops the run early. Only then is the store opened,
 * seeded and handed to the publisher. Expected failures end as a message on stderr and a non-zero
 * code.
 */
#include "server/documents/PublishCommand.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#include "server/Database.h"
#include "server/DatabaseError.h"
#include "server/documents/ContentPublisher.h"
#include "server/documents/ContentSeeder.h"
#include "server/documents/DocumentBody.h"
#include "server/storage/Storage.h"
#include "server/storage/StorageError.h"
#include "tools/SpriteIndex.h"

namespace marbleth {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

constexpr const char* kEmojiIndex = "node_modules/emoji-datasource-google/emoji.json";

// Option name to its environment variable.
const std::map<std::string, std::string>& Options() {
  // Serves both as the list of accepted options and as the environment lookup table, so an entry
  // added here is parsed either way but has no effect until some code reads it with ValueOr.
  static const std::map<std::string, std::string> options{
      {"--data", "MARBLETH_DATA"},       {"--storage", "MARBLETH_STORAGE"},
      {"--content", "MARBLETH_CONTENT"}, {"--web", "MARBLETH_WEB"},
      {"--emoji", "MARBLETH_EMOJI"},
  };
  return options;
}

struct CommandLine {
  std::map<std::string, std::string> values;  // by option name
  std::vector<std::string> positional;
  bool help = false;
};

// Returns nullopt with `error` set on bad input. Without help, a returned line has exactly two
// positionals, which Publish indexes unchecked.
std::optional<CommandLine> Parse(const std::vector<std::string>& args, const EnvLookup& env,
                                 std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help ends parsing at once, so the positional count is not checked; an unknown option
    // standing before it still fails.
    if (arg == "--help" || arg == "-h") {
      line.help = true;
      return line;
    }
    // Matches only at position 0. An argument with a single dash, other than -h, counts as
    // positional.
    if (arg.rfind("--", 0) != 0) {
      line.positional.push_back(arg);
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Splits at the first equals sign: "--data=/srv/a=b" gives "--data" and "/srv/a=b". "--web="
    // gives an empty value, which is not a missing one.
    if (auto eq = arg.find('='); eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (Options().count(name) == 0) {
      error = "unknown option \"" + name + "\"";
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like, and steps past it so the loop does not
      // read it again as a positional.
      value = args[++i];
    }
    // A repeated option keeps its last value.
    line.values[name] = *value;
  }
  // Variables fill only the options not given as arguments. An explicit "--web=" counts as given,
  // so it hides MARBLETH_WEB.
  for (const auto& [option, variable] : Options()) {
    if (line.values.count(option) != 0 || !env) continue;
    if (std::optional<std::string> value = env(variable)) line.values[option] = *value;
  }
  if (line.positional.size() != 2) {
    error = "expected the database name and the document file";
    return std::nullopt;
  }
  return line;
}

// An empty value counts as absent, so "--data=" falls back to the default folder.
std::string ValueOr(const CommandLine& line, const std::string& option, const std::string& other) {
  auto it = line.values.find(option);
  return it == line.values.end() || it->second.empty() ? other : it->second;
}

ServerSettings SettingsOf(const CommandLine& line) {
  ServerSettings settings;
  settings.dataDir = ValueOr(line, "--data", settings.dataDir);
  settings.storageAddress = ValueOr(line, "--storage", "");
  settings.contentPath = ValueOr(line, "--content", "");
  settings.webDir = ValueOr(line, "--web", "");
  return settings;
}

std::string EmojiPath(const CommandLine& line, const ServerSettings& settings) {
  std::string given = ValueOr(line, "--emoji", "");
  if (!given.empty()) return given;
  // The error_code overload reports a missing folder as false instead of throwing. Without the
  // check for an empty webDir, the path would be plain "emoji" and could match a folder in the
  // working directory.
  std::error_code error;
  const std::filesystem::path siteEmoji = std::filesystem::path(settings.webDir) / "emoji";
  if (!settings.webDir.empty() && std::filesystem::is_directory(siteEmoji, error)) {
    return siteEmoji.string();
  }
  return kEmojiIndex;
}

std::optional<nlohmann::json> ReadDocument(const std::string& path, std::string& error) {
  // Binary mode keeps the bytes as they are, with no newline translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::optional<nlohmann::json> document = DocumentBody::Parse(text.str(), error);
  if (!document) error = path + ": " + error;
  return document;
}

int Refuse(const std::string& message) {
  std::cerr << "marbleth-server publish: " << message << std::endl;
  return kExitRefused;
}

void PrintSeeding(const ContentSeeder::Report& report, const std::string& path) {
  if (report.created > 0) {
    std::cout << "loaded " << report.created << " built-in documents from " << path
              << " into the empty store\n";
  }
}

int Publish(const CommandLine& line) {
  const std::string& database = line.positional[0];
  const ServerSettings settings = SettingsOf(line);

  std::string error;
  const std::optional<nlohmann::json> document = ReadDocument(line.positional[1], error);
  if (!document) return Refuse(error);

  SpriteIndex sprites;
  const std::string emoji = EmojiPath(line, settings);
  try {
    sprites = SpriteIndex::Load(emoji);
  } catch (const std::exception& e) {
    std::cerr << "marbleth-server publish: " << e.what() << " (give the pictures with --emoji)"
              << std::endl;
    return kExitUsage;
  }

  // This stands outside the try block below, so it uses the overload that does not throw. A folder
  // that already exists is no error.
  std::error_code folderError;
  std::filesystem::create_directories(settings.dataDir, folderError);
  try {
    // Declared before `storage`, which is opened on it, so it is destroyed after it.
    Database sqlite(settings.DatabasePath());
    std::unique_ptr<Storage> storage = Storage::Open(settings.storageAddress, sqlite);
    const std::string contentPath = ContentSeeder::ContentPath(settings);
    // Seeding comes before the publisher validates, so built-in documents loaded here stay even
    // when the new document is refused.
    PrintSeeding(ContentSeeder::Seed(storage->Documents(), contentPath), contentPath);

    ContentPublisher publisher(storage->Documents(), sprites);
    const ContentPublisher::Result result = publisher.Publish(database, *document);
    if (!result.published) {
      // Faults go to stdout and the summary to stderr; the flush keeps them in that order when
      // both reach the same terminal.
      for (const std::string& fault : result.faults) std::cout << fault << "\n";
      std::cout << std::flush;
      return Refuse("nothing published (" + std::to_string(result.faults.size()) +
                    (result.faults.size() == 1 ? " fault)" : " faults)"));
    }
    std::cout << "published " << database << " version " << result.databaseVersion
              << " (generalDBVersion " << result.generalVersion << ")" << std::endl;
    return kExitOk;
  } catch (const DatabaseError& e) {
    return Refuse(e.what());
  } catch (const StorageError& e) {
    // std::invalid_argument is a logic_error, so the runtime_error handler at the end would not
    // catch it.
    return Refuse(std::string("storage: ") + e.what());
  } catch (const std::invalid_argument& e) {
    return Refuse(std::string("storage address: ") + e.what());
  } catch (const std::runtime_error& e) {
    return Refuse(e.what());
  }
}

}  // namespace

std::string PublishCommand::Usage() {
  return "Usage: marbleth-server publish [options] DATABASE FILE\n"
         "\n"
         "Publishes FILE (one database document, as in assets/content/data_en.json)\n"
         "as the new version of DATABASE (data_en, data_fr, ...): validates it, stores\n"
         "it in the document store and raises its dbInfo version and generalDBVersion\n"
         "in General/generalData, so games take it at their next start. Works on the\n"
         "store directly, whether the server runs or not.\n"
         "\n"
         "Options (each may also be set by the environment variable shown):\n"
         "  --data DIR      MARBLETH_DATA     the server's data folder (./data)\n"
         "  --storage ADDR  MARBLETH_STORAGE  host:port of the server's Redis (none)\n"
         "  --content PATH  MARBLETH_CONTENT  built-in content for an empty store\n"
         "                                    (WEB/resources/db.json, else\n"
         "                                    assets/resources/db.json)\n"
         "  --web DIR       MARBLETH_WEB      the server's web folder (none)\n"
         "  --emoji PATH    MARBLETH_EMOJI    pictures clues may use: emoji.json or a\n"
         "                                    folder of <name>.png (WEB/emoji, else\n"
         "                                    node_modules/emoji-datasource-google/\n"
         "                                    emoji.json)\n"
         "Exit codes: 0 published, 1 refused (faults are printed), 2 bad command line.\n";
}

// Help must be handled before Publish, because a help line may lack the positionals. Requested
// help goes to stdout with code 0, while a parse error prints the same text to stderr with code 2.
int PublishCommand::Run(const std::vector<std::string>& args, const EnvLookup& env) {
  std::string error;
  const std::optional<CommandLine> line = Parse(args, env, error);
  if (!line) {
    std::cerr << "marbleth-server publish: " << error << "\n\n" << Usage() << std::flush;
    return kExitUsage;
  }
  if (line->help) {
    std::cout << Usage() << std::flush;
    return kExitOk;
  }
  return Publish(*line);
}

}  // namespace marbleth
