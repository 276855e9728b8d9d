#include "content/RecordText.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "common/JsonScanner.h"
#include "common/Utf8.h"
#include "content/SaveJson.h"
#include "core/RecordJson.h"

namespace marbleth {

namespace {

// ---- writing ---------------------------------------------------------------
//
// Member names and order as ToJson writes them; values as SaveJson writes
// them.

class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  // Opens an object and marks it as empty, so that its first key gets no comma. The flag of the
  // enclosing object is not saved: once a nested object is closed, first_ has to be false again
  // before the outer object's next key.
  void Begin() {
    out_ += '{';
    first_ = true;
  }
  void End() { out_ += '}'; }
  // The member names are plain ASCII and need no escapes.
  void Key(const char* key) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    out_ += key;
    out_ += "\":";
  }
  void Value(const std::string& text) { SaveJson::AppendQuoted(out_, text); }
  // A string literal would pick this overload too, because a pointer converts to bool before it
  // converts to std::string.
  void Value(bool value) { out_ += value ? "true" : "false"; }
  void Value(int64_t value) {
    // The longest value, INT64_MIN, takes 20 characters, so the conversion cannot run out of room.
    // to_chars writes no terminating zero, hence the append by end pointer.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out_.append(buffer, result.ptr);
  }
  // An int converts equally well to bool and to int64_t, so without this overload the call would
  // be ambiguous.
  void Value(int value) { Value(static_cast<int64_t>(value)); }
  void Null() { out_ += "null"; }

  // An absent list becomes null and an empty one [], which the reader keeps apart. Each code point
  // is a string of its own: the cells c, a are written as ["c","a"].
  void Chars(const std::optional<CharArray>& chars) {
    if (!chars) return Null();
    out_ += '[';
    for (size_t i = 0; i < chars->size(); ++i) {
      if (i > 0) out_ += ',';
      SaveJson::AppendQuoted(out_, CodePointToUtf8((*chars)[i]));
    }
    out_ += ']';
  }
  void Colors(const std::optional<std::vector<ColorLetterState>>& colors) {
    if (!colors) return Null();
    out_ += '[';
    for (size_t i = 0; i < colors->size(); ++i) {
      if (i > 0) out_ += ',';
      // Colours are stored as enumerator numbers, so renumbering ColorLetterState would change the
      // meaning of texts already saved.
      Value(static_cast<int>((*colors)[i]));
    }
    out_ += ']';
  }
  void Titles(const std::optional<std::map<std::string, std::string>>& titles) {
    if (!titles) return Null();
    Begin();
    for (const auto& [lang, title] : *titles) {
      if (!first_) out_ += ',';
      first_ = false;
      // Languages come from the data, not from a fixed list of names, so they are escaped here
      // instead of going through Key. The map yields them in sorted order.
      SaveJson::AppendQuoted(out_, lang);
      out_ += ':';
      Value(title);
    }
    End();
    // An empty map writes {} and leaves first_ true from Begin. Without this line the level's next
    // key, "isSpecialLevel", would follow without a comma.
    first_ = false;
  }

  template <typename Record>
  void List(const std::vector<Record>& records) {
    out_ += '[';
    for (size_t i = 0; i < records.size(); ++i) {
      // Elements are separated by index, not by first_, which each record resets for its own
      // members.
      if (i > 0) out_ += ',';
      Write(records[i]);
    }
    out_ += ']';
    first_ = false;
  }

  // A key written here needs its branch in the Reader::Read overload for the same record. Without
  // one the text still loads, but through the slower tree.
  void Write(const QuestionProgress& q) {
    Begin();
    Key("questionText");
    Value(q.questionText);
    Key("isDone");
    Value(q.isDone);
    Key("timeNextLifeURL");
    Value(q.timeNextLifeURL);
    Key("timeNextLifeLocal");
    Value(q.timeNextLifeLocal);
    Key("category");
    Value(q.category);
    Key("answer");
    Value(q.answer);
    Key("keyboardLang");
    Value(q.keyboardLang);
    Key("lifeNum");
    Value(q.lifeNum);
    Key("id");
    Value(q.id);
    Key("topicId");
    Value(q.topicId);
    Key("word");
    Chars(q.word);
    Key("wordColorState");
    Colors(q.wordColorState);
    Key("letters");
    Chars(q.letters);
    Key("lettersColorState");
    Colors(q.lettersColorState);
    End();
  }

