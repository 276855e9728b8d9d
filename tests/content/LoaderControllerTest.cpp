#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameSetup.h"
#include "content/LoaderController.h"
#include "content/SaveManager.h"
#include "online/GameHelper.h"
#include "tests/content/ContentFixture.h"
#include "tests/content/SavedText.h"

namespace marbleth {
namespace {

namespace fx = content_fixture;

class LoaderControllerTest : public ContentTest {
 protected:
  // These tests drive the loader's own language choice; the languages
  // pop-up that the game plugs in has its own tests.
  void Boot() {
    GameSetup::Boot();
    // Has to come after GameSetup::Boot, which plugs the pop-up in, and before the terms are
    // accepted, when the language is asked for. A test that wants a pop-up hook of its own must
    // likewise set it after this helper.
    LoaderController::openLanguagesPopup = nullptr;
    driver.StepFrames(3);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(driver.engine().scenes().activeIndex(), 1);
    ASSERT_NE(LoaderController::instance, nullptr);
  }

  // Looks the controller up at every call instead of keeping it, because Relaunch rebuilds the
  // engine. The instance must exist when this is called.
  LoaderController& loader() { return *LoaderController::instance; }

  // The fill slides in from the left: at half the bar it stands at minus half its width, and below
  // 0 it is not yet full.
  float BarPosition() { return driver.Find("LoadingBar/LoadingFill")->anchoredPosition().x; }

  bool InMainMenu() {
    return driver.engine().scenes().activeIndex() == 2 && driver.Find("MainMenu") != nullptr;
  }

  // A player who has been through the first start: one database, a country.
  void SaveReturningPlayer(const std::string& country) {
    // Needs a booted game, since saving goes through the SaveManager instance.
    GameData& data = GameData::Instance();
    data.isFirstEnter = false;
    data.countryCode = country;
    LevelsDataBase entry;
    // Matches the version listed for data_en in dbInfo below. With equal versions the loader keeps
    // the saved entry and does not read the database document again.
    entry.version = 1;
    entry.levelProgresses.resize(1);
    entry.levelProgresses[0].levels.resize(1);
    data.levelsDataBase = {entry};
    FireStoreData::Instance().dbInfo = {{{"code", "data_en"}, {"version", 1}}};
    SaveManager::Instance()->SaveData();
  }

  // The app again from the start, with the saved files of this one.
  void Relaunch(const std::function<void()>& beforeBoot = nullptr) {
    // The saved files stay, while the engine and the state of the run are replaced. The screen
    // size is then set again for the new engine, and analytics collection is switched off by hand.
    Engine::Reset();
    driver.engine().SetScreen(platform().device.width, platform().device.height);
    ResetRun();
    platform().analytics.SetCollectionEnabled(false);
    // Runs after the reset and before Boot, so hooks set here are in place when the new loader
    // starts.
    if (beforeBoot) beforeBoot();
    GameSetup::Boot();
    LoaderController::openLanguagesPopup = nullptr;
    driver.StepFrames(3);
  }
};

TEST_F(LoaderControllerTest, FirstStartOnlineGoesFromTermsThroughLanguageChoiceToTheMainMenu) {
  platform().device.systemLanguage = "German";
  PutCloud(fx::General(3, 1), fx::Database());
  Boot();

  EXPECT_TRUE(driver.IsShown("AcceptPanel"));
  EXPECT_FALSE(driver.IsShown("LoadingPanel"));
  EXPECT_EQ(GameData::Instance().currentLanguage, 2);
  EXPECT_GT(GameData::Instance().firstOpenInUnixTime, 0);
  driver.Advance(2.0);
  EXPECT_EQ(driver.engine().scenes().activeIndex(), 1) << "nothing moves before the terms";
  EXPECT_FALSE(platform().device.screenKeptAwake);

  EXPECT_TRUE(driver.Tap("AcceptPolicyTerms"));
  EXPECT_TRUE(driver.Tap("AcceptPolicyPrivacy"));
  EXPECT_EQ(
      platform().urlOpener.opened,
      (std::vector<std::string>{"http://marbleth.test/terms", "http://marbleth.test/privacy"}));

  ASSERT_TRUE(driver.Tap("AcceptButton"));
  EXPECT_FALSE(driver.IsShown("AcceptPanel"));
  ASSERT_TRUE(driver.IsShown("LanguageChoice"));
  EXPECT_EQ(driver.TextOf("LoadingText"), "LADEN...") << "in the phone's language";
  EXPECT_EQ(driver.TextOf("AcceptButtonLabel"), "AKZEPTIEREN");
  // The phone's language is preselected.
  EXPECT_EQ(driver.Find("Language_data_de")->image()->color(), Color::Hex(0xFFC93C));

  ASSERT_TRUE(driver.Tap("Language_data_de"));
  EXPECT_FALSE(driver.IsShown("LanguageChoice"));
  EXPECT_TRUE(driver.IsShown("LoaderTextGerman"));
  EXPECT_FALSE(driver.IsShown("LoaderTextEnglish"));
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));

