// The game's own backup client against the real server on loopback, in one
// process: one device uploads its records and makes a code, another redeems
// it, and the restored records equal the original field by field (also
// after a restart); the code then refuses a second use.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "content/BackupRestore.h"
#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "content/SaveJson.h"
#include "content/SaveManager.h"
#include "online/BackupClient.h"
#include "online/BackupUploader.h"
#include "online/DeviceIdentity.h"
#include "online/GameHelper.h"
#include "platform/IHttp.h"
#include "platform/Node.h"
#include "platform/Platform.h"
#include "platform/headless/TestDriver.h"
#include "tests/content/SavedText.h"
#include "tests/server/TestServer.h"

namespace marbleth {
namespace {

// The game's HTTP service over a real loopback connection. Each call waits
// for its reply, which then reaches the game on the next frame, as the
// platform's promise says.
class LoopbackHttp : public IHttp {
 public:
  explicit LoopbackHttp(int port)
      : client_(port), origin_("http://127.0.0.1:" + std::to_string(port)) {}

  // Answers even when nothing was sent: a URL outside origin_ or a request without a reply leaves
  // `result` as constructed, and onDone still gets it. Posting to the engine keeps the callback
  // from running inside Send.
  void Send(const HttpCall& call, Callback onDone) override {
    HttpResult result;
    if (call.url.rfind(origin_, 0) == 0) {
      TestClient::Headers headers(call.headers.begin(), call.headers.end());
      if (std::optional<TestResponse> reply =
              client_.Request(call.method, call.url.substr(origin_.size()), headers, call.body)) {
        result.status = reply->status;
        result.body = reply->body;
      }
    }
    // The result is copied into the task, because the local one is gone by the time a frame runs
    // it.
    Engine::Get().Post([onDone = std::move(onDone), result] { onDone(result); });
  }

  const std::string& origin() const { return origin_; }

 private:
  TestClient client_;
  std::string origin_;
};

// The records are process-wide singletons, so without this the second device would start with the
// first one's game, settings and identity.
void ResetRecords() {
  GameData::ResetForTests();
  FireStoreData::ResetForTests();
  DeviceIdentity::ResetForTests();
}

// One device: its own platform and folder, the save store, the real client.
struct Device {
  Device(const TestServer& server, const std::string& id) : http(server.Port()) {
    ResetRecords();
    driver.platform().device.deviceId = id;
    driver.platform().device.serviceBaseUrl = http.origin();
    Platform::Get().http = &http;
    // The game's long-lived helper, whose start registers the device.
    driver.engine().sceneRoot()->CreateChild("GameHelper")->AddBehaviour<GameHelper>();
    driver.Step();
    saves.Start();
    saves.CreateFolders();
  }
  ~Device() {
    SaveManager::onRecordsSaved = nullptr;
    ResetRecords();
  }