  void Write(const LevelProgress& l) {
    Begin();
    Key("imageName");
    Value(l.imageName);
    Key("title");
    Value(l.title);
    Key("titleLang");
    Titles(l.titleLang);
    Key("isSpecialLevel");
    Value(l.isSpecialLevel);
    Key("isVip");
    Value(l.isVip);
    Key("levelNum");
    Value(l.levelNum);
    Key("order");
    Value(l.order);
    Key("topicId");
    Value(l.topicId);
    Key("doneCount");
    Value(l.doneCount);
    Key("starAmount");
    Value(l.starAmount);
    Key("coinAmount");
    Value(l.coinAmount);
    Key("levelState");
    // Stored as the enumerator's number, like the colours; the reader accepts 0 up to
    // LevelState::locked.
    Value(static_cast<int>(l.levelState));
    Key("levels");
    List(l.levels);
    Key("id");
    Value(l.id);
    End();
  }

  void Write(const ChampionObject& c) {
    Begin();
    Key("questionSolved");
    Value(c.questionSolved);
    Key("levelProgress");
    if (c.levelProgress) {
      Write(*c.levelProgress);
      first_ = false;
    } else {
      Null();
    }
    Key("needsToTakePrize");
    Value(c.needsToTakePrize);
    Key("isFromVideo");
    Value(c.isFromVideo);
    Key("needsToDelete");
    Value(c.needsToDelete);
    End();
  }

  void Write(const LevelsDataBase& d) {
    Begin();
    Key("levelProgresses");
    List(d.levelProgresses);
    Key("dataBase");
    Value(d.dataBase);
    Key("version");
    Value(d.version);
    Key("stars");
    Value(d.stars);
    Key("questionSolved");
    Value(d.questionSolved);
    Key("allTimeStars");
    Value(d.allTimeStars);
    Key("weekStars");
    Value(d.weekStars);
    Key("monthStars");
    Value(d.monthStars);
    Key("championObject");
    if (d.championObject) {
      Write(*d.championObject);
      first_ = false;
    } else {
      Null();
    }
    Key("championQuestionSolvedDay");
    Value(d.championQuestionSolvedDay);
    Key("championObjectQuestionList");
    // Null and [] mean different things here: no list at all, or a list without entries.
    if (d.championObjectQuestionList) {
      List(*d.championObjectQuestionList);
    } else {
      Null();
    }
    End();
  }

 private:
  // Held by reference: the string must outlive the writer, and text already in it stays in front.
  std::string& out_;
  bool first_ = true;  // no member written yet in the innermost open object
};

// ---- reading ---------------------------------------------------------------
//
// The same rules as FromJson, for the values FromJson accepts; any other
// value throws JsonScanner::Unsupported and the tree reader takes over.

using Unsupported = JsonScanner::Unsupported;

// Calls `member(key)` for every member of the object that comes next.
template <typename Member>
void ReadObject(JsonScanner& in, Member member) {
  in.Expect('{');
  // The empty object is handled first because the loop below expects a key straight away. `member`
  // has to consume exactly the value of its key, or the following comma or brace is not found.
  if (in.Consume('}')) return;
  do {
    member(in.ReadKey());
  } while (in.Consume(','));
  in.Expect('}');
}

// Calls `item()` for every element of the array that comes next.
template <typename Item>
void ReadArray(JsonScanner& in, Item item) {
  in.Expect('[');
  if (in.Consume(']')) return;
  do {
    // `item` must consume one whole element, as the loop itself reads just the commas and
    // brackets.
    item();
  } while (in.Consume(','));
  in.Expect(']');
}

int ReadInt(JsonScanner& in) {
  // The bounds are those of int, so the cast cannot lose bits.
  return static_cast<int>(in.ReadInteger(INT_MIN, INT_MAX));
}

int64_t ReadInt64(JsonScanner& in) {
  return in.ReadInteger(INT64_MIN, INT64_MAX);
}