  const GameData& data = GameData::Instance();
  EXPECT_EQ(data.currentDataBase, 2);
  EXPECT_EQ(data.currentLanguage, 2);
  ASSERT_EQ(data.levelsDataBase.size(), 1u);
  EXPECT_EQ(data.levelsDataBase[0].dataBase, 2);
  EXPECT_EQ(data.levelsDataBase[0].levelProgresses.size(), 2u);
  EXPECT_EQ(data.levelsDataBase[0].levelProgresses[0].levelState, LevelState::progress);
  EXPECT_EQ(FireStoreData::Instance().hintCost, 40);
  EXPECT_EQ(data.gameFirstVersion, "1.0.0");
  EXPECT_TRUE(LoaderController::isGameInit);
  EXPECT_TRUE(LoaderController::isCloudServicesInit);
  EXPECT_TRUE(platform().ads.initialized());
  EXPECT_TRUE(platform().analytics.CollectionEnabled());
  EXPECT_TRUE(platform().device.screenKeptAwake) << "the screen stays on while playing";
  // The network clock's first fetch follows (and fails here: no time answer).
  ASSERT_FALSE(platform().analytics.Names().empty());
  EXPECT_EQ(platform().analytics.Names()[0], "user_status");
  EXPECT_EQ(platform().analytics.Events()[0].parameters,
            (EventParameters{{"first_version", "1.0.0"},
                             {"version", "1.0.0"},
                             {"language", "de"},
                             {"database", "data_de"}}));
}

// A browser whose stored files were cleared but whose cookie still names
// its backup: the first start brings the game back without the terms view.
TEST_F(LoaderControllerTest, AClearedBrowserGetsItsGameBackInsteadOfTheTermsView) {
  PutCloud(fx::General(3, 1), fx::Database());
  const std::string restoreUrl = GameHelper::ServiceUrl("/backup/restore");
  GameData played;
  played.isFirstEnter = false;
  played.coins = 4321;
  played.countryCode = "DE";
  LevelsDataBase entry;
  entry.version = 1;
  entry.stars = 3;
  entry.levelProgresses.resize(1);
  entry.levelProgresses[0].levels.resize(1);
  played.levelsDataBase = {entry};
  FireStoreData settings;
  settings.dbInfo = {{{"code", "data_en"}, {"version", 1}}};
  platform().http.Answer(
      restoreUrl, 200,
      "{\"game_data\":" + SavedText(played) + ",\"firestore_data\":" + SavedText(settings) + "}");

  GameSetup::Boot();
  LoaderController::openLanguagesPopup = nullptr;
  bool termsShown = false;
  ASSERT_TRUE(driver.StepUntil(
      [&] {
        termsShown = termsShown || driver.IsShown("AcceptPanel");
        return InMainMenu();
      },
      5.0));
  EXPECT_FALSE(termsShown);
  EXPECT_EQ(GameData::Instance().coins, 4321);
  EXPECT_EQ(GameData::Instance().levelsDataBase.at(0).stars, 3);
  EXPECT_EQ(platform().http.CountRequests(restoreUrl), 1u) << "once, and not after the reload";
  std::string saved;
  ASSERT_TRUE(platform().files.ReadFile(SaveManager::MainFilePath("game_data"), saved));
  EXPECT_NE(saved.find("\"coins\":4321"), std::string::npos) << "the restored game is on disk";
}

