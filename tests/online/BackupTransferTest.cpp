// The game's side of backups and transfer codes, on the headless platform
// with scripted answers: uploads at save moments at most once a minute and
// retried; the code shown and copied; a typed code kept to its alphabet; the
// comparison, and replacing only on confirmation.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "content/BackupRestore.h"
#include "content/SaveJson.h"
#include "online/BackupClient.h"
#include "online/BackupUploader.h"
#include "online/DeviceIdentity.h"
#include "online/GameHelper.h"
#include "online/PopUpTransfer.h"
#include "tests/content/SavedText.h"
#include "tests/progression/SettingsFixture.h"

namespace marbleth {
namespace {

using Json = nlohmann::ordered_json;
namespace fx = settings_fixture;

// Runs the uploader and the transfer pop-up against scripted HTTP answers and the driver's clock.
// A test scripts the answer for a URL before the action that requests it, then moves time forward
// and inspects the recorded requests, the live records and the pop-up's step. The device starts
// with one database of progress and 250 coins, which the comparison test relies on.
class BackupTransferTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    // The identity is kept outside the fixture, so it is reset here and again in TearDown to keep
    // tests apart.
    DeviceIdentity::ResetForTests();
    saves = std::make_unique<SaveManager>();
    saves->Start();
    saves->CreateFolders();
    GameData& data = GameData::Instance();
    data.levelsDataBase = {fx::DataBaseWithProgress(0)};
    data.coins = 250;
    // A game past its first start with a database in it is one that gets uploaded; the test for a
    // first start reverses both.
    data.isFirstEnter = false;
    // Stands in for the loader scene and counts its loads, so tests can tell whether the game was
    // restarted.
    driver.engine().RegisterScene(1, [this](Node* scene) {
      ++loaderLoads;
      scene->CreateChild("LoaderStandIn");
    });
    // Sits under the persistent root so that a scene load doesn't remove the uploader.
    Node* node = driver.engine().persistentRoot()->CreateChild("BackupUploader");
    uploader = node->AddBehaviour<BackupUploader>();
    backupUrl = GameHelper::ServiceUrl("/backup");
    codeUrl = GameHelper::ServiceUrl("/backup/code");
    redeemUrl = GameHelper::ServiceUrl("/backup/redeem");
  }

  void TearDown() override {
    // The uploader goes first and the engine gets a frame while saves still exists, the reverse of
    // the order in SetUp.
    driver.engine().Destroy(uploader->node());
    driver.Step();
    saves.reset();
    DeviceIdentity::ResetForTests();
    MainMenuFixture::TearDown();
  }

  ScriptedHttp& http() { return driver.platform().http; }

  PopUpTransfer* Open(PopUpTransfer::Mode mode) {
    PopUpTransfer* popUp = PopUpTransfer::Open(popUps->popUpParent, mode);
    // Gives the pop-up time to open before a test types or taps.
    driver.Advance(0.3);
    return popUp;
  }

  // Another device's backup: two databases of progress and many coins.
  static Json OtherBackup() {
    // A local record, not the shared instance, so building the backup leaves this device's
    // progress alone.
    GameData other;
    other.levelsDataBase = {fx::DataBaseWithProgress(0), fx::DataBaseWithProgress(4)};
    other.coins = 9000;
    other.isFirstEnter = false;
    other.userName = "Elsewhere";
    FireStoreData settings;
    settings.hintCost = 60;
    // Has the same two keys as an uploaded body, so it can serve directly as the answer to a
    // redeemed code.
    return Json{{"game_data", Json::parse(SavedText(other))},
                {"firestore_data", Json::parse(SavedText(settings))}};
  }

  std::unique_ptr<SaveManager> saves;
  BackupUploader* uploader = nullptr;
  std::string backupUrl, codeUrl, redeemUrl;
  int loaderLoads = 0;
};

// The requests whose URL is exactly `url`.
std::vector<HttpCall> RequestsTo(const ScriptedHttp& http, const std::string& url) {
  std::vector<HttpCall> found;
  for (const HttpCall& r : http.requests()) {
    // The comparison must be exact: the code and redeem paths both begin with /backup, so a prefix
    // match would count them as uploads.
    if (r.url == url) found.push_back(r);
  }
  return found;
}