  TestDriver driver;
  LoopbackHttp http;
  SaveManager saves;
};

// One database with one level, holding a solved and a started question. `stars` goes into three
// counters, so the test can foresee the sums of a summary: 7 and 12 give 19.
LevelsDataBase Progress(int dataBase, int stars) {
  LevelsDataBase db;
  db.dataBase = dataBase;
  db.stars = stars;
  db.questionSolved = stars;
  db.allTimeStars = stars;
  LevelProgress level;
  level.levelNum = 1;
  level.doneCount = 1;
  level.levelState = LevelState::progress;
  QuestionProgress solved;
  solved.id = 1;
  solved.answer = "MOON";
  solved.isDone = true;
  solved.word = CharArray{U'M', U'O', U'O', U'N'};
  solved.wordColorState = std::vector<ColorLetterState>(4, ColorLetterState::green);
  QuestionProgress started;
  started.id = 2;
  started.answer = "ÉTÉ";
  // The zero letter is an unfilled place between two filled ones; handling that stops at a zero
  // character would lose the last letter.
  started.letters = CharArray{U'É', U'\0', U'É'};
  started.lifeNum = 1;
  level.levels = {solved, started};
  db.levelProgresses = {level};
  return db;
}

TEST(BackupRoundTrip, ARestoredGameEqualsTheOriginalFieldByField) {
  TestServer server;
  std::string code;
  std::string originalGame, originalSettings;
  {
    Device first(server, "device-first");
    Node* node = first.driver.engine().persistentRoot()->CreateChild("BackupUploader");
    BackupUploader* uploader = node->AddBehaviour<BackupUploader>();
    GameData& game = GameData::Instance();
    game.levelsDataBase = {Progress(0, 7), Progress(3, 12)};
    game.coins = 1234;
    game.isFirstEnter = false;
    game.userName = "Voyageur ✈";
    // 0.1f has no exact binary form, so a loss of precision on the way through JSON would show in
    // the compared text.
    game.totalLTV = 0.1f;
    game.highContrast = true;
    FireStoreData::Instance().hintCost = 42;

    std::optional<bool> uploaded;
    uploader->UploadNow([&](bool ok) { uploaded = ok; });
    ASSERT_TRUE(first.driver.StepUntil([&] { return uploaded.has_value(); }));
    ASSERT_TRUE(*uploaded);
    // Kept as text outside the block, since the live records are reset when `first` ends.
    originalGame = SavedText(GameData::Instance());
    originalSettings = SavedText(FireStoreData::Instance());

    // Other serves as "no answer yet" here: the wait below ends with a code or with a different
    // failure.
    BackupClient::Failure failure = BackupClient::Failure::Other;
    BackupClient::RequestCode([&](const std::string& c, BackupClient::Failure f) {
      code = c;
      failure = f;
    });
    ASSERT_TRUE(first.driver.StepUntil(
        [&] { return !code.empty() || failure != BackupClient::Failure::Other; }));
    ASSERT_EQ(failure, BackupClient::Failure::None);
    first.driver.engine().Destroy(node);
    first.driver.Step();
  }
  {
    Device second(server, "device-second");
    // Different progress is saved first, so the restore has to replace existing records and not
    // merely fill empty ones.
    GameData::Instance().levelsDataBase = {Progress(1, 2)};
    GameData::Instance().coins = 3;
    second.saves.SaveData();

    std::optional<nlohmann::ordered_json> backup;
    BackupClient::Failure failure = BackupClient::Failure::Other;
    BackupClient::Redeem(code, [&](const nlohmann::ordered_json& b, BackupClient::Failure f) {
      failure = f;
      if (f == BackupClient::Failure::None) backup = b;
    });
    ASSERT_TRUE(second.driver.StepUntil([&] { return backup.has_value(); }));
    EXPECT_EQ(BackupRestore::SummarizeBackup(*backup), (BackupRestore::Summary{19, 1234, 19}));
    ASSERT_TRUE(BackupRestore::Apply(*backup));
    EXPECT_TRUE(SavedText(GameData::Instance()) == originalGame);
    EXPECT_TRUE(SavedText(FireStoreData::Instance()) == originalSettings);

    // A restart reads the restored files.
    GameData::ResetForTests();
    // The test calls no save between Apply and this reset, so Apply itself must have written the
    // files.
    FireStoreData::ResetForTests();
    EXPECT_TRUE(SavedText(GameData::Instance()) == originalGame);
    EXPECT_EQ(GameData::Instance().userName, "Voyageur ✈");
    EXPECT_EQ(GameData::Instance().levelsDataBase[1].levelProgresses[0].levels[1].letters,
              (CharArray{U'É', U'\0', U'É'}));

    // Starts from the value that would be wrong here, so UsedCode can only have come from the
    // callback. `answered` ends the wait, because `backup` is already filled.
    failure = BackupClient::Failure::None;
    bool answered = false;
    BackupClient::Redeem(code, [&](const nlohmann::ordered_json&, BackupClient::Failure f) {
      failure = f;
      answered = true;
    });
    ASSERT_TRUE(second.driver.StepUntil([&] { return answered; }));
    EXPECT_EQ(failure, BackupClient::Failure::UsedCode);
  }
}

}  // namespace
}  // namespace marbleth
