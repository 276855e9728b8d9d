// marbleth-content: checks the game's content sources and builds what ships.
//
//   marbleth-content validate <content dir> [--emoji <path>] [--require-all]
//   marbleth-content build <content dir> <out db.json> <out emoji list>
//                          [--emoji <path>] [--require-all]
//
// <content dir> holds generalData.json and data_<code>.json (data_en.json,
// ...), each one document exactly as the document store keeps it.
//
// validate prints every fault as "<document> <list>[<index>].<field>:
// <message>", then the answer letters that a keyboard alphabet lacks (allowed,
// only counted), and exits 1 when there is any fault.
//
// build validates first and writes nothing when there is a fault; otherwise
// it writes the resource "db" ({"General": {"generalData": ..., "data_xx":
// ...}}, the same bytes for the same sources) and the sorted list of emoji
// picture names the content uses (lower case, one per line).
//
// --emoji: the emoji index (emoji.json of emoji-datasource-google) or a
//   folder of <name>.png pictures. Default: node_modules/emoji-datasource-
//   google/emoji.json in the current folder, else two folders above the
//   content folder (the repository root for assets/content).
// --require-all: a missing database among the nine, or a missing
//   generalData.json, is a fault (without it only the documents present are
//   checked).
//
// Exit status: 0 clean, 1 faults, 2 bad command line or unreadable index.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/ContentBuilder.h"

namespace {

constexpr const char* kUsage =
    "usage: marbleth-content validate <content dir> [--emoji <path>] [--require-all]\n"
    "       marbleth-content build <content dir> <out db.json> <out emoji list>\n"
    "                              [--emoji <path>] [--require-all]\n";

constexpr const char* kEmojiIndex = "node_modules/emoji-datasource-google/emoji.json";

struct CommandLine {
  std::string command;
  std::vector<std::string> paths;
  std::string emoji;
  bool requireAll = false;
};

bool Parse(int argc, char** argv, CommandLine& line) {
  if (argc < 2) return false;
  line.command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--require-all") {
      line.requireAll = true;
    } else if (arg == "--emoji" && i + 1 < argc) {
      line.emoji = argv[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return false;
    } else {
      line.paths.push_back(arg);
    }
  }
  if (line.command == "validate") return line.paths.size() == 1;
  if (line.command == "build") return line.paths.size() == 3;
  return false;
}

std::string DefaultEmojiIndex(const std::string& contentDir) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (fs::exists(kEmojiIndex, error)) return kEmojiIndex;
  return (fs::path(contentDir) / ".." / ".." / kEmojiIndex).lexically_normal().string();
}

void PrintReport(const marbleth::ContentBuilder& builder,
                 const std::vector<marbleth::ContentFault>& faults) {
  for (const auto& fault : faults) std::cout << fault.ToString() << "\n";
  for (const auto& [document, letters] : builder.Validator().UncoveredLetters()) {
    std::cout << document << ": letters without a key of their own in the keyboard alphabet:";
    for (const auto& [letter, count] : letters) std::cout << " " << letter << " x" << count;
    std::cout << "\n";
  }
  std::cout << builder.DocumentNames().size() << " documents, " << faults.size()
            << (faults.size() == 1 ? " fault" : " faults") << "\n";
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "marbleth-content: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  if (!Parse(argc, argv, line)) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& contentDir = line.paths[0];
  const std::string emoji = line.emoji.empty() ? DefaultEmojiIndex(contentDir) : line.emoji;
  marbleth::SpriteIndex sprites;
  try {
    sprites = marbleth::SpriteIndex::Load(emoji);
  } catch (const std::exception& e) {
    std::cerr << "marbleth-content: " << e.what() << "\n";
    return 2;
  }

  marbleth::ContentBuilder builder(sprites);
  builder.Load(contentDir);
  builder.Validate(line.requireAll);
  const auto faults = builder.Faults();
  PrintReport(builder, faults);
  if (!faults.empty()) {
    if (line.command == "build") std::cerr << "marbleth-content: nothing written\n";
    return 1;
  }
  if (line.command == "build") {
    if (!WriteFile(line.paths[1], builder.ResourceText()) ||
        !WriteFile(line.paths[2], builder.EmojiListText())) {
      return 2;
    }
    std::cout << "wrote " << line.paths[1] << " and " << line.paths[2] << "\n";
  }
  return 0;
}