class Reader {
 public:
  // The position lives in the scanner, so a new Reader on the same scanner continues where the
  // last one stopped.
  explicit Reader(JsonScanner& in) : in_(in) {}

  void Chars(std::optional<CharArray>& field) {
    if (in_.ConsumeNull()) return field.reset();
    CharArray chars;
    ReadArray(in_, [&] {
      in_.ReadString(cell_);
      // A cell holds one code point: of a longer string such as "ab" just the first is kept.
      chars.push_back(FirstCodePoint(cell_));
    });
    field = std::move(chars);
  }

  void Colors(std::optional<std::vector<ColorLetterState>>& field) {
    if (in_.ConsumeNull()) return field.reset();
    std::vector<ColorLetterState> colors;
    ReadArray(in_, [&] {
      // The upper bound is the enumerator `disable`. If one is added after it, the bound has to
      // move along, or texts using the new value take the tree path.
      colors.push_back(static_cast<ColorLetterState>(
          in_.ReadInteger(0, static_cast<int64_t>(ColorLetterState::disable))));
    });
    field = std::move(colors);
  }

  void Titles(std::optional<std::map<std::string, std::string>>& field) {
    if (in_.ConsumeNull()) return field.reset();
    std::map<std::string, std::string> titles;
    // The key is copied into the map before the value is read, so the view need not stay valid
    // while the scanner moves on.
    ReadObject(in_, [&](std::string_view lang) { in_.ReadString(titles[std::string(lang)]); });
    field = std::move(titles);
  }

  // A list the record always holds: null reads as empty.
  template <typename Record>
  void List(std::vector<Record>& field) {
    // Clearing first makes a repeated key replace the earlier list instead of extending it.
    field.clear();
    if (in_.ConsumeNull()) return;
    ReadArray(in_, [&] {
      Record record;
      Read(record);
      field.push_back(std::move(record));
    });
  }

  template <typename Record>
  void OptionalList(std::optional<std::vector<Record>>& field) {
    // Null has to be caught here, since List would turn it into an empty list and the difference
    // between absent and empty would be lost.
    if (in_.ConsumeNull()) return field.reset();
    std::vector<Record> list;
    List(list);
    field = std::move(list);
  }

  template <typename Record>
  void OptionalRecord(std::optional<Record>& field) {
    if (in_.ConsumeNull()) return field.reset();
    // Starts from a fresh record, so members missing from the text keep their defaults and nothing
    // of an earlier value shows through.
    Record record;
    Read(record);
    field = std::move(record);
  }

  void Read(QuestionProgress& q) {
    // Keys may come in any order, and one that is missing leaves its field as it was.
    ReadObject(in_, [&](std::string_view key) {
      if (key == "questionText") {
        in_.ReadString(q.questionText);
      } else if (key == "isDone") {
        q.isDone = in_.ReadBool();
      } else if (key == "timeNextLifeURL") {
        q.timeNextLifeURL = ReadInt64(in_);
      } else if (key == "timeNextLifeLocal") {
        q.timeNextLifeLocal = ReadInt64(in_);
      } else if (key == "category") {
        in_.ReadString(q.category);
      } else if (key == "answer") {
        in_.ReadString(q.answer);
      } else if (key == "keyboardLang") {
        in_.ReadString(q.keyboardLang);
      } else if (key == "lifeNum") {
        q.lifeNum = ReadInt(in_);
      } else if (key == "id") {
        q.id = ReadInt(in_);
      } else if (key == "topicId") {
        q.topicId = ReadInt(in_);
      } else if (key == "word") {
        Chars(q.word);
      } else if (key == "wordColorState") {
        Colors(q.wordColorState);
      } else if (key == "letters") {
        Chars(q.letters);
      } else if (key == "lettersColorState") {
        Colors(q.lettersColorState);
      } else {
        // Unknown keys are not skipped: the exception leaves all the nested reads at once and
        // makes RecordText::Read start over with the tree.
        throw Unsupported();
      }
    });
  }

