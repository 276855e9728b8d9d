#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/DeviceIdentity.h"
#include "online/LeaderBoardButton.h"
#include "online/LeaderBoardCell.h"
#include "online/LeaderBoardLook.h"
#include "online/LeaderBoardScreen.h"
#include "online/LeaderBoardScroll.h"
#include "online/LeaderBoardView.h"
#include "online/PopUpUserName.h"
#include "online/VelmoraApi.h"
#include "platform/ScrollView.h"
#include "progression/MenuLook.h"
#include "tests/online/LeaderboardTestHttp.h"
#include "tests/progression/MainMenuFixture.h"

namespace marbleth {
namespace {

using Json = nlohmann::json;

// The leaderboard service as the screen sees it: the current period ids,
// the boards it answers, and every request it got.
struct FakeService {
  // Maps a board type to its current period id: "10" is all time, "11" the week and "12" the
  // month. The values match the ids the fixture gives the player, so nothing is outdated unless a
  // test changes an entry.
  std::map<std::string, std::string> currentIds = {{"10", "all"}, {"11", "W2"}, {"12", "M1"}};
  Json worldRows = Json::array();
  int userResult = 0;
  bool down = false;
  std::vector<Json> requests;

  HttpResult Answer(const HttpCall& request) {
    // An empty result stands for no connection. It returns before anything is recorded, so
    // requests made while down do not appear in later counts.
    if (down) return HttpResult{};
    const Json body = Json::parse(request.body);
    Json reply = Json::array();
    // One call carries a batch of requests. Each reply entry repeats the id of its request, so
    // that the caller can pair them up.
    for (const Json& r : body["requests"]) {
      requests.push_back(r);
      const std::string type = r["type"];
      const std::string kind = r["requestType"];
      Json data;
      if (kind == "updateLeaderboardQuiz" || kind == "getLeaderboardIdService") {
        // An update with an outdated id is refused, but the reply still names the current id; that
        // is how the client learns that a new period has begun.
        const bool current = r["leaderboardId"] == currentIds[type];
        data = {{"message", current ? "score updated" : "wrong leaderboard id"},
                {"leaderboardId", currentIds[type]}};
      } else {
        // World and country boards get the same rows, so tests tell them apart by the recorded
        // request kind and not by what is shown.
        data = {{"result", worldRows}, {"userResult", userResult}, {"leaderboardId", "x"}};
      }
      reply.push_back({{"id", r["id"]}, {"data", data}});
    }
    return LeaderboardTestHttp::Reply(reply.dump());
  }
  // Keeps the order of sending, which lets tests address the updates by index: all time first,
  // then the week.
  std::vector<Json> Of(const std::string& kind) const {
    std::vector<Json> found;
    for (const Json& r : requests) {
      if (r["requestType"] == kind) found.push_back(r);
    }
    return found;
  }
};

Json Row(const std::string& id, int amount, const std::string& metadata,
         const std::string& country = "FR") {
  // The metadata is a string that itself holds JSON, as built by Meta; an empty string stands for
  // a player without any.
  return {{"userId", id}, {"amount", amount}, {"country", country}, {"metadata", metadata}};
}

std::string Meta(const std::string& name) {
  // The is_vip value is the text "True" and not a JSON boolean.
  return Json{{"user_name", name}, {"is_vip", "True"}}.dump();
}

// The main menu with a player who has already entered the boards, two databases with different
// scores and a board on which that player is third.
class LeaderBoardScreenTest : public MainMenuFixture {
 protected:
  void SetUp() override {
    MainMenuFixture::SetUp();
    DeviceIdentity::ResetForTests();
    LeaderBoardView::RegisterTemplates();
    // The service has to be in place before LoadMenu, since the menu may already send requests
    // while it loads.
    Platform::Get().http = &http;
    http.responder = [this](const HttpCall& r) { return service.Answer(r); };
    driver.platform().device.deviceId = "me";
    GameData& data = GameData::Instance();
    // Two databases with different scores show which one is sent: the best gives 40 and 7, while
    // the sums would be 52 and 10.
    data.levelsDataBase.resize(2);
    data.levelsDataBase[0].stars = 40;
    data.levelsDataBase[0].weekStars = 7;
    data.levelsDataBase[0].monthStars = 9;
    data.levelsDataBase[1].dataBase = 1;
    data.levelsDataBase[1].stars = 12;
    data.levelsDataBase[1].weekStars = 3;
    data.userName = "ME";
    data.isEnterLeaderBoard = true;
    data.allTimeId = "all";
    data.weekId = "W2";
    data.monthId = "M1";
    data.countryCode = "FR";
    // The player sits at index 2 with the same 7 stars as the local week score. The service's
    // place counts from zero as well, so 2 is shown as "3".
    service.worldRows = Json::array({Row("a", 50, Meta("ALPHA")), Row("b", 40, ""),
                                     Row("me", 7, Meta("ME")), Row("c", 5, Meta("CAROLINE_X1"))});
    service.userResult = 2;
    LoadMenu();
    driver.Advance(2);  // the main-menu refresh is over
    // Drops whatever the menu sent while starting, so that the counts in the tests begin at zero.
    service.requests.clear();
  }

