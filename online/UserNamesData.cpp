/*
 * Makes random player names from two word lists that are loaded on first use.
 * GenerateRandomNamePopUp calls Load, which fetches the text resource and passes it to Parse. The
 * lists are either both filled or both empty, and in the second case a fixed word takes their
 * place.
 */
#include "online/UserNamesData.h"

#include <nlohmann/json.hpp>

#include "online/UserNameRules.h"
#include "platform/Platform.h"

namespace marbleth {

namespace {

// Callers use the result as an index, so it has to stay below `count`. Without a random source it
// is 0, which picks the first words and the digits 000.
int RandomBelow(int count) {
  IRandom* random = Platform::Get().random;
  return random ? random->Range(0, count) : 0;
}

bool ReadWords(const nlohmann::json& document, const char* name, std::vector<std::string>& out) {
  auto list = document.find(name);
  if (list == document.end() || !list->is_array()) return false;
  std::vector<std::string> words;
  for (const auto& word : *list) {
    // Entries that are not strings or are empty are skipped, not treated as an error; the list
    // fails only when nothing usable is left.
    if (word.is_string() && !word.get_ref<const std::string&>().empty()) {
      words.push_back(word.get<std::string>());
    }
  }
  if (words.empty()) return false;
  out = std::move(words);
  return true;
}

}  // namespace

bool UserNamesData::Parse(const std::string& json, UserData& out) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails the next test.
  const nlohmann::json document = nlohmann::json::parse(json, nullptr, false);
  if (!document.is_object()) return false;
  // Read into a local first, so `out` changes only when both lists are good.
  UserData read;
  if (!ReadWords(document, "first_word", read.first_word)) return false;
  if (!ReadWords(document, "second_word", read.second_word)) return false;
  out = std::move(read);
  return true;
}

bool UserNamesData::Load() {
  // Testing one list is enough, because Parse fills both or neither.
  if (loaded_) return !userData.first_word.empty();
  // Set before the attempt, so a missing or broken resource is not read again for every name.
  loaded_ = true;
  ITextResources* resources = Platform::Get().textResources;
  std::string text;
  if (!resources || !resources->Load(kResource, text)) return false;
  return Parse(text, userData);
}

std::string UserNamesData::GenerateRandomNamePopUp() {
  std::string name;
  // Success means neither list is empty, so index 0 always exists.
  if (Load()) {
    const auto& first = userData.first_word;
    const auto& second = userData.second_word;
    name = UserNameRules::ToLower(
        first[static_cast<size_t>(RandomBelow(static_cast<int>(first.size())))]);
    name += "_";
    name += UserNameRules::ToLower(
        second[static_cast<size_t>(RandomBelow(static_cast<int>(second.size())))]);
  } else {
    name = "player";
  }
  // Digits are added one by one, so leading zeros stay: 0, 0 and 7 give "player007".
  for (int i = 0; i < 3; ++i) name += static_cast<char>('0' + RandomBelow(10));
  return name;
}

void UserNamesData::ResetForTests() {
  userData = UserData{};
  // Must be cleared together with the lists, or the next Load would only report that they are
  // empty.
  loaded_ = false;
}

}  // namespace marbleth
