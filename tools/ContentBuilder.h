#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tools/ContentValidator.h"

namespace marbleth {

// The content sources of one folder (generalData.json and data_<code>.json,
// each one document exactly as the document store holds it), their
// validation, and what the game ships built from them: the resource "db"
// ({"General": {"generalData": ..., "data_en": ..., ...}}) and the list of
// emoji pictures the content needs.
class ContentBuilder {
 public:
  explicit ContentBuilder(SpriteIndex sprites);

  // Reads the folder's documents; an unreadable file or one that is not JSON
  // becomes a fault. Other files of the folder are ignored. Call once.
  void Load(const std::string& folder);
  // Validates what Load read. `requireAll`: every one of the nine databases
  // and generalData must be there (otherwise a missing one is no fault).
  void Validate(bool requireAll);

  // Faults of Load and Validate together.
  std::vector<ContentFault> Faults() const;
  const ContentValidator& Validator() const { return validator_; }
  // Names of the documents read, generalData first, then the databases in
  // the game's database order.
  std::vector<std::string> DocumentNames() const;

  // The resource text: generalData first, then the databases in the game's
  // order; member order as in the sources; one level or question per line.
  // The same sources always give the same bytes.
  std::string ResourceText() const;
  // The sprite names the content uses, lower case, sorted, one per line.
  std::string EmojiListText() const;

 private:
  void ReadDocument(const std::string& path, const std::string& name);

  ContentValidator validator_;
  std::vector<ContentFault> loadFaults_;
  // (name, document) in output order.
  std::vector<std::pair<std::string, nlohmann::ordered_json>> documents_;
};

}  // namespace marbleth