TEST_F(LoaderControllerTest, WithoutARestorableBackupTheFirstStartShowsTheTermsView) {
  const std::string restoreUrl = GameHelper::ServiceUrl("/backup/restore");
  struct Case {
    const char* name;
    int status;  // 0: no answer
    std::string body;
  };
  const Case cases[] = {
      {"no cookie or an unknown token", 204, ""},
      {"an older server's refusal", 404, R"({"error":"not found"})"},
      {"offline", 0, ""},
      {"a backup that does not load", 200, R"({"game_data":{"coins":"many"},"firestore_data":{}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    driver.engine().SetScreen(platform().device.width, platform().device.height);
    ResetRun();
    platform().http.ClearRules();
    if (c.status == 0) {
      platform().http.Fail(restoreUrl);
    } else {
      platform().http.Answer(restoreUrl, c.status, c.body);
    }
    Boot();
    ASSERT_TRUE(driver.StepUntil([&] { return driver.IsShown("AcceptPanel"); }, 1.0));
    EXPECT_EQ(GameData::Instance().coins, 100);
  }
}

TEST_F(LoaderControllerTest, FirstStartWithoutNetworkUsesTheBuiltInContent) {
  platform().documents.SetFailing(true);
  // The built-in content carries answers such as BUILTINC, so the checks can tell it from the
  // cloud's.
  platform().textResources.resources["db"] = fx::BuiltIn(2, 1);
  Boot();
  ASSERT_TRUE(driver.Tap("AcceptButton"));
  ASSERT_TRUE(driver.Tap("Language_data_en"));
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));

  const GameData& data = GameData::Instance();
  ASSERT_EQ(data.levelsDataBase.size(), 1u);
  EXPECT_EQ(data.levelsDataBase[0].levelProgresses[0].levels[0].answer, "BUILTINC");
  EXPECT_EQ(data.levelsDataBase[0].levelProgresses[0].levelState, LevelState::progress);
  // The built-in hint cost is 33 and the cloud's is 40, which shows that the general values come
  // from the built-in text as well.
  EXPECT_EQ(FireStoreData::Instance().hintCost, 33);
  // The network clock's first fetch fails too.
  EXPECT_EQ(platform().analytics.Names(),
            (std::vector<std::string>{"failed_before_login_fire", "user_status",
                                      "api_clock_fail_internet_fail"}));
}

TEST_F(LoaderControllerTest, BuiltInContentAfterAFailedDatabaseReadLeavesTheCloudOneToRead) {
  // The settings read works and announces version 5 of data_en; the
  // database document is not there.
  platform().documents.Put("General", "generalData", fx::General(3, 5).dump());
  platform().textResources.resources["db"] = fx::BuiltIn(2, 1);
  Boot();
  driver.Tap("AcceptButton");
  driver.Tap("Language_data_en");
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));
  ASSERT_EQ(GameData::Instance().levelsDataBase.size(), 1u);
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].levelProgresses[0].levels[0].answer, "BUILTINC");
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].version, 1) << "the built-in content's own";
  GameData::Instance().countryCode = "FR";
  SaveManager::Instance()->SaveData();

  // The next start finds the database and takes it.
  platform().documents.Put("General", "data_en", fx::Database("CLOUD").dump());
  Relaunch();
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));
  const LevelsDataBase& entry = GameData::Instance().levelsDataBase[0];
  EXPECT_EQ(entry.version, 5);
  EXPECT_EQ(entry.levelProgresses[0].levels[0].answer, "CLOUDC");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The function prepares the document store before the game boots.