  void Read(LevelProgress& l) {
    ReadObject(in_, [&](std::string_view key) {
      if (key == "imageName") {
        in_.ReadString(l.imageName);
      } else if (key == "title") {
        in_.ReadString(l.title);
      } else if (key == "titleLang") {
        Titles(l.titleLang);
      } else if (key == "isSpecialLevel") {
        l.isSpecialLevel = in_.ReadBool();
      } else if (key == "isVip") {
        l.isVip = in_.ReadBool();
      } else if (key == "levelNum") {
        l.levelNum = ReadInt(in_);
      } else if (key == "order") {
        l.order = ReadInt(in_);
      } else if (key == "topicId") {
        l.topicId = ReadInt(in_);
      } else if (key == "doneCount") {
        l.doneCount = ReadInt(in_);
      } else if (key == "starAmount") {
        l.starAmount = ReadInt(in_);
      } else if (key == "coinAmount") {
        l.coinAmount = ReadInt(in_);
      } else if (key == "levelState") {
        // The same kind of bound as for the colours: an enumerator added after `locked` needs a
        // new upper limit here.
        l.levelState =
            static_cast<LevelState>(in_.ReadInteger(0, static_cast<int64_t>(LevelState::locked)));
      } else if (key == "levels") {
        List(l.levels);
      } else if (key == "id") {
        l.id = ReadInt(in_);
      } else {
        throw Unsupported();
      }
    });
  }

  void Read(ChampionObject& c) {
    ReadObject(in_, [&](std::string_view key) {
      if (key == "questionSolved") {
        c.questionSolved = ReadInt(in_);
      } else if (key == "levelProgress") {
        // Null clears the optional; an object is read by the LevelProgress overload above.
        OptionalRecord(c.levelProgress);
      } else if (key == "needsToTakePrize") {
        c.needsToTakePrize = in_.ReadBool();
      } else if (key == "isFromVideo") {
        c.isFromVideo = in_.ReadBool();
      } else if (key == "needsToDelete") {
        c.needsToDelete = in_.ReadBool();
      } else {
        throw Unsupported();
      }
    });
  }

  void Read(LevelsDataBase& d) {
    ReadObject(in_, [&](std::string_view key) {
      if (key == "levelProgresses") {
        // Goes down through the levels and their own lists by the Read overload that fits each
        // element type.
        List(d.levelProgresses);
      } else if (key == "dataBase") {
        d.dataBase = ReadInt(in_);
      } else if (key == "version") {
        d.version = ReadInt(in_);
      } else if (key == "stars") {
        d.stars = ReadInt(in_);
      } else if (key == "questionSolved") {
        d.questionSolved = ReadInt(in_);
      } else if (key == "allTimeStars") {
        d.allTimeStars = ReadInt(in_);
      } else if (key == "weekStars") {
        d.weekStars = ReadInt(in_);
      } else if (key == "monthStars") {
        d.monthStars = ReadInt(in_);
      } else if (key == "championObject") {
        OptionalRecord(d.championObject);
      } else if (key == "championQuestionSolvedDay") {
        d.championQuestionSolvedDay = ReadInt(in_);
      } else if (key == "championObjectQuestionList") {
        OptionalList(d.championObjectQuestionList);
      } else {
        throw Unsupported();
      }
    });
  }

 private:
  JsonScanner& in_;
  // Scratch text for Chars, a member so that its storage can be reused from cell to cell.
  std::string cell_;
};

}  // namespace

// The outermost value is an array, so an empty list gives "[]".
std::string RecordText::Write(const std::vector<LevelsDataBase>& list) {
  std::string out;
  Writer writer(out);
  writer.List(list);
  return out;
}

std::vector<LevelsDataBase> RecordText::Read(const std::string& text) {
  try {
    JsonScanner in(text);
    // Local to the try block: when the direct path fails halfway, the databases read so far are
    // discarded and cannot mix with those of the tree.
    std::vector<LevelsDataBase> list;
    ReadArray(in, [&] {
      LevelsDataBase d;
      Reader(in).Read(d);
      list.push_back(std::move(d));
    });
    // Text after the closing bracket is no success either; the tree parser decides what to make of
    // it.
    if (!in.AtEnd()) throw Unsupported();
    return list;
  } catch (const Unsupported&) {
    std::vector<LevelsDataBase> list;
    // Errors thrown from here are not caught again and reach the caller.
    FromJson(JsonScanner::ParseTree(text), list);
    return list;
  }
}

}  // namespace marbleth
