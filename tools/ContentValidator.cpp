#include "tools/ContentValidator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "common/Utf8.h"
#include "core/DataBase.h"
#include "core/WordleGame.h"

namespace marbleth {

using Json = nlohmann::json;

struct ContentValidator::Where {
  std::string document;
  std::string list;
  int index = -1;
};

namespace {

const char* const kNineDatabases[] = {"data_en", "data_fr", "data_de", "data_es", "data_pt",
                                      "data_pl", "data_it", "data_he", "data_ar"};

enum class Script { latin, hebrew, arabic };

Script ScriptOf(const std::string& language) {
  if (language == "he") return Script::hebrew;
  if (language == "ar") return Script::arabic;
  return Script::latin;
}

const char* ScriptName(Script script) {
  switch (script) {
    case Script::hebrew:
      return "Hebrew";
    case Script::arabic:
      return "Arabic";
    case Script::latin:
      break;
  }
  return "Latin";
}

// Upper-case Latin letters: A-Z, Latin-1, Latin Extended-A (where capitals
// and small letters alternate), the capital sharp s and Latin Extended
// Additional.
bool IsUpperLatin(char32_t c) {
  if (c >= U'A' && c <= U'Z') return true;
  if (c >= 0xC0 && c <= 0xDE) return c != 0xD7;
  if (c >= 0x100 && c <= 0x137) return c % 2 == 0;
  if (c >= 0x139 && c <= 0x148) return c % 2 == 1;
  if (c >= 0x14A && c <= 0x177) return c % 2 == 0;
  if (c == 0x178) return true;
  if (c >= 0x179 && c <= 0x17E) return c % 2 == 1;
  if (c == 0x1E9E) return true;
  if ((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) return c % 2 == 0;
  return false;
}

// Hebrew letters, final forms included; no points or cantillation marks.
bool IsHebrewLetter(char32_t c) {
  return c >= 0x5D0 && c <= 0x5EA;
}

// Arabic letters from hamza to yeh, without the tatweel and the harakat.
bool IsArabicLetter(char32_t c) {
  return (c >= 0x621 && c <= 0x63A) || (c >= 0x641 && c <= 0x64A);
}

bool IsLetterOf(Script script, char32_t c) {
  switch (script) {
    case Script::hebrew:
      return IsHebrewLetter(c);
    case Script::arabic:
      return IsArabicLetter(c);
    case Script::latin:
      break;
  }
  return IsUpperLatin(c);
}

std::string CodePointLabel(char32_t c) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
  return buffer;
}

// The text in double quotes. (Built by appending: GCC 12 at -O3 warns
// wrongly about `"literal" + temporary`.)
std::string Quote(const std::string& text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool IsSeparator(char32_t c) {
  const auto& symbols = WordleGame::specialSymbols;
  return std::find(symbols.begin(), symbols.end(), c) != symbols.end();
}

std::string KindOf(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a text";
  if (value.is_array()) return "an array";
  return "a map";
}

// A whole number that fits a 32-bit int, as the game stores it.
std::optional<int> WholeNumber(const Json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto n = value.get<uint64_t>();
      if (n > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
      return static_cast<int>(n);
    }
    const auto n = value.get<int64_t>();
    if (n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
  }
  if (value.is_number_float()) {
    const double n = value.get<double>();
    if (n != std::floor(n) || n < INT_MIN || n > INT_MAX) return std::nullopt;
    return static_cast<int>(n);
  }
  return std::nullopt;
}

struct IntSetting {
  const char* name;
  int minimum;
  int factor;  // seconds per unit when the game converts the value; 1 otherwise
};

const IntSetting kIntSettings[] = {
    {"ratingDialogCycle", 0, 1},
    {"ratingDialogQuestions", 0, 1},
    {"spinHoursInterval", 0, 3600},
    {"minToHeartsRefill", 1, 60},
    {"hintCost", 0, 1},
    {"levelCompleteReward", 0, 1},
    {"adsCoolDownNew", 0, 1},
    {"adsCoolDownAfterRewarded", 0, 1},
    {"adsStartQuestion", 0, 1},
    {"multiplePrize", 1, 1},
    {"prizeInterval", 1, 1},
    {"showBannerStart", 0, 1},
    {"minimumRateUsStars", 0, 1},
    {"minimumRateUsStarsIOS", 0, 1},
    {"generalDBVersion", 0, 1},
    {"notificationForgotSpinTimer", 0, 60},
    {"championsQuizQuestionsAmount", 1, 1},
    {"championsQuizExtraQuestionsAmount", 1, 1},
    {"championsQuizExtraQuestionsPrice", 0, 1},
};

const char* const kBoolSettings[] = {"championQuizIsOn", "leaderboardIsOn"};
const char* const kHourSettings[] = {"notificationTimeoutStart", "notificationTimeoutEnd"};
const char* const kTextSettings[] = {"ipLink",   "androidDeveloperPage", "iosDeveloperPage",
                                     "timerURL", "share_link",           "imageBaseUrl"};
const char* const kSocialNetworks[] = {"facebook", "instagram", "tiktok", "youtube"};

}  // namespace

std::string ContentFault::ToString() const {
  std::string text = document;
  std::string path;
  if (!list.empty()) path = list + (index >= 0 ? "[" + std::to_string(index) + "]" : "");
  if (!field.empty()) path += (path.empty() ? "" : ".") + field;
  if (!path.empty()) text += " " + path;
  return text + ": " + message;
}

const std::vector<std::string>& ContentValidator::InterfaceLanguages() {
  static const std::vector<std::string> codes{"en", "fr", "de", "es", "pt", "ru",
                                              "pl", "it", "he", "ar", "ja"};
  return codes;
}

ContentValidator::ContentValidator(SpriteIndex sprites) : sprites_(std::move(sprites)) {}

void ContentValidator::Fault(const Where& where, const std::string& field,
                             const std::string& message) {
  faults_.push_back({where.document, where.list, where.index, field, message});
}

namespace {

// A required field of one kind; reports its absence or wrong kind.
template <typename Report>
const Json* Required(const Json& object, const char* field, bool (Json::*isKind)() const,
                     const char* kindName, Report report) {
  const auto it = object.find(field);
  if (it == object.end()) {
    report(field, "missing");
    return nullptr;
  }
  if (!((*it).*isKind)()) {
    report(field, std::string("must be ") + kindName + ", is " + KindOf(*it));
    return nullptr;
  }
  return &*it;
}

}  // namespace

// ---------------------------------------------------------------- general

void ContentValidator::ValidateGeneral(const Json& doc) {
  generalSeen_ = true;
  const Where where{"generalData", "", -1};
  if (!doc.is_object()) {
    Fault(where, "", "the document must be a map, is " + KindOf(doc));
    return;
  }
  auto report = [&](const std::string& field, const std::string& message) {
    Fault(where, field, message);
  };
  for (const char* name : kBoolSettings) {
    Required(doc, name, &Json::is_boolean, "a boolean", report);
  }
  CheckGeneralNumbers(doc, where);
  for (const char* name : kTextSettings) {
    if (const Json* text = Required(doc, name, &Json::is_string, "a text", report)) {
      if (text->get<std::string>().empty()) Fault(where, name, "must not be empty");
    }
  }
  CheckDbInfo(doc, where);
  CheckPrizeAmount(doc, where);
  CheckSocialLinks(doc, where);
}

void ContentValidator::CheckGeneralNumbers(const Json& doc, const Where& where) {
  auto report = [&](const std::string& field, const std::string& message) {
    Fault(where, field, message);
  };
  for (const IntSetting& setting : kIntSettings) {
    const Json* value = Required(doc, setting.name, &Json::is_number, "a number", report);
    if (!value) continue;
    const std::optional<int> n = WholeNumber(*value);
    if (!n) {
      Fault(where, setting.name, "must be a whole number within 32 bits");
    } else if (*n < setting.minimum) {
      Fault(where, setting.name, "must be at least " + std::to_string(setting.minimum));
    } else if (int64_t{*n} * setting.factor > INT_MAX) {
      Fault(where, setting.name, "too large once converted to seconds");
    }
  }
  double hours[2] = {0, 0};
  bool bothHours = true;
  for (int i = 0; i < 2; ++i) {
    const char* name = kHourSettings[i];
    const Json* value = Required(doc, name, &Json::is_number, "a number", report);
    bothHours = bothHours && value;
    if (!value) continue;
    hours[i] = value->get<double>();
    if (!(hours[i] >= 0 && hours[i] <= 24)) Fault(where, name, "must be an hour from 0 to 24");
  }
  if (bothHours && hours[0] > hours[1]) {
    Fault(where, "notificationTimeoutStart", "must not be later than notificationTimeoutEnd");
  }
}

void ContentValidator::CheckDbInfo(const Json& doc, const Where& where) {
  auto report = [&](const std::string& field, const std::string& message) {
    Fault(where, field, message);
  };
  const Json* list = Required(doc, "dbInfo", &Json::is_array, "an array", report);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const Where entry{where.document, "dbInfo", static_cast<int>(i)};
    const Json& info = (*list)[i];
    if (!info.is_object()) {
      Fault(entry, "", "must be a map, is " + KindOf(info));
      continue;
    }
    auto entryReport = [&](const std::string& field, const std::string& message) {
      Fault(entry, field, message);
    };
    if (const Json* code = Required(info, "code", &Json::is_string, "a text", entryReport)) {
      const std::string name = code->get<std::string>();
      if (!DataBaseFromName(name)) {
        Fault(entry, "code", "\"" + name + "\" is not a content database");
      } else if (!dbInfoCodes_.insert(name).second) {
        Fault(entry, "code", "\"" + name + "\" is listed twice");
      }
    }
    if (const Json* version =
            Required(info, "version", &Json::is_number, "a number", entryReport)) {
      const std::optional<int> n = WholeNumber(*version);
      if (!n || *n < 0) Fault(entry, "version", "must be a whole number, 0 or more");
    }
  }
}

void ContentValidator::CheckPrizeAmount(const Json& doc, const Where& where) {
  auto report = [&](const std::string& field, const std::string& message) {
    Fault(where, field, message);
  };
  const Json* prize = Required(doc, "prizeAmount", &Json::is_object, "a map", report);
  if (!prize) return;
  std::map<std::string, int> amounts;
  for (const auto& [key, value] : prize->items()) {
    const std::optional<int> n = WholeNumber(value);
    if (!n || *n < 0) {
      Fault(where, "prizeAmount." + key, "must be a whole number of coins, 0 or more");
    } else {
      amounts[key] = *n;
    }
  }
  for (const char* key : {"min", "max"}) {
    if (!prize->contains(key)) Fault(where, std::string("prizeAmount.") + key, "missing");
  }
  if (amounts.count("min") && amounts.count("max") && amounts["min"] > amounts["max"]) {
    Fault(where, "prizeAmount", "min is greater than max");
  }
}

void ContentValidator::CheckSocialLinks(const Json& doc, const Where& where) {
  auto report = [&](const std::string& field, const std::string& message) {
    Fault(where, field, message);
  };
  const Json* links = Required(doc, "socialLinks", &Json::is_object, "a map", report);
  if (!links) return;
  for (const auto& [key, value] : links->items()) {
    if (!value.is_string()) Fault(where, "socialLinks." + key, "must be a text");
  }
  for (const char* network : kSocialNetworks) {
    if (!links->contains(network)) Fault(where, std::string("socialLinks.") + network, "missing");
  }
}

// --------------------------------------------------------------- database

void ContentValidator::ValidateDatabase(const std::string& name, const Json& doc) {
  const Where where{name, "", -1};
  if (!DataBaseFromName(name)) {
    Fault(where, "", "\"" + name + "\" is not a content database");
    return;
  }
  databasesSeen_.insert(name);
  if (!doc.is_object()) {
    Fault(where, "", "the document must be a map, is " + KindOf(doc));
    return;
  }
  auto report = [&](const std::string& field, const std::string& message) {
    Fault(where, field, message);
  };
  const Json* levels = Required(doc, "levels", &Json::is_array, "an array", report);
  const Json* questions = Required(doc, "questions_list", &Json::is_array, "an array", report);

  std::map<std::pair<int, int>, int> levelOfKey;  // (levelNum, topicId) -> level index
  if (levels) CheckLevels(name, *levels, levelOfKey);
  std::vector<int> questionsPerLevel(levels ? levels->size() : 0, 0);
  if (questions) {
    CheckQuestions(name, name.substr(5), *questions, levels ? &levelOfKey : nullptr,
                   questionsPerLevel);
  }
  if (!levels || !questions) return;
  for (size_t i = 0; i < questionsPerLevel.size(); ++i) {
    if (questionsPerLevel[i] == 0) {
      Fault({name, "levels", static_cast<int>(i)}, "", "no question belongs to this level");
    }
  }
}

void ContentValidator::CheckLevels(const std::string& name, const Json& levels,
                                   std::map<std::pair<int, int>, int>& levelOfKey) {
  std::set<int> ids;
  std::map<int, int> levelOfOrder;
  std::optional<int> previousOrder;
  bool outOfOrderReported = false;
  std::optional<std::pair<int, bool>> first;  // lowest order, and whether that level is VIP
  for (size_t i = 0; i < levels.size(); ++i) {
    const Where where{name, "levels", static_cast<int>(i)};
    const Json& level = levels[i];
    if (!level.is_object()) {
      Fault(where, "", "must be a map, is " + KindOf(level));
      continue;
    }
    CheckLevel(where, level);
    auto number = [&](const char* field) -> std::optional<int> {
      const auto it = level.find(field);
      return it == level.end() ? std::nullopt : WholeNumber(*it);
    };
    const std::optional<int> id = number("id");
    const std::optional<int> levelNum = number("levelNum");
    const std::optional<int> topicId = number("topicId");
    const std::optional<int> order = number("order");
    if (id && !ids.insert(*id).second) Fault(where, "id", "id " + std::to_string(*id) + " twice");
    if (levelNum && topicId &&
        !levelOfKey.emplace(std::make_pair(*levelNum, *topicId), static_cast<int>(i)).second) {
      Fault(where, "levelNum",
            "another level has the same levelNum and topicId; its questions would all go to the "
            "first");
    }
    if (!order) continue;
    if (!levelOfOrder.emplace(*order, static_cast<int>(i)).second) {
      Fault(where, "order", "another level has the same order; the map order would be random");
    }
    if (previousOrder && *order < *previousOrder && !outOfOrderReported) {
      Fault(where, "order",
            "levels are not listed in map order (star thresholds follow the listed order)");
      outOfOrderReported = true;
    }
    previousOrder = order;
    const auto vip = level.find("isVIP");
    const bool isVip = vip != level.end() && vip->is_boolean() && vip->get<bool>();
    if (!first || *order < first->first) first = std::make_pair(*order, isVip);
  }
  if (first && first->second) {
    Fault({name, "levels", levelOfOrder[first->first]}, "order",
          "the first level on the map is a VIP level; the first ordinary level would stay locked");
  }
}

void ContentValidator::CheckLevel(const Where& where, const Json& level) {
  auto report = [&](const std::string& field, const std::string& message) {
    Fault(where, field, message);
  };
  for (const char* field : {"id", "levelNum", "order", "topicId"}) {
    if (const Json* value = Required(level, field, &Json::is_number, "a number", report)) {
      if (!WholeNumber(*value)) Fault(where, field, "must be a whole number within 32 bits");
    }
  }
  if (const Json* image = Required(level, "image", &Json::is_string, "a text", report)) {
    const std::string name = image->get<std::string>();
    if (name.empty()) Fault(where, "image", "must not be empty");
    if (sprites_.Has(name)) spritesUsed_.insert(LowerAscii(name));
  }
  Required(level, "isSpecialLevel", &Json::is_boolean, "a boolean", report);
  const Json* vip = Required(level, "isVIP", &Json::is_boolean, "a boolean", report);
  CheckTitles(where, level, vip && vip->get<bool>());
}

void ContentValidator::CheckTitles(const Where& where, const Json& level, bool isVip) {
  const auto titles = level.find("title_lang");
  if (titles == level.end()) {
    if (isVip) Fault(where, "title_lang", "a VIP level needs its titles");
    return;
  }
  if (!titles->is_object()) {
    Fault(where, "title_lang", "must be a map, is " + KindOf(*titles));
    return;
  }
  for (const auto& [code, title] : titles->items()) {
    if (!title.is_string() || title.get<std::string>().empty()) {
      Fault(where, "title_lang." + code, "must be a text that is not empty");
    }
  }
  if (!isVip) return;
  for (const std::string& code : InterfaceLanguages()) {
    if (!titles->contains(code)) Fault(where, "title_lang." + code, "missing");
  }
}

void ContentValidator::CheckQuestions(const std::string& name, const std::string& language,
                                      const Json& questions,
                                      const std::map<std::pair<int, int>, int>* levelOfKey,
                                      std::vector<int>& questionsPerLevel) {
  std::map<int, std::set<int>> idsOfLevel;
  for (size_t i = 0; i < questions.size(); ++i) {
    const Where where{name, "questions_list", static_cast<int>(i)};
    const Json& question = questions[i];
    if (!question.is_object()) {
      Fault(where, "", "must be a map, is " + KindOf(question));
      continue;
    }
    auto report = [&](const std::string& field, const std::string& message) {
      Fault(where, field, message);
    };
    std::optional<int> numbers[3];
    const char* const numberFields[3] = {"levelNum", "topicId", "id"};
    for (int f = 0; f < 3; ++f) {
      const Json* value = Required(question, numberFields[f], &Json::is_number, "a number", report);
      if (!value) continue;
      numbers[f] = WholeNumber(*value);
      if (!numbers[f]) Fault(where, numberFields[f], "must be a whole number within 32 bits");
    }
    const Json* clue = Required(question, "questionTxt", &Json::is_string, "a text", report);
    const Json* answer = Required(question, "answerTxt", &Json::is_string, "a text", report);
    const Json* category = Required(question, "category", &Json::is_string, "a text", report);
    std::string keyboard = "en";
    const auto keyboardField = question.find("keyboard");
    if (keyboardField != question.end()) {
      if (keyboardField->is_string()) {
        keyboard = keyboardField->get<std::string>();
      } else {
        Fault(where, "keyboard", "must be a text, is " + KindOf(*keyboardField));
      }
    }
    if (keyboard != language) {
      Fault(where, "keyboard",
            "the keyboard is \"" + keyboard + "\", not the database's language \"" + language +
                "\"" + (keyboardField == question.end() ? " (absent means \"en\")" : ""));
    }
    if (clue) CheckClue(where, clue->get<std::string>());
    if (answer) CheckAnswer(where, language, keyboard, answer->get<std::string>());
    if (category && category->get<std::string>().empty()) {
      Fault(where, "category", "must not be empty");
    }

    // Without a list of levels there is nothing to link to; that fault is reported once.
    if (!numbers[0] || !numbers[1] || !levelOfKey) continue;
    const auto level = levelOfKey->find({*numbers[0], *numbers[1]});
    if (level == levelOfKey->end()) {
      Fault(where, "levelNum",
            "no level has levelNum " + std::to_string(*numbers[0]) + " and topicId " +
                std::to_string(*numbers[1]) + "; the game would drop this question");
      continue;
    }
    ++questionsPerLevel[level->second];
    if (numbers[2] && !idsOfLevel[level->second].insert(*numbers[2]).second) {
      Fault(where, "id", "id " + std::to_string(*numbers[2]) + " twice in one level");
    }
  }
}

void ContentValidator::CheckAnswer(const Where& where, const std::string& language,
                                   const std::string& keyboard, const std::string& answer) {
  const std::u32string text = Utf8ToCodePoints(answer);
  if (text.find(U'|') != std::u32string::npos) {
    Fault(where, "answerTxt", "\"|\" marks the row break on screen and cannot be in an answer");
  }
  if (!text.empty() &&
      (text.front() == U' ' || text.back() == U' ' || text.find(U"  ") != std::u32string::npos)) {
    Fault(where, "answerTxt", "spaces at an end or two in a row break the row split");
  }
  const Script script = ScriptOf(language);
  const std::u32string& alphabet = WordleGame::Alphabet(keyboard);
  std::vector<char32_t> foreign;  // each letter once, in answer order
  int letters = 0;
  for (char32_t c : text) {
    if (IsSeparator(c)) continue;
    ++letters;
    if (!IsLetterOf(script, c)) {
      if (std::find(foreign.begin(), foreign.end(), c) == foreign.end()) foreign.push_back(c);
    } else if (alphabet.find(c) == std::u32string::npos) {
      ++uncovered_[where.document][CodePointToUtf8(c)];
    }
  }
  if (!foreign.empty()) {
    std::string list;
    for (char32_t c : foreign) {
      if (!list.empty()) list += ", ";
      list += Quote(CodePointToUtf8(c));
      list += " (" + CodePointLabel(c) + ")";
    }
    Fault(where, "answerTxt",
          list + (foreign.size() == 1 ? " is not a" : " are not") +
              (script == Script::latin
                   ? (foreign.size() == 1 ? "n upper-case letter" : " upper-case letters")
                   : (foreign.size() == 1 ? " letter" : " letters")) +
              " of the " + ScriptName(script) + " script");
  }
  if (letters == 0) Fault(where, "answerTxt", "has no letters");
}

void ContentValidator::CheckClue(const Where& where, const std::string& clue) {
  const std::u32string text = Utf8ToCodePoints(clue);
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(U',', start);
    const std::u32string element =
        text.substr(start, comma == std::u32string::npos ? std::u32string::npos : comma - start);
    if (element.empty()) {
      Fault(where, "questionTxt", "empty emoji (a comma at an end or two in a row)");
    } else {
      const std::string name = SpriteIndex::NameOf(element);
      if (sprites_.Has(name)) {
        spritesUsed_.insert(LowerAscii(name));
      } else {
        Fault(where, "questionTxt",
              Quote(CodePointsToUtf8(element)) + " (" + name + ") has no emoji picture");
      }
    }
    if (comma == std::u32string::npos) break;
    start = comma + 1;
  }
}

// ------------------------------------------------------------------ set

void ContentValidator::CheckDatabaseSet(bool requireAll) {
  if (generalSeen_) {
    for (const std::string& name : databasesSeen_) {
      if (!dbInfoCodes_.count(name)) {
        Fault({name, "", -1}, "", "generalData dbInfo has no entry for this database");
      }
    }
  }
  if (!requireAll) return;
  if (!generalSeen_) Fault({"generalData", "", -1}, "", "missing");
  for (const char* name : kNineDatabases) {
    if (!databasesSeen_.count(name)) Fault({name, "", -1}, "", "missing");
    if (generalSeen_ && !dbInfoCodes_.count(name)) {
      Fault({"generalData", "", -1}, "dbInfo", std::string("no entry for ") + name);
    }
  }
}

}  // namespace marbleth
