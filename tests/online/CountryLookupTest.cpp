/*
 * Runs the country look-up against scripted HTTP answers and checks which bodies end up as the
 * stored country code. LookUp starts the routine on a loader behaviour in the scene and reports
 * whether its callback ran. The records are reset around each test, since they are shared by the
 * whole process.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/FireStoreData.h"
#include "content/GameData.h"
#include "online/CountryLookup.h"
#include "platform/headless/TestDriver.h"

namespace marbleth {
namespace {

// An empty behaviour that the routine runs on; destroying its node is what stops the look-up.
class Loader : public Behaviour {};

class CountryLookupTest : public ::testing::Test {
 protected:
  static constexpr const char* kCountryUrl = "http://marbleth.test/country";

  void SetUp() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
    loader = driver.engine().sceneRoot()->CreateChild("Loader")->AddBehaviour<Loader>();
  }
  void TearDown() override {
    GameData::ResetForTests();
    FireStoreData::ResetForTests();
  }

  // One look-up against the answer already scripted; true when it ended.
  bool LookUp() {
    bool done = false;
    loader->StartRoutine(CountryLookup::HandleCountryFlag([&] { done = true; }));
    driver.StepFrames(2);
    return done;
  }

  TestDriver driver;
  Loader* loader = nullptr;
};

TEST_F(CountryLookupTest, BodiesAreRemappedOrIgnored) {
  // Only bodies of exactly two characters are stored, without trimming or a change of case, so a
  // line break makes FR three characters and it is ignored. The remapping is for capitals alone:
  // UK becomes GB, uk stays.
  const std::pair<std::string, std::string> cases[] = {
      {"FR", "FR"}, {"DE", "DE"}, {"UK", "GB"},   {"AX", "FI"},  {"RE", "FR"},
      {"GP", "FR"}, {"YT", "FR"}, {"us", "us"},   {"USA", "WW"}, {"", "WW"},
      {"U", "WW"},  {" F", " F"}, {"FR\n", "WW"}, {"uk", "uk"},
  };
  for (const auto& [body, stored] : cases) {
    // Set back each time, so an ignored body shows as WW and not as the country of the case
    // before.
    GameData::Instance().countryCode = "WW";
    driver.platform().http.Answer(kCountryUrl, 200, body);
    EXPECT_TRUE(LookUp()) << body;
    EXPECT_EQ(GameData::Instance().countryCode, stored) << "body '" << body << "'";
  }
  const HttpCall& request = driver.platform().http.requests().back();
  EXPECT_EQ(request.timeoutSeconds, 5.0);
}

TEST_F(CountryLookupTest, AFailedRequestChangesNothingAndStillEnds) {
  GameData::Instance().countryCode = "WW";
  driver.platform().http.Fail(kCountryUrl, /*timedOut=*/true);
  EXPECT_TRUE(LookUp());
  EXPECT_EQ(GameData::Instance().countryCode, "WW");
  EXPECT_TRUE(CountryLookup::NeedsLookUp()) << "the next start tries again";

  // A usable body does not count when the status is an error.
  driver.platform().http.Answer(kCountryUrl, 500, "DE");
  EXPECT_TRUE(LookUp());
  EXPECT_EQ(GameData::Instance().countryCode, "WW");

  driver.platform().http.Answer(kCountryUrl, 200, "DE");
  EXPECT_TRUE(LookUp());
  // A stored country ends the need for a look-up; while the code was still WW it remained.
  EXPECT_FALSE(CountryLookup::NeedsLookUp());
}

TEST_F(CountryLookupTest, AnAbsoluteSettingIsUsedAsItIs) {
  FireStoreData::Instance().ipLink = "https://geo.example/where";
  driver.platform().http.Answer("https://geo.example/where", 200, "IT");
  EXPECT_TRUE(LookUp());
  EXPECT_EQ(GameData::Instance().countryCode, "IT");
}

TEST_F(CountryLookupTest, ALoaderThatGoesFirstStopsTheLookUp) {
  driver.platform().http.Hold(kCountryUrl);
  bool done = false;
  loader->StartRoutine(CountryLookup::HandleCountryFlag([&] { done = true; }));
  // The request is still held here, so the answer arrives after its routine has gone: neither the
  // callback nor the country code is touched.
  driver.engine().Destroy(loader->node());
  driver.Step();
  driver.platform().http.ReleaseHeld(200, "ES");
  driver.StepFrames(2);
  EXPECT_FALSE(done);
  EXPECT_EQ(GameData::Instance().countryCode, "WW");
}

}  // namespace
}  // namespace marbleth
