#include "core/RecordJson.h"

#include <limits>

#include "common/Utf8.h"

namespace marbleth {

namespace {

// ---- writing ---------------------------------------------------------------

OrderedJson CharsToJson(const std::optional<CharArray>& chars) {
  // A missing array is written as null and an empty one as [], so the two stay distinct when read
  // back.
  if (!chars) return nullptr;
  OrderedJson out = OrderedJson::array();
  // An empty slot, U+0000, becomes a string of one NUL byte, which CellToChar turns back into
  // U+0000. The array therefore keeps its length and slot positions.
  for (Char c : *chars) out.push_back(CodePointToUtf8(c));
  return out;
}

OrderedJson ColorsToJson(const std::optional<std::vector<ColorLetterState>>& colors) {
  if (!colors) return nullptr;
  OrderedJson out = OrderedJson::array();
  // Stored by number, so renumbering the enumerators would change the meaning of saved records.
  for (ColorLetterState c : *colors) out.push_back(static_cast<int>(c));
  return out;
}

OrderedJson QuestionsToJson(const std::vector<QuestionProgress>& questions) {
  OrderedJson out = OrderedJson::array();
  for (const QuestionProgress& q : questions) out.push_back(ToJson(q));
  return out;
}

OrderedJson TitlesToJson(const std::optional<std::map<std::string, std::string>>& titles) {
  if (!titles) return nullptr;
  OrderedJson out = OrderedJson::object();
  // The map iterates in key order, so the same titles give the same text each time.
  for (const auto& [lang, title] : *titles) out[lang] = title;
  return out;
}

// ---- reading ---------------------------------------------------------------

[[noreturn]] void WrongType(const OrderedJson& value, const char* key, const char* expected) {
  // 302 is the library's own id for a type mismatch. Range failures are thrown as the same type,
  // so a caller can catch both together.
  throw OrderedJson::type_error::create(
      302, std::string("\"") + key + "\" must be " + expected + ", not " + value.type_name(),
      &value);
}

// The value of key, or nullptr when the object lacks it (the field then keeps
// its default).
const OrderedJson* Member(const OrderedJson& object, const char* key) {
  // On a non-object the library's find reports nothing found, which would pass for a missing key
  // and silently keep the defaults. This check makes it an error.
  if (!object.is_object()) WrongType(object, key, "inside an object");
  const auto it = object.find(key);
  // The pointer refers into the caller's object and is good only while that object lives
  // unchanged.
  return it == object.end() ? nullptr : &*it;
}

// Returns the value if it lies within min to max and throws otherwise. The unsigned path compares
// with max alone, so it relies on min being zero or negative and max not being negative, as in the
// calls here.
int64_t ToInteger(const OrderedJson& v, const char* key, int64_t min, int64_t max) {
  // True for signed and unsigned integers but not for floating-point numbers, so 3.0 is refused
  // although its value is whole.
  if (!v.is_number_integer()) WrongType(v, key, "an integer");
  // Handled apart because an unsigned value above the int64_t maximum would turn negative if
  // fetched as signed. For an int field, 3000000000 is greater than 2147483647 and throws here.
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(max)) WrongType(v, key, "an integer in range");
    return static_cast<int64_t>(u);
  }
  const auto i = v.get<int64_t>();
  if (i < min || i > max) WrongType(v, key, "an integer in range");
  return i;
}

}  // namespace

void ReadString(const OrderedJson& object, const char* key, std::string& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  if (!v->is_string()) WrongType(*v, key, "a string");
  // Assigned after the check, so a value of the wrong type throws and leaves the field as it was.
  // A null counts as a wrong type here too.
  field = v->get<std::string>();
}

void ReadBool(const OrderedJson& object, const char* key, bool& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  if (!v->is_boolean()) WrongType(*v, key, "a boolean");
  field = v->get<bool>();
}