size_t CountExactly(const ScriptedHttp& http, const std::string& url) {
  return RequestsTo(http, url).size();
}

std::string TitleOf(const TestDriver& driver) {
  Node* root = driver.Find("PopUpTransfer");
  // Falls back to a placeholder, so a missing pop-up shows as a wrong title and not as a crash.
  Node* title = root ? root->FindDeep("title") : nullptr;
  return title && title->text() ? title->text()->text() : "<no title>";
}

TEST_F(BackupTransferTest, SavingUploadsAtMostOnceAMinuteWithTheNewestRecords) {
  LoadMenu();
  http().Answer(backupUrl, 200, R"({"stored":true})");
  saves->SaveData();
  // No frame has run since SaveData, so the first upload starts within the call itself.
  ASSERT_EQ(CountExactly(http(), backupUrl), 1u);
  const HttpCall first = RequestsTo(http(), backupUrl).back();
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.headers.at("X-Marbleth-Device-Id"), driver.platform().device.deviceId);
  EXPECT_EQ(first.headers.at("X-Marbleth-Device-Secret"), DeviceIdentity::DeviceSecret());
  Json body = Json::parse(first.body);
  EXPECT_TRUE(body["game_data"] == Json::parse(SavedText(GameData::Instance())));
  EXPECT_TRUE(body["firestore_data"] == Json::parse(SavedText(FireStoreData::Instance())));

  driver.Step();
  // Two saves inside the same minute must collapse into one upload. 251 is overwritten before the
  // wait is over, so only 252 goes out.
  GameData::Instance().coins = 251;
  saves->SaveData();
  GameData::Instance().coins = 252;
  saves->SaveData();
  driver.Advance(30);
  EXPECT_EQ(CountExactly(http(), backupUrl), 1u) << "not again within the minute";
  // 30 + 31 seconds takes the clock just past the minute counted from the first upload.
  driver.Advance(31);
  ASSERT_EQ(CountExactly(http(), backupUrl), 2u) << "the waiting records go when it is up";
  EXPECT_EQ(Json::parse(RequestsTo(http(), backupUrl).back().body)["game_data"]["coins"], 252);
  driver.Advance(120);
  EXPECT_EQ(CountExactly(http(), backupUrl), 2u) << "nothing new, nothing sent";
}

TEST_F(BackupTransferTest, AFirstStartWithoutAGameSendsNothing) {
  GameData& data = GameData::Instance();
  data.isFirstEnter = true;
  data.levelsDataBase.clear();
  http().Answer(backupUrl, 200, "{}");
  saves->SaveData();
  // Waits past the minute to show that the upload was not merely postponed.
  driver.Advance(61);
  EXPECT_EQ(CountExactly(http(), backupUrl), 0u);
  EXPECT_FALSE(uploader->HasPending());
}

TEST_F(BackupTransferTest, AFailedUploadIsTriedAgainAMinuteLater) {
  LoadMenu();
  http().Fail(backupUrl);
  saves->SaveData();
  // Time for the failure to arrive, but far too short for another try. The later 60 seconds bring
  // the total to 65, past the minute.
  driver.Advance(5);
  EXPECT_EQ(CountExactly(http(), backupUrl), 1u);
  EXPECT_TRUE(uploader->HasPending()) << "kept for the next try";
  http().Answer(backupUrl, 200, "{}");
  driver.Advance(60);
  EXPECT_EQ(CountExactly(http(), backupUrl), 2u);
  EXPECT_FALSE(uploader->HasPending());
  const std::vector<HttpCall> tries = RequestsTo(http(), backupUrl);
  // The record hasn't changed in between, so the retry must repeat the first body exactly.
  EXPECT_TRUE(tries[1].body == tries[0].body) << "the same records again";
}

