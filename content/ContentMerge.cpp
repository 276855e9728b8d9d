#include "content/ContentMerge.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "core/WordleGame.h"

namespace marbleth {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Bad(const std::string& where, const char* field, const char* problem) {
  throw std::invalid_argument(where + " field \"" + field + "\" " + problem);
}

const Json& Required(const Json& object, const char* field, const std::string& where) {
  const auto it = object.find(field);
  if (it == object.end()) Bad(where, field, "is missing");
  return *it;
}

// A whole number that fits 32 bits; documents may carry it as 3 or 3.0.
std::optional<int> WholeNumber(const Json& value) {
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) {
      const auto u = value.get<uint64_t>();
      if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
      return static_cast<int>(u);
    }
    const auto i = value.get<int64_t>();
    if (i < INT_MIN || i > INT_MAX) return std::nullopt;
    return static_cast<int>(i);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!(d >= INT_MIN && d <= INT_MAX) || std::floor(d) != d) return std::nullopt;
    return static_cast<int>(d);
  }
  return std::nullopt;
}

int Int(const Json& object, const char* field, const std::string& where) {
  const std::optional<int> value = WholeNumber(Required(object, field, where));
  if (!value) Bad(where, field, "is not a whole number");
  return *value;
}

bool Bool(const Json& object, const char* field, const std::string& where) {
  const Json& value = Required(object, field, where);
  if (!value.is_boolean()) Bad(where, field, "is not a boolean");
  return value.get<bool>();
}

std::string Text(const Json& object, const char* field, const std::string& where) {
  const Json& value = Required(object, field, where);
  if (!value.is_string()) Bad(where, field, "is not a text");
  return value.get<std::string>();
}

const Json& Array(const Json& object, const char* field) {
  const Json& value = Required(object, field, "the document's");
  if (!value.is_array()) Bad("the document's", field, "is not an array");
  return value;
}

ContentLevel ParseLevel(const Json& j, size_t index) {
  const std::string where = "level " + std::to_string(index);
  if (!j.is_object()) throw std::invalid_argument(where + " is not a map");
  ContentLevel level;
  level.id = Int(j, "id", where);
  level.image = Text(j, "image", where);
  if (const auto it = j.find("title_lang"); it != j.end()) {
    if (!it->is_object()) Bad(where, "title_lang", "is not a map");
    std::map<std::string, std::string> titles;
    for (const auto& [lang, title] : it->items()) {
      if (!title.is_string()) Bad(where, "title_lang", "holds a title that is not a text");
      titles[lang] = title.get<std::string>();
    }
    level.titleLang = std::move(titles);
  }
  level.isVip = Bool(j, "isVIP", where);
  level.isSpecialLevel = Bool(j, "isSpecialLevel", where);
  level.levelNum = Int(j, "levelNum", where);
  level.order = Int(j, "order", where);
  level.topicId = Int(j, "topicId", where);
  return level;
}

ContentQuestion ParseQuestion(const Json& j, size_t index) {
  const std::string where = "question " + std::to_string(index);
  if (!j.is_object()) throw std::invalid_argument(where + " is not a map");
  ContentQuestion question;
  question.levelNum = Int(j, "levelNum", where);
  question.topicId = Int(j, "topicId", where);
  question.id = Int(j, "id", where);
  question.questionTxt = Text(j, "questionTxt", where);
  question.answerTxt = Text(j, "answerTxt", where);
  question.category = Text(j, "category", where);
  if (const auto it = j.find("keyboard"); it != j.end()) {
    if (!it->is_string()) Bad(where, "keyboard", "is not a text");
    question.keyboard = it->get<std::string>();
  }
  return question;
}

LevelProgress* FindLevel(std::vector<LevelProgress>& levels, int levelNum, int topicId) {
  for (LevelProgress& level : levels) {
    if (level.levelNum == levelNum && level.topicId == topicId) return &level;
  }
  return nullptr;
}

void SortByOrder(std::vector<LevelProgress>& levels) {
  std::stable_sort(
      levels.begin(), levels.end(),
      [](const LevelProgress& a, const LevelProgress& b) { return a.order < b.order; });
}

void RemoveEmptyLevels(std::vector<LevelProgress>& levels) {
  levels.erase(std::remove_if(levels.begin(), levels.end(),
                              [](const LevelProgress& level) { return level.levels.empty(); }),
               levels.end());
}

// A solved question whose answer changed shows the new answer, all green.
void ShowSolved(QuestionProgress& question) {
  const CharArray word = WordleGame::SetWordFireStore(question.answer);
  const std::vector<ColorLetterState> green(word.size(), ColorLetterState::green);
  question.word = word;
  question.wordColorState = green;
  question.letters = word;
  question.lettersColorState = green;
}

void RefreshQuestion(QuestionProgress& question, const ContentQuestion& from) {
  question.questionText = from.questionTxt;
  if (question.answer == from.answerTxt) return;
  question.answer = from.answerTxt;
  question.category = from.category;
  if (question.isDone) {
    ShowSolved(question);
    return;
  }
  question.word.reset();
  question.wordColorState.reset();
  question.letters.reset();
  question.lettersColorState.reset();
  question.keyboardLang = from.keyboard.value_or("en");
}