struct FailureCase {
  const char* name;
  std::function<void(MemoryDocumentStore&)> arrange;
};

// Stores the general document and the English database, the one these tests choose. A case changes
// one of them and passes both, so that the failure has a single cause.
void PutBoth(MemoryDocumentStore& store, const nlohmann::json& general, const nlohmann::json& en) {
  store.Put("General", "generalData", general.dump());
  store.Put("General", "data_en", en.dump());
}

// LoaderControllerTest already derives from GoogleTest's Test class, so only the parameter
// interface is added; TestWithParam would bring in a second Test base.
class LoaderFailureTest : public LoaderControllerTest,
                          public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LoaderFailureTest, EndsInTheMainMenuWithBuiltInContent) {
  GetParam().arrange(platform().documents);
  platform().textResources.resources["db"] = fx::BuiltIn(2, 1);
  Boot();
  driver.Tap("AcceptButton");
  driver.Tap("Language_data_en");
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));
  ASSERT_EQ(GameData::Instance().levelsDataBase.size(), 1u);
  // Checks the first answer rather than just the size, because a database half read from the cloud
  // would also give one entry.
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].levelProgresses[0].levels[0].answer, "BUILTINC");
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].levelProgresses[0].levelState,
            LevelState::progress);
  EXPECT_EQ(platform().analytics.Names()[0], "failed_before_login_fire");
}

// The cases walk along the path of a load: the general read, its text and fields, the entry for
// the language, then the database document and its fields. Wherever it breaks, the player must end
// in the same place.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderFailureTest,
    ::testing::Values(FailureCase{"GeneralReadFaulted",
                                  [](MemoryDocumentStore& store) { store.SetFailing(true); }},
                      FailureCase{"GeneralReadCancelled",
                                  [](MemoryDocumentStore& store) {
                                    // A cancelled read carries another status than a failed one
                                    // and must be treated alike.
                                    store.SetFailing(true, DocumentStatus::Canceled);
                                  }},
                      FailureCase{"NoGeneralDocument", [](MemoryDocumentStore&) {}},
                      FailureCase{"GeneralFieldMissing",
                                  [](MemoryDocumentStore& store) {
                                    nlohmann::json general = fx::General(3, 1);
                                    general.erase("hintCost");
                                    PutBoth(store, general, fx::Database());
                                  }},
                      FailureCase{"GeneralNotJson",
                                  [](MemoryDocumentStore& store) {
                                    // The text stops after a colon, so the read succeeds and the
                                    // parse fails.
                                    store.Put("General", "generalData", "{\"generalDBVersion\":");
                                  }},
                      FailureCase{"DatabaseDocumentMissing",
                                  [](MemoryDocumentStore& store) {
                                    // The general document is good, so the loader gets as far as
                                    // the second read before it finds nothing.
                                    store.Put("General", "generalData", fx::General(3, 1).dump());
                                  }},
                      FailureCase{"DatabaseFieldOfTheWrongKind",
                                  [](MemoryDocumentStore& store) {
                                    nlohmann::json db = fx::Database();
                                    db["levels"][0]["isVIP"] = "yes";
                                    PutBoth(store, fx::General(3, 1), db);
                                  }},
                      FailureCase{"DatabaseFieldMissing",
                                  [](MemoryDocumentStore& store) {
                                    nlohmann::json db = fx::Database();
                                    // The field is taken from the second question, so the first
                                    // one reads well before the failure. None of it may remain in
                                    // the record.
                                    db["questions_list"][1].erase("answerTxt");
                                    PutBoth(store, fx::General(3, 1), db);
                                  }},
                      FailureCase{"NoDbInfoEntry",
                                  [](MemoryDocumentStore& store) {
                                    nlohmann::json general = fx::General(3, 1);
                                    // The database document is there, but the general one no
                                    // longer lists it.
                                    general["dbInfo"] = nlohmann::json::array();
                                    PutBoth(store, general, fx::Database());
                                  }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(LoaderControllerTest, AReadThatNeverAnswersTimesOutIntoBuiltInContent) {
  platform().textResources.resources["db"] = fx::BuiltIn(2, 1);
  // Accepts reads and never answers them. The callbacks are held so that the test can deliver an
  // answer long after the loader has given up.
  class SilentStore : public IDocumentStore {
   public:
    void Read(const std::string&, const std::string&, ReadCallback onDone) override {
      held.push_back(std::move(onDone));
    }
    void Write(const std::string&, const std::string&, const std::string&, bool,
               WriteCallback) override {}
    std::vector<ReadCallback> held;
  } silent;
  // Works on a copy of the installed services in which only the document store is exchanged, and
  // installs it before the boot so that the loader's first read goes there.
  PlatformServices services = Platform::Get();
  services.documents = &silent;
  Platform::Install(services);
  Boot();
  driver.Tap("AcceptButton");
  driver.Tap("Language_data_en");

  // Stops a second short of the limit, where the menu must still be closed. The three seconds that
  // follow cover the rest of the wait and the change of scene.
  driver.Advance(FireStoreInit::kReadTimeoutSeconds - 1);
  EXPECT_FALSE(InMainMenu());
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].levelProgresses[0].levels[0].answer, "BUILTINC");
  // A late answer changes nothing.
  ASSERT_EQ(silent.held.size(), 1u);
  // The late document is valid and carries version 9, so it would show in generalDBVersion if the
  // loader still took it.
  silent.held[0](DocumentResult{DocumentStatus::Ok, fx::General(9, 9).dump()});
  EXPECT_NE(FireStoreData::Instance().generalDBVersion, 9);
  Platform::Install(PlatformServices(services));
}