TEST_F(BackupTransferTest, MoveMyProgressUploadsNowThenShowsAndCopiesTheCode) {
  LoadMenu();
  http().Answer(backupUrl, 200, "{}");
  saves->SaveData();  // a minute has not passed, yet the code needs the newest records
  // Changed without another SaveData here, so the second upload can only hold 777 if moving the
  // progress takes the current record.
  GameData::Instance().coins = 777;
  // The upload succeeds but the code request fails, which tests the second stage on its own.
  http().Fail(codeUrl);
  popUps->OpenSettingsPopup();
  driver.Advance(0.3);
  ASSERT_TRUE(driver.Tap("moveProgressButton"));
  driver.Advance(0.5);
  auto* popUp = driver.Find("PopUpTransfer")->GetBehaviour<PopUpTransfer>();
  EXPECT_EQ(TitleOf(driver), "MOVE MY PROGRESS");
  EXPECT_EQ(popUp->step(), PopUpTransfer::Step::Failed);
  EXPECT_EQ(driver.TextOf("PopUpTransfer/panel/content/description"),
            "Could not reach the server. Check your connection and try again.");
  // One upload from SaveData and one from the button, which didn't wait for the minute to pass.
  EXPECT_EQ(CountExactly(http(), backupUrl), 2u);
  EXPECT_EQ(Json::parse(RequestsTo(http(), backupUrl)[1].body)["game_data"]["coins"], 777);

  // Replaces the scripted failure, so the same pop-up can recover without being closed.
  http().Answer(codeUrl, 200, R"({"code":"ABCD2345","expires":1790086400})");
  ASSERT_TRUE(driver.Tap("primaryButton"));  // try again
  ASSERT_TRUE(driver.StepUntil([&] { return popUp->step() == PopUpTransfer::Step::Code; }));
  // The space is for reading only; the clipboard gets the eight characters without it.
  EXPECT_EQ(driver.TextOf("codeText"), "ABCD 2345");
  EXPECT_EQ(driver.TextOf("PopUpTransfer/panel/content/description"),
            "Enter this code on your other device within 24 hours. It works once.");
  // The primary button changes its job with the step: it was the retry before, and with a code on
  // show it copies.
  ASSERT_TRUE(driver.Tap("primaryButton"));
  EXPECT_EQ(driver.platform().clipboard.text, "ABCD2345");
  EXPECT_EQ(driver.TextOf("primaryButtonText"), "COPIED");
}

TEST_F(BackupTransferTest, ATypedCodeKeepsToTheAlphabetAndRefusalsChangeNothing) {
  LoadMenu();
  const std::string before = SavedText(GameData::Instance());
  PopUpTransfer* popUp = Open(PopUpTransfer::Mode::EnterCode);
  EXPECT_EQ(TitleOf(driver), "I HAVE A CODE");
  // Dropping 0, 1, I, L, O and the space leaves abcd2345x. Upper case makes it ABCD2345X, and the
  // limit of 8 cuts the X.
  ASSERT_TRUE(driver.Type("codeInput", "ab0cd 1I2L3O45x"));
  EXPECT_EQ(popUp->code(), "ABCD2345") << "look-alikes dropped, upper case, 8 at most";
  // The field itself is corrected too, so the player sees the code that will be sent.
  EXPECT_EQ(driver.Find("codeInput")->textInput()->text(), "ABCD2345");

  struct Case {
    int status;
    const char* body;
    const char* message;
  };
  // Both 410 answers share a status, so the error text has to tell expired from used. Status 0
  // stands for a request that fails outright. The last case answers 200 but with text where coins
  // needs a number, and is handled like an unreachable server.
  const Case cases[] = {
      {404, R"({"error":"no such code"})", "This code is not right. Check it and try again."},
      {410, R"({"error":"this code has expired"})",
       "This code has expired. Make a new one on your other device."},
      {410, R"({"error":"this code has already been used"})",
       "This code has already been used. Make a new one on your other device."},
      {429, R"({"error":"too many tries"})", "Too many tries. Wait a minute and try again."},
      {0, "", "Could not reach the server. Check your connection and try again."},
      {200, R"({"game_data":{"coins":"lots"},"firestore_data":{}})",
       "Could not reach the server. Check your connection and try again."},
  };
  for (const Case& c : cases) {
    if (c.status == 0) {
      http().Fail(redeemUrl);
    } else {
      http().Answer(redeemUrl, c.status, c.body);
    }
    // Each round starts at Entry: the first from opening the pop-up, the later ones from the retry
    // tap that ends the round before.
    ASSERT_EQ(popUp->step(), PopUpTransfer::Step::Entry);
    ASSERT_TRUE(driver.Tap("primaryButton")) << c.body;
    driver.Step();
    EXPECT_EQ(popUp->step(), PopUpTransfer::Step::Failed) << c.body;
    EXPECT_EQ(driver.TextOf("PopUpTransfer/panel/content/description"), c.message);
    // The body holds the code alone, which also shows that the retry tap kept it.
    EXPECT_EQ(Json::parse(http().requests().back().body), Json({{"code", "ABCD2345"}}));
    EXPECT_FALSE(http().requests().back().headers.count("X-Marbleth-Device-Secret"))
        << "a code is all a redemption needs";
    ASSERT_TRUE(driver.Tap("primaryButton"));  // try again: the code stays
  }
  // Compared once after all the refusals, so a change made by any one of them would show.
  EXPECT_TRUE(SavedText(GameData::Instance()) == before);
  EXPECT_EQ(loaderLoads, 0);
}

