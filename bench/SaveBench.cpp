// Writing and reading the player's record ("game_data") when it holds all
// nine content databases with 200 questions each and every board filled.
// Save and load go through the save store and the headless file system
// (real files in a temporary folder, each write flushed to storage).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Utf8.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/SaveJson.h"
#include "content/SaveManager.h"
#include "core/DataBase.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessFileSystem.h"
#include "platform/headless/RecordingAnalytics.h"

namespace marbleth {
namespace {

constexpr DataBase kDataBases[] = {DataBase::data_en, DataBase::data_fr, DataBase::data_de,
                                   DataBase::data_es, DataBase::data_pt, DataBase::data_pl,
                                   DataBase::data_it, DataBase::data_he, DataBase::data_ar};
constexpr int kLevels = 20;
constexpr int kQuestionsPerLevel = 10;  // 200 questions per database

// Answers in the database's script, so that Hebrew and Arabic boards hold
// multi-byte letters.
std::u32string Answer(DataBase db, int n) {
  static const std::u32string latin = U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  static const std::u32string hebrew = U"\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6\u05D7\u05D8";
  static const std::u32string arabic = U"\u0627\u0628\u062A\u062B\u062C\u062D\u062E\u062F\u0630";
  const std::u32string& letters =
      db == DataBase::data_he ? hebrew : (db == DataBase::data_ar ? arabic : latin);
  std::u32string word;
  const int length = 4 + n % 7;
  for (int i = 0; i < length; ++i)
    word += letters[static_cast<size_t>(n * 7 + i * 3) % letters.size()];
  return word;
}

// A board played half way: some answer cells still empty (U+0000), the
// keyboard with the used letters taken out.
QuestionProgress Question(DataBase db, int id) {
  QuestionProgress q;
  const std::u32string answer = Answer(db, id);
  q.questionText = "<sprite name=\"1F600\"><sprite name=\"1F3B5\"> + <sprite name=\"1F30D\">";
  q.answer = CodePointsToUtf8(answer);
  q.category = "Movies";
  q.keyboardLang = DataBaseName(static_cast<int>(db)).substr(5);
  q.isDone = id % 3 == 0;
  q.timeNextLifeURL = 1767225600 + id;
  q.timeNextLifeLocal = 1767225600 + id * 2;
  q.lifeNum = id % 6;
  q.id = id;
  q.topicId = id / kQuestionsPerLevel;
  CharArray word(answer.begin(), answer.end());
  for (size_t i = 1; i < word.size(); i += 3) word[i] = U'\0';
  std::vector<ColorLetterState> wordColors(word.size(), ColorLetterState::green);
  CharArray letters;
  for (int i = 0; i < 16; ++i) letters.push_back(i % 5 == 0 ? U'\0' : answer[i % answer.size()]);
  std::vector<ColorLetterState> letterColors;
  for (int i = 0; i < 16; ++i) letterColors.push_back(static_cast<ColorLetterState>(i % 4));
  q.word = std::move(word);
  q.wordColorState = std::move(wordColors);
  q.letters = std::move(letters);
  q.lettersColorState = std::move(letterColors);
  return q;
}

LevelProgress Level(DataBase db, int level, int firstId) {
  LevelProgress l;
  l.imageName = "level_" + std::to_string(level);
  l.title = "Level " + std::to_string(level + 1);
  l.titleLang = std::map<std::string, std::string>{
      {"en", l.title}, {"fr", "Niveau " + std::to_string(level + 1)}, {"he", "\u05E9\u05DC\u05D1"}};
  l.isSpecialLevel = level % 5 == 4;
  l.isVip = level % 7 == 6;
  l.levelNum = level;
  l.order = level;
  l.topicId = level;
  l.doneCount = kQuestionsPerLevel / 2;
  l.starAmount = 3;
  l.coinAmount = 25;
  l.levelState = level < 5 ? LevelState::done : LevelState::progress;
  for (int i = 0; i < kQuestionsPerLevel; ++i) l.levels.push_back(Question(db, firstId + i));
  l.id = level;
  return l;
}

LevelsDataBase Database(DataBase db) {
  LevelsDataBase d;
  d.dataBase = static_cast<int>(db);
  d.version = 12;
  d.stars = 140;
  d.questionSolved = 100;
  d.allTimeStars = 900;
  d.weekStars = 40;
  d.monthStars = 120;
  for (int level = 0; level < kLevels; ++level) {
    d.levelProgresses.push_back(Level(db, level, level * kQuestionsPerLevel));
  }
  return d;
}

// The save store on a fresh temporary folder with the full record loaded.
class SaveFixture {
 public:
  SaveFixture() {
    previous_ = Platform::Get();
    PlatformServices services = previous_;
    services.files = &files_;
    services.analytics = &analytics_;
    Platform::Install(services);
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    manager_ = std::make_unique<SaveManager>();
    manager_->Start();
    manager_->CreateFolders();
    for (DataBase db : kDataBases) GameData::Instance().levelsDataBase.push_back(Database(db));
    expected_ = GameData::Instance().levelsDataBase;
  }

  ~SaveFixture() {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    manager_.reset();
    Platform::Install(previous_);
  }

  SaveManager& manager() { return *manager_; }
  const std::vector<LevelsDataBase>& expected() const { return expected_; }
  size_t FileBytes() const {
    std::string text;
    files_.ReadFile(SaveManager::MainFilePath("game_data"), text);
    return text.size();
  }

 private:
  HeadlessFileSystem files_;
  RecordingAnalytics analytics_;
  std::unique_ptr<SaveManager> manager_;
  std::vector<LevelsDataBase> expected_;
  PlatformServices previous_;
};

size_t QuestionCount(const std::vector<LevelsDataBase>& list) {
  size_t count = 0;
  for (const auto& d : list) {
    for (const auto& l : d.levelProgresses) count += l.levels.size();
  }
  return count;
}

// Save(): the record to JSON text, written to the side file, flushed and
// moved over the main file, and the same for the copy in the second folder.
void BM_SaveGameData(benchmark::State& state) {
  SaveFixture fixture;
  GameData& data = GameData::Instance();
  for (auto _ : state) fixture.manager().Save(data);
  const size_t bytes = fixture.FileBytes();
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["bytes_written"] = static_cast<double>(bytes * 2);  // main file and copy
  state.counters["questions"] = static_cast<double>(QuestionCount(data.levelsDataBase));
}

// The text alone, without the file system.
void BM_SaveGameDataToText(benchmark::State& state) {
  SaveFixture fixture;
  GameData& data = GameData::Instance();
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = SaveJson::ConvertToJsonString(*data.Save());
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
}

// A start-up load: the record made afresh, its file read, parsed and applied.
void BM_LoadGameData(benchmark::State& state) {
  SaveFixture fixture;
  fixture.manager().Save(GameData::Instance());
  for (auto _ : state) {
    GameData::ResetForTests();
    benchmark::DoNotOptimize(GameData::Instance());
  }
  if (GameData::Instance().levelsDataBase != fixture.expected()) {
    state.SkipWithError("the loaded record differs from the saved one");
  }
  state.counters["file_bytes"] = static_cast<double>(fixture.FileBytes());
}

BENCHMARK(BM_SaveGameData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveGameDataToText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace marbleth