void ReadInt(const OrderedJson& object, const char* key, int& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  // The limits passed to ToInteger make this narrowing cast lossless.
  field = static_cast<int>(
      ToInteger(*v, key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ReadInt64(const OrderedJson& object, const char* key, int64_t& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  field =
      ToInteger(*v, key, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
}

namespace {

// Enumerations are numbered from 0 to `last`; any other number is a bad value
// like one of the wrong type.
template <typename Enum>
void ReadEnum(const OrderedJson& object, const char* key, Enum last, Enum& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  // The range check keeps the cast within the enumeration as long as it has no gaps. An enumerator
  // added after the one passed as last would be refused until the call is updated.
  field = static_cast<Enum>(ToInteger(*v, key, 0, static_cast<int64_t>(last)));
}

// A cell is a one-character string; the empty string is read as an empty slot
// and only the first character of a longer one is kept.
Char CellToChar(const OrderedJson& cell, const char* key) {
  if (!cell.is_string()) WrongType(cell, key, "an array of one-character strings");
  return FirstCodePoint(cell.get_ref<const std::string&>());
}

void ReadChars(const OrderedJson& object, const char* key, std::optional<CharArray>& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  // An explicit null empties the field, unlike a missing key, which keeps whatever it held.
  if (v->is_null()) {
    field.reset();
    return;
  }
  if (!v->is_array()) WrongType(*v, key, "an array or null");
  // Built on the side and moved in at the end, so a bad cell throws without leaving a half-read
  // word in the field.
  CharArray chars;
  chars.reserve(v->size());
  for (const OrderedJson& cell : *v) chars.push_back(CellToChar(cell, key));
  field = std::move(chars);
}

void ReadColors(const OrderedJson& object, const char* key,
                std::optional<std::vector<ColorLetterState>>& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  if (v->is_null()) {
    field.reset();
    return;
  }
  if (!v->is_array()) WrongType(*v, key, "an array or null");
  std::vector<ColorLetterState> colors;
  colors.reserve(v->size());
  for (const OrderedJson& cell : *v) {
    // ColorLetterState::disable is the upper bound, so a state numbered after it could be written
    // but not read back.
    colors.push_back(static_cast<ColorLetterState>(
        ToInteger(cell, key, 0, static_cast<int64_t>(ColorLetterState::disable))));
  }
  field = std::move(colors);
}

// A list that the record always holds; the writer's null for a missing list
// reads as an empty one.
template <typename Record>
void ReadList(const OrderedJson& object, const char* key, std::vector<Record>& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  // Cleared before the null test so that null gives an empty list. Items then go straight into the
  // field, so after a throw it holds only those read before the bad one.
  field.clear();
  if (v->is_null()) return;
  if (!v->is_array()) WrongType(*v, key, "an array");
  field.reserve(v->size());
  for (const OrderedJson& item : *v) {
    // A new record for each item, so a key missing from one item gives the default and not the
    // previous item's value.
    Record record;
    FromJson(item, record);
    field.push_back(std::move(record));
  }
}

template <typename Record>
void ReadOptionalList(const OrderedJson& object, const char* key,
                      std::optional<std::vector<Record>>& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  if (v->is_null()) {
    field.reset();
    return;
  }
  std::vector<Record> list;
  // Null has been dealt with above, so ReadList's rule of reading null as empty does not apply
  // here. The local list also keeps the field whole if an item throws.
  ReadList(object, key, list);
  field = std::move(list);
}

template <typename Record>
void ReadOptionalRecord(const OrderedJson& object, const char* key, std::optional<Record>& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  if (v->is_null()) {
    field.reset();
    return;
  }
  // Starts from defaults instead of the field's present content, so a stored record replaces the
  // old one and is not merged into it.
  Record record;
  FromJson(*v, record);
  field = std::move(record);
}

void ReadTitles(const OrderedJson& object, const char* key,
                std::optional<std::map<std::string, std::string>>& field) {
  const OrderedJson* v = Member(object, key);
  if (!v) return;
  if (v->is_null()) {
    field.reset();
    return;
  }
  if (!v->is_object()) WrongType(*v, key, "an object or null");
  std::map<std::string, std::string> titles;
  for (const auto& [lang, title] : v->items()) {
    // One title that is not a string rejects the whole object; the field keeps its earlier titles
    // because the new map has not been moved in yet.
    if (!title.is_string()) WrongType(title, key, "an object of strings");
    titles[lang] = title.get<std::string>();
  }
  field = std::move(titles);
}

}  // namespace

OrderedJson ToJson(const QuestionProgress& q) {
  // An ordered object keeps its keys in the order they are first assigned, so the order of the
  // lines below is the order in the stored text.
  OrderedJson j = OrderedJson::object();
  j["questionText"] = q.questionText;
  j["isDone"] = q.isDone;
  j["timeNextLifeURL"] = q.timeNextLifeURL;
  j["timeNextLifeLocal"] = q.timeNextLifeLocal;
  j["category"] = q.category;
  j["answer"] = q.answer;
  j["keyboardLang"] = q.keyboardLang;
  j["lifeNum"] = q.lifeNum;
  j["id"] = q.id;
  j["topicId"] = q.topicId;
  j["word"] = CharsToJson(q.word);
  j["wordColorState"] = ColorsToJson(q.wordColorState);
  j["letters"] = CharsToJson(q.letters);
  j["lettersColorState"] = ColorsToJson(q.lettersColorState);
  return j;
}

OrderedJson ToJson(const LevelProgress& l) {
  OrderedJson j = OrderedJson::object();
  j["imageName"] = l.imageName;
  j["title"] = l.title;
  j["titleLang"] = TitlesToJson(l.titleLang);
  j["isSpecialLevel"] = l.isSpecialLevel;
  j["isVip"] = l.isVip;
  j["levelNum"] = l.levelNum;
  j["order"] = l.order;
  j["topicId"] = l.topicId;
  j["doneCount"] = l.doneCount;
  j["starAmount"] = l.starAmount;
  j["coinAmount"] = l.coinAmount;
  j["levelState"] = static_cast<int>(l.levelState);
  j["levels"] = QuestionsToJson(l.levels);
  j["id"] = l.id;
  return j;
}

OrderedJson ToJson(const ChampionObject& c) {
  OrderedJson j = OrderedJson::object();
  j["questionSolved"] = c.questionSolved;
  // No level in play is stored as null, which ReadOptionalRecord turns back into an empty
  // optional.
  j["levelProgress"] = c.levelProgress ? ToJson(*c.levelProgress) : OrderedJson(nullptr);
  j["needsToTakePrize"] = c.needsToTakePrize;
  j["isFromVideo"] = c.isFromVideo;
  j["needsToDelete"] = c.needsToDelete;
  return j;
}

OrderedJson ToJson(const LevelsDataBase& d) {
  OrderedJson levels = OrderedJson::array();
  for (const LevelProgress& l : d.levelProgresses) levels.push_back(ToJson(l));

  OrderedJson j = OrderedJson::object();
  // Moved in because this array holds the whole level tree, which would otherwise be copied.
  j["levelProgresses"] = std::move(levels);
  j["dataBase"] = d.dataBase;
  j["version"] = d.version;
  j["stars"] = d.stars;
  j["questionSolved"] = d.questionSolved;
  j["allTimeStars"] = d.allTimeStars;
  j["weekStars"] = d.weekStars;
  j["monthStars"] = d.monthStars;
  j["championObject"] = d.championObject ? ToJson(*d.championObject) : OrderedJson(nullptr);
  j["championQuestionSolvedDay"] = d.championQuestionSolvedDay;
  j["championObjectQuestionList"] = d.championObjectQuestionList
                                        ? QuestionsToJson(*d.championObjectQuestionList)
                                        : OrderedJson(nullptr);
  return j;
}

OrderedJson ToJson(const std::vector<LevelsDataBase>& list) {
  OrderedJson out = OrderedJson::array();
  for (const LevelsDataBase& d : list) out.push_back(ToJson(d));
  return out;
}

// Fields are found by key, so the order of these reads does not affect the result. It does decide
// which fields are already changed when a later one throws.
void FromJson(const OrderedJson& j, QuestionProgress& q) {
  ReadString(j, "questionText", q.questionText);
  ReadBool(j, "isDone", q.isDone);
  ReadInt64(j, "timeNextLifeURL", q.timeNextLifeURL);
  ReadInt64(j, "timeNextLifeLocal", q.timeNextLifeLocal);
  ReadString(j, "category", q.category);
  ReadString(j, "answer", q.answer);
  ReadString(j, "keyboardLang", q.keyboardLang);
  ReadInt(j, "lifeNum", q.lifeNum);
  ReadInt(j, "id", q.id);
  ReadInt(j, "topicId", q.topicId);
  ReadChars(j, "word", q.word);
  ReadColors(j, "wordColorState", q.wordColorState);
  ReadChars(j, "letters", q.letters);
  ReadColors(j, "lettersColorState", q.lettersColorState);
}

void FromJson(const OrderedJson& j, LevelProgress& l) {
  ReadString(j, "imageName", l.imageName);
  ReadString(j, "title", l.title);
  ReadTitles(j, "titleLang", l.titleLang);
  ReadBool(j, "isSpecialLevel", l.isSpecialLevel);
  ReadBool(j, "isVip", l.isVip);
  ReadInt(j, "levelNum", l.levelNum);
  ReadInt(j, "order", l.order);
  ReadInt(j, "topicId", l.topicId);
  ReadInt(j, "doneCount", l.doneCount);
  ReadInt(j, "starAmount", l.starAmount);
  ReadInt(j, "coinAmount", l.coinAmount);
  // LevelState::locked is passed as the highest number accepted.
  ReadEnum(j, "levelState", LevelState::locked, l.levelState);
  ReadList(j, "levels", l.levels);
  ReadInt(j, "id", l.id);
}

void FromJson(const OrderedJson& j, ChampionObject& c) {
  ReadInt(j, "questionSolved", c.questionSolved);
  ReadOptionalRecord(j, "levelProgress", c.levelProgress);
  ReadBool(j, "needsToTakePrize", c.needsToTakePrize);
  ReadBool(j, "isFromVideo", c.isFromVideo);
  ReadBool(j, "needsToDelete", c.needsToDelete);
}

void FromJson(const OrderedJson& j, LevelsDataBase& d) {
  // Descends through FromJson for each level, and from there through "levels" to each question, so
  // one bad value deep down rejects the entire read.
  ReadList(j, "levelProgresses", d.levelProgresses);
  ReadInt(j, "dataBase", d.dataBase);
  ReadInt(j, "version", d.version);
  ReadInt(j, "stars", d.stars);
  ReadInt(j, "questionSolved", d.questionSolved);
  ReadInt(j, "allTimeStars", d.allTimeStars);
  ReadInt(j, "weekStars", d.weekStars);
  ReadInt(j, "monthStars", d.monthStars);
  ReadOptionalRecord(j, "championObject", d.championObject);
  ReadInt(j, "championQuestionSolvedDay", d.championQuestionSolvedDay);
  ReadOptionalList(j, "championObjectQuestionList", d.championObjectQuestionList);
}

void FromJson(const OrderedJson& j, std::vector<LevelsDataBase>& list) {
  // The root is the array itself; the name here is used only in the error text and is not looked
  // up. The check comes before the clear, so a root of another type leaves the list untouched.
  if (!j.is_array()) WrongType(j, "level_data_base", "an array");
  list.clear();
  list.reserve(j.size());
  for (const OrderedJson& item : j) {
    LevelsDataBase d;
    FromJson(item, d);
    list.push_back(std::move(d));
  }
}

}  // namespace marbleth