void RefreshLevel(LevelProgress& level, const ContentLevel& from) {
  level.imageName = from.image;
  level.titleLang = from.titleLang;
  level.isSpecialLevel = from.isSpecialLevel;
  level.isVip = from.isVip;
  level.order = from.order;
  level.topicId = from.topicId;
}

}  // namespace

ContentDocument ContentMerge::ParseDocument(const Json& doc) {
  if (!doc.is_object()) throw std::invalid_argument("the database document is not a map");
  ContentDocument parsed;
  const Json& levels = Array(doc, "levels");
  for (size_t i = 0; i < levels.size(); ++i) parsed.levels.push_back(ParseLevel(levels[i], i));
  const Json& questions = Array(doc, "questions_list");
  for (size_t i = 0; i < questions.size(); ++i) {
    parsed.questions.push_back(ParseQuestion(questions[i], i));
  }
  return parsed;
}

std::optional<int> ContentMerge::DbInfoVersion(
    const std::vector<std::map<std::string, Json>>& dbInfo, const std::string& code) {
  for (const auto& entry : dbInfo) {
    const auto codeIt = entry.find("code");
    if (codeIt == entry.end() || !codeIt->second.is_string() ||
        codeIt->second.get<std::string>() != code) {
      continue;
    }
    const auto versionIt = entry.find("version");
    if (versionIt == entry.end()) return std::nullopt;
    return WholeNumber(versionIt->second);
  }
  return std::nullopt;
}

void ContentMerge::ComputeThresholds(std::vector<LevelProgress>& levels) {
  float ratio = 0.58f;
  int questions = 0;
  int index = 1;
  for (LevelProgress& level : levels) {
    if (level.isVip) continue;
    level.starAmount = static_cast<int>(ratio * static_cast<float>(questions));
    level.coinAmount = 50 * index;
    questions += static_cast<int>(level.levels.size());
    ++index;
    ratio = std::min(ratio + 0.02f, 0.8f);
  }
}

LevelProgress ContentMerge::NewLevel(const ContentLevel& from) {
  LevelProgress level;
  RefreshLevel(level, from);
  level.levelNum = from.levelNum;
  level.id = from.id;
  level.title = " ";
  level.levelState = from.isVip ? LevelState::progress : LevelState::locked;
  return level;
}

QuestionProgress ContentMerge::NewQuestion(const ContentQuestion& from) {
  QuestionProgress question;
  question.topicId = from.topicId;
  question.id = from.id;
  question.questionText = from.questionTxt;
  question.answer = from.answerTxt;
  question.category = from.category;
  question.keyboardLang = from.keyboard.value_or("en");
  return question;
}

void ContentMerge::FirstFill(LevelsDataBase& entry, const ContentDocument& doc, int version) {
  std::vector<LevelProgress> levels;
  for (const ContentLevel& level : doc.levels) levels.push_back(NewLevel(level));
  for (const ContentQuestion& question : doc.questions) {
    if (LevelProgress* level = FindLevel(levels, question.levelNum, question.topicId)) {
      level->levels.push_back(NewQuestion(question));
    }
  }
  ComputeThresholds(levels);
  RemoveEmptyLevels(levels);
  SortByOrder(levels);
  if (!levels.empty()) levels.front().levelState = LevelState::progress;
  entry.levelProgresses = std::move(levels);
  entry.version = version;
}

void ContentMerge::Update(LevelsDataBase& entry, const ContentDocument& doc, int version) {
  std::vector<LevelProgress>& levels = entry.levelProgresses;
  for (const ContentLevel& from : doc.levels) {
    const auto saved = std::find_if(levels.begin(), levels.end(),
                                    [&](const LevelProgress& l) { return l.id == from.id; });
    if (saved != levels.end()) {
      RefreshLevel(*saved, from);
    } else {
      levels.push_back(NewLevel(from));
    }
  }
  for (const ContentQuestion& from : doc.questions) {
    LevelProgress* level = FindLevel(levels, from.levelNum, from.topicId);
    if (level == nullptr) continue;
    const auto saved = std::find_if(level->levels.begin(), level->levels.end(),
                                    [&](const QuestionProgress& q) { return q.id == from.id; });
    if (saved != level->levels.end()) {
      RefreshQuestion(*saved, from);
    } else {
      QuestionProgress question = NewQuestion(from);
      question.lifeNum = GameConsts::LIFE_NUM_VIP;
      level->levels.push_back(std::move(question));
    }
  }
  SortByOrder(levels);
  for (LevelProgress& level : levels) {
    const bool allDone = std::all_of(level.levels.begin(), level.levels.end(),
                                     [](const QuestionProgress& q) { return q.isDone; });
    if (level.levelState == LevelState::done && !allDone) level.levelState = LevelState::progress;
  }
  ComputeThresholds(levels);
  RemoveEmptyLevels(levels);
  entry.version = version;
}

}  // namespace marbleth