  // The three seconds cover the whole chain of score updates and board request. A failed assertion
  // here only leaves this helper, not the calling test.
  void OpenBoards() {
    menu->GoToScreen(Screens::leaderBoard);
    driver.Advance(3);
    screen = LeaderBoardScreen::Instance;
    ASSERT_NE(screen, nullptr);
  }

  ScrollView* List() { return driver.Find("leaderBoardList")->GetBehaviour<ScrollView>(); }
  // Null when the list has no cell for that index, for example when there are fewer rows than
  // expected.
  LeaderBoardCell* RowCell(int index) {
    Node* cell = List()->CellFor(index);
    return cell ? cell->GetBehaviour<LeaderBoardCell>() : nullptr;
  }
  std::string RowText(int index, const char* part) {
    Node* cell = List()->CellFor(index);
    // A missing cell gives a readable text, so a comparison fails with a message instead of
    // dereferencing null.
    return cell ? cell->Find(part)->text()->text() : "<no cell>";
  }

  LeaderboardTestHttp http;
  FakeService service;
  LeaderBoardScreen* screen = nullptr;
};

TEST_F(LeaderBoardScreenTest, OpeningSendsTheThreeScoresThenShowsTheWorldWeekWithMedalsAndOwnRow) {
  OpenBoards();
  const auto updates = service.Of("updateLeaderboardQuiz");
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0]["amount"], "40");
  EXPECT_EQ(updates[1]["amount"], "7") << "the best database's week, not the sum";
  ASSERT_EQ(service.Of("getLeaderboardQuiz").size(), 1u);
  // Type 11 is the week, the period selected when the screen opens.
  EXPECT_EQ(service.Of("getLeaderboardQuiz")[0]["type"], "11");

  EXPECT_FALSE(driver.IsShown("inputBlocker"));
  EXPECT_FALSE(driver.IsShown("leaderBoardNoInternet"));
  ASSERT_EQ(List()->itemCount(), 4) << "the player is among the rows: no fillers";
  EXPECT_TRUE(RowCell(0)->medalOne->ActiveSelf());
  EXPECT_TRUE(RowCell(1)->medalTwo->ActiveSelf());
  EXPECT_TRUE(RowCell(2)->medalThree->ActiveSelf());
  EXPECT_FALSE(RowCell(3)->medalOne->ActiveSelf() || RowCell(3)->medalTwo->ActiveSelf() ||
               RowCell(3)->medalThree->ActiveSelf());
  EXPECT_EQ(RowText(0, "placeText"), "1");
  // Row "b" has no metadata, so it falls back to the name "user" and gets no shine.
  EXPECT_EQ(RowText(1, "nameText"), "user") << "empty metadata";
  EXPECT_FALSE(RowCell(1)->shine->ActiveSelf());
  EXPECT_TRUE(RowCell(2)->editIcon->ActiveSelf()) << "the player's own row";
  EXPECT_TRUE(RowCell(2)->highlight->ActiveSelf());
  EXPECT_FALSE(RowCell(0)->highlight->ActiveSelf() || RowCell(0)->editIcon->ActiveSelf());
  EXPECT_EQ(RowCell(2)->nameText->sizeDelta().x, LeaderBoardCell::kUserNameWidth);
  EXPECT_TRUE(RowCell(0)->flag->ActiveSelf());
  // rfind with start 0 only matches at the beginning, so this asks whether the picture's name
  // starts with "flags/".
  EXPECT_EQ(RowCell(0)->flag->image()->sprite().rfind("flags/", 0), 0u)
      << "the row shows the on-demand flag picture";