TEST_F(LoaderControllerTest, CloudServicesUnavailableUseBuiltInContentWithoutAnyEvent) {
  platform().textResources.resources["db"] = fx::BuiltIn(2, 1);
  // Answers through the engine's queue, not inside the call, as a real check would. The callback
  // is copied into the posted function because the parameter is gone by the time that runs.
  LoaderController::cloudServicesCheck = [](std::function<void(bool)> answer) {
    Engine::Get().Post([answer] { answer(false); });
  };
  // The network clock answers, so it has nothing to report either.
  platform().http.Answer("http://marbleth.test/time", 200, "1700000000");
  Boot();
  driver.Tap("AcceptButton");
  driver.Tap("Language_data_en");
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));
  // No read is even tried, so there is no failed read to report.
  EXPECT_EQ(platform().documents.readCount(), 0u);
  EXPECT_EQ(platform().analytics.Names(), std::vector<std::string>{});
  EXPECT_FALSE(LoaderController::isCloudServicesInit);
}

TEST_F(LoaderControllerTest, TheLanguagesPopUpAndTheCountryLookUpPlugIn) {
  PutCloud(fx::General(3, 1), fx::Database());
  int popUps = 0;
  int lookUps = 0;
  // Set before the boot, unlike the pop-up hook, which the boot helper clears. It calls done
  // before returning, so the loader must cope with an answer that arrives inside its own call.
  LoaderController::countryLookUp = [&](std::function<void()> done) {
    ++lookUps;
    GameData::Instance().countryCode = "IL";
    done();
  };
  Boot();
  LoaderController::openLanguagesPopup = [&] { ++popUps; };
  ASSERT_TRUE(driver.Tap("AcceptButton"));
  EXPECT_EQ(popUps, 1);
  EXPECT_EQ(lookUps, 1);
  EXPECT_FALSE(driver.IsShown("LanguageChoice"));
  driver.Advance(2.0);
  EXPECT_FALSE(loader().startloader) << "the look-up of a first start does not go on by itself";
  EXPECT_EQ(driver.engine().scenes().activeIndex(), 1);

  // The pop-up confirms Hebrew.
  GameData::Instance().currentDataBase = 8;
  GameData::Instance().currentLanguage = 8;
  loader().SecondInit();
  EXPECT_TRUE(driver.IsShown("LoaderTextHebrew"));
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));
  EXPECT_EQ(GameData::Instance().countryCode, "IL");
}