TEST_F(BackupTransferTest, TheComparisonShowsBothSidesAndOnlyReplaceReplaces) {
  LoadMenu();
  const Json backup = OtherBackup();
  http().Answer(redeemUrl, 200, backup.dump());
  const std::string before = SavedText(GameData::Instance());
  // The saved file is read as well as the live record, because keeping the progress must leave
  // both untouched.
  const std::string fileBefore = [&] {
    std::string text;
    driver.platform().files.ReadFile(SaveManager::MainFilePath("game_data"), text);
    return text;
  }();

  PopUpTransfer* popUp = Open(PopUpTransfer::Mode::EnterCode);
  // Submitting from the keyboard sends the code without a tap on the button.
  driver.Type("codeInput", "ABCD2345", TestDriver::TypingEnd::Submit);
  driver.Step();
  ASSERT_EQ(popUp->step(), PopUpTransfer::Step::Confirm);
  EXPECT_EQ(driver.TextOf("PopUpTransfer/panel/content/description"),
            "Replace the progress on this device with the one from the code?");
  EXPECT_EQ(driver.TextOf("thisDeviceTitle"), "THIS DEVICE");
  EXPECT_EQ(driver.TextOf("fromCodeTitle"), "FROM THE CODE");
  // This device has one database worth 45 stars and 45 solved questions. The backup has two, and
  // its totals add up to 90.
  const std::pair<const char*, const char*> cells[] = {
      {"starsThisDevice", "45"}, {"coinsThisDevice", "250"}, {"solvedThisDevice", "45"},
      {"starsFromCode", "90"},   {"coinsFromCode", "9000"},  {"solvedFromCode", "90"},
      {"starsLabel", "Stars"},   {"coinsLabel", "Coins"},    {"solvedLabel", "Solved questions"}};
  for (const auto& [name, text] : cells) EXPECT_EQ(driver.TextOf(name), text) << name;

  ASSERT_TRUE(driver.Tap("secondaryButton"));  // keep mine
  driver.Advance(0.5);
  EXPECT_EQ(driver.Find("PopUpTransfer"), nullptr);
  EXPECT_TRUE(SavedText(GameData::Instance()) == before);
  std::string fileAfter;
  driver.platform().files.ReadFile(SaveManager::MainFilePath("game_data"), fileAfter);
  EXPECT_TRUE(fileAfter == fileBefore);
  EXPECT_EQ(loaderLoads, 0);

  // The first round ended in a refusal, so the code is redeemed again; the scripted answer still
  // stands.
  popUp = Open(PopUpTransfer::Mode::EnterCode);
  driver.Type("codeInput", "ABCD2345", TestDriver::TypingEnd::Submit);
  driver.Step();
  // At the confirm step this button replaces the progress, while the secondary one kept it.
  ASSERT_TRUE(driver.Tap("primaryButton"));  // replace
  driver.Advance(1);
  // Both sides are saved text, so field order and formatting have to match as well as the values.
  EXPECT_TRUE(SavedText(GameData::Instance()) == SaveJson::ConvertToJsonString(backup["game_data"]))
      << "the record is the backup's, field by field";
  // The settings record is replaced along with the progress: 60 is the value set in OtherBackup.
  EXPECT_EQ(FireStoreData::Instance().hintCost, 60);
  EXPECT_EQ(loaderLoads, 1) << "the loader starts the game afresh";
}

}  // namespace
}  // namespace marbleth