  LeaderBoardCell* pinned = driver.Find("playerRow")->GetBehaviour<LeaderBoardCell>();
  EXPECT_EQ(pinned->placeText->text()->text(), "3");
  EXPECT_EQ(pinned->starsText->text()->text(), "7") << "the local score";
}

TEST_F(LeaderBoardScreenTest, ANewWeekResetsTheWeekAndResendsOnlyItWithTheNewId) {
  // The player still holds "W2", so the week update is refused and answered with "W3". The client
  // takes over the new id, sets the week score to zero and sends the week alone again: 3 + 1 = 4
  // updates.
  service.currentIds["11"] = "W3";
  OpenBoards();
  const auto updates = service.Of("updateLeaderboardQuiz");
  ASSERT_EQ(updates.size(), 4u) << "three, then the stale week again";
  EXPECT_EQ(updates[3]["type"], "11");
  EXPECT_EQ(updates[3]["leaderboardId"], "W3");
  EXPECT_EQ(updates[3]["amount"], "0");
  EXPECT_EQ(GameData::Instance().weekId, "W3");
  EXPECT_EQ(GameData::Instance().levelsDataBase[0].monthStars, 9) << "month untouched";
  EXPECT_EQ(service.Of("getLeaderboardQuiz").size(), 1u) << "and then the board";
}

TEST_F(LeaderBoardScreenTest, APlayerOffTheBoardGetsTwoFillersAndAPlaceFromTheService) {
  service.worldRows = Json::array({Row("a", 50, Meta("ALPHA"))});
  // The service counts places from zero, so 41 shows as "42", and -1 means no place. The second
  // round has to show the new reply, so reopening the screen may not reuse the first one.
  for (int place : {41, -1}) {
    SCOPED_TRACE(place);
    service.userResult = place;
    OpenBoards();
    // One real row plus two fillers; a filler takes up a row but hides its background.
    ASSERT_EQ(List()->itemCount(), 3);
    EXPECT_FALSE(RowCell(1)->rowBackground->ActiveSelf()) << "filler";
    EXPECT_FALSE(RowCell(2)->rowBackground->ActiveSelf()) << "filler";
    LeaderBoardCell* pinned = driver.Find("playerRow")->GetBehaviour<LeaderBoardCell>();
    EXPECT_EQ(pinned->placeText->text()->text(), place == -1 ? "---" : "42");
    // Leaves the screen so that the next round opens it anew.
    menu->GoToScreen(Screens::levels);
    driver.Advance(1);
  }
}

TEST_F(LeaderBoardScreenTest, TabsFetchEachBoardOnceAndTheCountryBoardAsksWithTheCountry) {
  OpenBoards();
  // The world week was fetched on opening, so the local tab needs one request of its own. Going
  // back to the global tab sends none, and all time is a world board not seen yet, which makes the
  // second world request.
  driver.Tap("localTab");
  driver.Advance(2);
  ASSERT_EQ(service.Of("getLocalLeaderboardQuiz").size(), 1u);
  EXPECT_EQ(service.Of("getLocalLeaderboardQuiz")[0]["country"], "FR");
  EXPECT_EQ(driver.Find("localTab")->Find("localTabLabel")->text()->color(),
            LeaderBoardLook::kOrangeText);
  driver.Tap("globalTab");
  driver.Advance(2);
  EXPECT_EQ(service.Of("getLeaderboardQuiz").size(), 1u) << "the cached board is shown again";
  driver.Tap("allTimeTab");
  driver.Advance(2);
  ASSERT_EQ(service.Of("getLeaderboardQuiz").size(), 2u);
  EXPECT_EQ(service.Of("getLeaderboardQuiz")[1]["type"], "10");
}