TEST_F(LoaderControllerTest, ReturningStartWaitsAtHalfForTheCountryLookUp) {
  PutCloud(fx::General(3, 1), fx::Database());
  Boot();
  // "WW" is the default country code, so this player still needs the look-up.
  SaveReturningPlayer("WW");
  std::function<void()> finishLookUp;
  Relaunch([&] {
    // Keeps the callback instead of calling it, which leaves the look-up open until the test
    // finishes it.
    LoaderController::countryLookUp = [&](std::function<void()> done) { finishLookUp = done; };
  });
  ASSERT_NE(LoaderController::instance, nullptr);
  // Shows that the look-up was started, and must stop the test otherwise, since calling an empty
  // std::function throws.
  ASSERT_TRUE(finishLookUp);
  EXPECT_FALSE(driver.IsShown("AcceptPanel"));
  EXPECT_TRUE(driver.IsShown("LoadingPanel"));

  driver.Advance(3.0);
  const float width = driver.Find("LoadingFill")->sizeDelta().x;
  // Allows a twentieth of the width either way: with a width of 400 the bar may stand between -220
  // and -180.
  EXPECT_NEAR(BarPosition(), -width / 2, width * 0.05f);
  // The content waits for the country as well, not only the bar.
  EXPECT_FALSE(loader().startloadData);

  GameData::Instance().countryCode = "DE";
  finishLookUp();
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));
}

TEST_F(LoaderControllerTest, ContentReadySoonerStillOpensTheMenuOnlyWhenTheBarIsFull) {
  PutCloud(fx::General(3, 1), fx::Database());
  Boot();
  SaveReturningPlayer("FR");
  Relaunch();
  ASSERT_NE(LoaderController::instance, nullptr);
  driver.StepFrames(5);
  EXPECT_TRUE(loader().finishLoadingData) << "saved entry at the dbInfo version";
  EXPECT_EQ(platform().documents.readCount(), 1u) << "only the general document is read";
  // The content is ready after a few frames, yet the bar has barely moved, so the loader has two
  // conditions to meet before it opens the menu.
  EXPECT_LT(BarPosition(), 0.f);
  EXPECT_EQ(driver.engine().scenes().activeIndex(), 1);

  // Lets the bar run its full time; the extra second after it is for the change of scene.
  driver.Advance(loader().loadingTime);
  driver.StepUntil([&] { return InMainMenu(); }, 1.0);
  EXPECT_TRUE(InMainMenu());
}

TEST_F(LoaderControllerTest, ASecondPassThroughTheLoaderSkipsTheOneTimeInitialisation) {
  PutCloud(fx::General(3, 1), fx::Database());
  Boot();
  driver.Tap("AcceptButton");
  driver.Tap("Language_data_en");
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));
  // Drops the events of the first pass, so that an empty list below speaks for the second pass
  // alone.
  platform().analytics.Clear();
  const size_t reads = platform().documents.readCount();

  // The content language changed in the settings: the loader runs again.
  GameData::Instance().currentDataBase = 2;
  SceneController::instance->LoadLoader();
  // The loader scene must be seen first. Right after LoadLoader the old menu may still be showing,
  // and waiting for the menu alone could succeed at once without a second pass.
  ASSERT_TRUE(driver.StepUntil([&] { return driver.engine().scenes().activeIndex() == 1; }, 1.0));
  ASSERT_TRUE(driver.StepUntil([&] { return InMainMenu(); }, 3.0));

  EXPECT_EQ(platform().analytics.Names(), std::vector<std::string>{}) << "no second user_status";
  EXPECT_EQ(platform().documents.readCount(), reads + 2) << "general and data_de";
  // The English database stays in the record and the German one is added to it.
  EXPECT_EQ(GameData::Instance().levelsDataBase.size(), 2u);
}

}  // namespace
}  // namespace marbleth
