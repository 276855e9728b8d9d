#pragma once
#include <string>
#include <vector>

#include "server/ServerSettings.h"

namespace marbleth {

// marbleth-server publish [options] DATABASE FILE
//
// Publishes FILE (one database document, e.g. data_en.json as in
// assets/content/) as the new version of DATABASE ("data_en", ...) in the
// server's document store, working on the store directly (the data folder's
// SQLite file, or the Redis server of --storage), so it works whether the
// server runs or not. A store that has no content yet first gets the
// built-in content, as the server's start would load it. Validation faults
// are printed one per line and nothing is stored.
//
// Options (each also from its variable): --data DIR (MARBLETH_DATA),
// --storage ADDR (MARBLETH_STORAGE), --content PATH (MARBLETH_CONTENT),
// --web DIR (MARBLETH_WEB), --emoji PATH (MARBLETH_EMOJI): the pictures
// clues may use, an emoji index (emoji.json) or a folder of <name>.png;
// default the web folder's emoji/ (what the site can draw), else
// node_modules/emoji-datasource-google/emoji.json of the working folder.
//
// Exit codes: 0 published, 1 refused (faults, unreadable file, storage),
// 2 bad command line.
class PublishCommand {
 public:
  // `args` follow the word "publish".
  static int Run(const std::vector<std::string>& args, const EnvLookup& env);
  static std::string Usage();
};

}  // namespace marbleth