TEST_F(LeaderBoardScreenTest, WithoutConnectionThePanelShowsAndTryAgainResends) {
  service.down = true;
  OpenBoards();
  EXPECT_TRUE(driver.IsShown("leaderBoardNoInternet"));
  EXPECT_FALSE(driver.IsShown("inputBlocker"));
  service.down = false;
  // Trying again repeats the whole opening, scores included. The three updates counted below all
  // belong to this attempt, because the service recorded nothing while it was down.
  EXPECT_TRUE(driver.Tap("tryAgainButton"));
  driver.Advance(3);
  EXPECT_FALSE(driver.IsShown("leaderBoardNoInternet"));
  EXPECT_EQ(service.Of("updateLeaderboardQuiz").size(), 3u);
  EXPECT_EQ(List()->itemCount(), 4);
}

TEST_F(LeaderBoardScreenTest, RepliesForALeftScreenChangeNothing) {
  menu->GoToScreen(Screens::leaderBoard);
  // Two frames let the opening begin; leaving before the replies arrive means they find a screen
  // that is no longer shown.
  driver.Step();
  driver.Step();
  menu->GoToScreen(Screens::levels);  // before any reply
  driver.Advance(3);
  screen = LeaderBoardScreen::Instance;
  ASSERT_NE(screen, nullptr);
  for (const auto& board : screen->leaderBoards) EXPECT_TRUE(board.LeaderBoard.empty());
  // The board request follows the score replies, so its absence shows that the chain stopped when
  // the screen was left.
  EXPECT_TRUE(service.Of("getLeaderboardQuiz").empty());
}

TEST_F(LeaderBoardScreenTest, AFirstVisitAsksForANameFirstAndOpensTheBoardsOnceOneIsChosen) {
  GameData::Instance().isEnterLeaderBoard = false;
  // Counts as having no name: the field opens empty instead of offering "default".
  GameData::Instance().userName = "default";
  OpenBoards();
  EXPECT_TRUE(service.requests.empty()) << "nothing is sent before a name";
  auto* popUp = dynamic_cast<PopUpUserName*>(popUps->VisiblePopUp());
  ASSERT_NE(popUp, nullptr);
  EXPECT_TRUE(popUp->isFirstEnterLeaderboard);
  EXPECT_EQ(popUp->FieldText(), "") << "the default name is not shown";

  // The accented letter takes more than one byte in UTF-8, so converting to capitals byte by byte
  // would not turn it into "É".
  popUp->OnValueChange("zoé");
  driver.Tap("okButton");
  driver.Advance(3);
  EXPECT_EQ(GameData::Instance().userName, "ZOÉ");
  EXPECT_TRUE(GameData::Instance().isEnterLeaderBoard);
  const auto events = driver.platform().analytics.Names();
  // The screen opens twice, once behind the pop-up and once after the name is chosen, yet the
  // event is logged a single time.
  EXPECT_EQ(std::count(events.begin(), events.end(), "leader_board_open"), 1);
  EXPECT_EQ(service.Of("updateLeaderboardQuiz").size(), 3u) << "the screen opened again";
  EXPECT_EQ(menu->screen(), Screens::leaderBoard);
}

TEST_F(LeaderBoardScreenTest, ClosingTheFirstNamePopUpLeavesTheBoards) {
  // The name is still "ME" here, so it is this flag and not a missing name that brings up the
  // pop-up.
  GameData::Instance().isEnterLeaderBoard = false;
  OpenBoards();
  EXPECT_TRUE(driver.Tap("PopUpUserName/panel/closeButton"));
  driver.Advance(1);
  EXPECT_EQ(menu->screen(), Screens::levels);
  // Closing does not count as entering; the flag stays false and the player is led back to the
  // levels.
  EXPECT_FALSE(GameData::Instance().isEnterLeaderBoard);
  EXPECT_EQ(popUps->VisiblePopUp(), nullptr);
}

TEST_F(LeaderBoardScreenTest, TheOwnRowOpensAClosableRenamePopUp) {
  OpenBoards();
  // Row 2 is the player's own. It opens the same pop-up class as a first visit, but here it can be
  // closed and starts with the current name.
  ASSERT_TRUE(driver.Tap(List()->CellFor(2)->Find("rowBackground")));
  driver.Advance(0.5);
  auto* popUp = dynamic_cast<PopUpUserName*>(popUps->VisiblePopUp());
  ASSERT_NE(popUp, nullptr);
  EXPECT_TRUE(popUp->canClosePopUp);
  EXPECT_FALSE(popUp->isFirstEnterLeaderboard);
  EXPECT_EQ(popUp->FieldText(), "ME");
}

TEST_F(LeaderBoardScreenTest, TheTabsAndTheListDoNotOverlap) {
  OpenBoards();
  const Rect scope = driver.Find("globalTab")->WorldRect();
  const Rect period = driver.Find("weekTab")->WorldRect();
  const Rect list = driver.Find("leaderBoardList")->WorldRect();
  // A rectangle's y is its lower edge and grows upwards, so "above" means that the upper one's y
  // is at least the lower one's y plus height.
  EXPECT_GE(scope.y, period.y + period.height) << "scope tabs above the period tabs";
  EXPECT_GE(period.y, list.y + list.height) << "period tabs above the list";
  EXPECT_GE(period.height, MenuLook::kTouchTarget);
  ASSERT_NE(List()->CellFor(0), nullptr);
  const Rect row = List()->CellFor(0)->WorldRect();
  // The half unit allows for rounding where the top edges of the row and the list meet.
  EXPECT_LE(row.y + row.height, list.y + list.height + 0.5f) << "the first row inside the list";
}

TEST_F(LeaderBoardScreenTest, TheEntryShowsTheTrophyAndEnterUntilThePlayerHasEnteredTheBoards) {
  GameData::Instance().isEnterLeaderBoard = false;
  Node* entry = Engine::Get().Instantiate(LeaderBoardView::kButtonTemplate, menu->mainCanvas);
  driver.Step();
  EXPECT_NE(driver.TextOf("leaderBoardButtonIcon").find(LeaderBoardButton::kLeaderBoardSprite),
            std::string::npos)
      << "the boards' icon on every screen, before the first visit too";
  EXPECT_EQ(entry->Find("leaderBoardButtonText")->text()->color(), LeaderBoardLook::kGreenText);
  GameData::Instance().isEnterLeaderBoard = true;
  entry->SetActive(false);
  entry->SetActive(true);
  EXPECT_NE(driver.TextOf("leaderBoardButtonIcon").find(LeaderBoardButton::kLeaderBoardSprite),
            std::string::npos);
  EXPECT_EQ(entry->Find("leaderBoardButtonText")->text()->color(), LeaderBoardLook::kOrangeText);
  EXPECT_TRUE(driver.Tap(entry));
  driver.Advance(1);
  EXPECT_EQ(menu->screen(), Screens::leaderBoard);
}

TEST_F(LeaderBoardScreenTest, ASpecialNamesShineSweepsAcrossIt) {
  OpenBoards();
  Node* shine = RowCell(0)->shine;
  ASSERT_TRUE(shine->ActiveInHierarchy()) << "ALPHA has the special style";
  EXPECT_EQ(shine->image()->sprite(), "shine") << "a soft glint, not a flat block";
  std::vector<float> seen;
  // Five samples 0.4 seconds apart span 1.6 seconds of the sweep. Taking the largest x means the
  // test does not depend on where the shine is at any one moment.
  for (int i = 0; i < 5; ++i) {
    seen.push_back(shine->anchoredPosition().x);
    driver.Advance(0.4f);
  }
  EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 100.f)
      << "the shine stays at the name's start";
}

TEST(LeaderBoardCellTest, PlacesAndShineDistances) {
  // The argument is a place counted from zero and the text counts from one. 19998 gives "19999",
  // the highest number shown; anything beyond it, or a negative place, becomes "---".
  EXPECT_EQ(LeaderBoardCell::PlaceText(0), "1");
  EXPECT_EQ(LeaderBoardCell::PlaceText(19998), "19999");
  EXPECT_EQ(LeaderBoardCell::PlaceText(19999), "---");
  EXPECT_EQ(LeaderBoardCell::PlaceText(-1), "---");
  EXPECT_FLOAT_EQ(LeaderBoardCell::ShineDistance(11), 450);
  // The distance changes between 11 and 12, from 450 to 475, and is still 475 at 30.
  EXPECT_FLOAT_EQ(LeaderBoardCell::ShineDistance(12), 475);
  EXPECT_FLOAT_EQ(LeaderBoardCell::ShineDistance(30), 475);
}

}  // namespace
}  // namespace marbleth
